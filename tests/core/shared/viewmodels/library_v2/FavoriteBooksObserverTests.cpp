#include "core/shared/viewmodels/library_v2/FavoriteBooksObserver.h"

#include "FakeLibraryService.h"
#include "core/shared/dependencies/mocks/MockJQCategory.h"
#include "platform/dependencies/DependencyScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class FavoritesObserver : public testing::Test {
protected:
  FavoritesObserver() : scope_(values()) {}

  DependencyValues values()
  {
    auto values = DependencyValues::current();
    values.set(service->client());
    return values;
  }
  void change(const std::string& name)
  {
    service->categoryChanges.onNext(std::make_shared<FakeLibraryService::Category>(name));
    VirtualScheduler::current().runUntilIdle();
  }

  std::shared_ptr<FakeLibraryService> service = std::make_shared<FakeLibraryService>();

private:
  DependencyScope scope_;
};

TEST_F(FavoritesObserver, SignalsANewSubscriberAtOnceAndThenEachChangeOfTheCategoryNamedFavorites)
{
  auto observer = std::make_unique<FavoriteBooksObserver>();
  int signals = 0;
  const auto subscription = AnyCancellable(observer->favoritesChanged().subscribe([&] { ++signals; }));
  EXPECT_EQ(signals, 1);

  testing::internal::CaptureStdout();
  for (const auto* name : {"favorites", "Favorites ", "", "Course"})
    change(name);
  service->categoryChanges.onNext(std::make_shared<MockJQCategory>());
  VirtualScheduler::current().runUntilIdle();
  const auto printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(signals, 1);
  EXPECT_NE(printed.find("Notification for unexpected category name: favorites\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Notification for unexpected category name: Course\n"), std::string::npos) << printed;

  for (int i = 0; i < 3; ++i)
    change("Favorites");
  EXPECT_EQ(signals, 4);

  service->categoryChanges.onNext(service->collection);
  observer.reset();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(signals, 4) << "a notice that arrives after the observer went does nothing";
}

} // namespace
