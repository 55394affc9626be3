#include "core/shared/viewmodels/library_v2/BookActivityObserver.h"

#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Producer.h"
#include "platform/reactive/Subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Notices = std::vector<std::pair<double, std::string>>; // (seconds from the start, notice)

std::unique_ptr<BookActivityObserver> observerOver(const PublishSubject<std::string>& notices)
{
  return withDependencies(
      [&](DependencyValues& values) {
        LibraryServiceClient client;
        client.observeBookActivity = [notices] { return Observable<std::string>(notices); };
        setLibraryService(values, std::move(client));
      },
      [] { return std::make_unique<BookActivityObserver>(); });
}

enum class Stream { recentActivity, libraryDidChange, activityDidChange };

struct Case {
  const char* name;
  Stream stream;
  Notices sent;
  Notices expected; // the signals carry "" as their notice
};

// Sends the notices at their times and writes down what the stream delivers when.
Notices run(Stream stream, const Notices& sent)
{
  auto& clock = VirtualScheduler::current();
  const double start = clock.now();
  PublishSubject<std::string> notices;
  auto observer = observerOver(notices);
  Notices seen;
  auto at = [&] { return clock.now() - start; };
  Disposable subscription;
  switch (stream) {
  case Stream::recentActivity:
    subscription = observer->recentActivity().subscribe([&](const std::string& n) { seen.push_back({at(), n}); });
    break;
  case Stream::libraryDidChange:
    subscription = observer->libraryDidChange().subscribe([&] { seen.push_back({at(), ""}); });
    break;
  case Stream::activityDidChange:
    subscription = observer->activityDidChange().subscribe([&] { seen.push_back({at(), ""}); });
    break;
  }
  for (const auto& [time, notice] : sent) {
    clock.advance(time - at());
    notices.onNext(notice);
  }
  clock.advance(10);
  subscription.dispose();
  return seen;
}

TEST(BookActivityObserver, TurnsTheServiceNoticesIntoChangeSignals)
{
  const Case cases[] = {
      {"a direct repeat of a book's activity is dropped",
       Stream::recentActivity,
       {{0, "b1"}, {1, "b1"}, {2, "b2"}, {3, "b1"}},
       {{0, "b1"}, {2, "b2"}, {3, "b1"}}},
      {"an empty notice between two equal ones lets the second through",
       Stream::recentActivity,
       {{0, "b1"}, {1, ""}, {2, "b1"}},
       {{0, "b1"}, {2, "b1"}}},
      {"list changes pass one per 3 s, the last held back delivered when the period ends",
       Stream::libraryDidChange,
       {{0, ""}, {1, ""}, {2, ""}, {4, ""}},
       {{0, ""}, {3, ""}, {6, ""}}},
      {"a list change 3 s after the last passes at once",
       Stream::libraryDidChange,
       {{0, ""}, {3, ""}, {7.5, ""}},
       {{0, ""}, {3, ""}, {7.5, ""}}},
      {"book activity does not count as a list change", Stream::libraryDidChange, {{0, "b1"}, {1, "b2"}}, {}},
      {"activity passes unthrottled beside the throttled list changes",
       Stream::activityDidChange,
       {{0, "b1"}, {0, ""}, {1, ""}, {1, "b2"}, {1.5, "b2"}},
       {{0, ""}, {0, ""}, {1, ""}, {3, ""}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(run(c.stream, c.sent), c.expected) << c.name;
}

TEST(BookActivityObserver, EverySubscriberHasItsOwnThrottle)
{
  PublishSubject<std::string> notices;
  auto observer = observerOver(notices);
  int first = 0, second = 0;
  auto one = observer->libraryDidChange().subscribe([&] { ++first; });
  notices.onNext("");
  auto two = observer->libraryDidChange().subscribe([&] { ++second; });
  notices.onNext("");
  EXPECT_EQ(first, 1) << "the second list change falls in the first subscriber's period";
  EXPECT_EQ(second, 1) << "a new subscriber starts without a period";
  one.dispose();
  two.dispose();
}

// The service's notices, counting who follows them.
class CountingNotices : public Producer<std::string> {
public:
  struct Entry : Subscription {
    explicit Entry(CountingNotices& owner) : owner(owner) {}
    void dispose() override
    {
      if (!done)
        --owner.following;
      done = true;
    }
    CountingNotices& owner;
    bool done = false;
  };
  Disposable subscribe(const std::shared_ptr<Observer<std::string>>&) override
  {
    ++following;
    entries.push_back(std::make_shared<Entry>(*this));
    return Disposable(entries.back());
  }
  int following = 0;
  std::vector<std::shared_ptr<Entry>> entries; // a source keeps its subscribers' entries
};

TEST(BookActivityObserver, FollowsTheServiceForItsLifeOnly)
{
  auto notices = std::make_shared<CountingNotices>();
  auto observer = withDependencies(
      [&](DependencyValues& values) {
        LibraryServiceClient client;
        client.observeBookActivity = [notices] { return Observable<std::string>(notices); };
        setLibraryService(values, std::move(client));
      },
      [] { return std::make_unique<BookActivityObserver>(); });
  EXPECT_EQ(notices->following, 1) << "from the start";
  observer.reset();
  EXPECT_EQ(notices->following, 0);
}

} // namespace
