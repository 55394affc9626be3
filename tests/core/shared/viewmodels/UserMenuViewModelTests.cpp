#include "core/shared/viewmodels/PublisherToObservableWrapper.h"
#include "core/shared/viewmodels/UserMenuViewModel.h"

#include "platform/dependencies/IssueReporting.h"
#include "platform/reactive/LambdaObserver.h"
#include "platform/reactive/PassthroughSubject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(UserMenuViewModel, EachActionReportsItsOwnNameUntilSetAndThenRunsWhatWasSet)
{
  UserMenuViewModel menu;
  const std::pair<std::function<void()>*, const char*> actions[] = {
      {&menu.myAccountAction, "myAccountAction"}, {&menu.feedbackAction, "feedbackAction"},
      {&menu.helpAction, "helpAction"},           {&menu.aboutAction, "aboutAction"},
      {&menu.signOutAction, "signOutAction"},
  };
  for (const auto& [action, name] : actions) {
    const auto issues = withExpectedIssues(1, [&] { (*action)(); });
    EXPECT_NE(issues.at(0).message.find(std::string("UserMenuViewModel.") + name), std::string::npos)
        << issues[0].message;
  }
  int calls = 0;
  menu.signOutAction = [&] { ++calls; };
  withExpectedIssues(0, [&] { menu.signOutAction(); });
  EXPECT_EQ(calls, 1);
}

struct Seen {
  std::vector<int> values;
  int completions = 0;
  std::shared_ptr<Observer<int>> observer()
  {
    return std::make_shared<LambdaObserver<int>>([this](const int& value) { values.push_back(value); }, nullptr,
                                                 [this] { ++completions; });
  }
};

TEST(PublisherToObservableWrapper, EachObserverHasItsOwnSubscriptionOfValuesAndTheFinish)
{
  PassthroughSubject<int> subject;
  const PublisherToObservableWrapper<int> wrapper(subject.eraseToAnyPublisher());
  Seen first, second;
  const auto firstSubscription = wrapper.subscribe(first.observer());
  const auto secondSubscription = wrapper.asObservable().subscribeObserver(second.observer());
  subject.send(1);
  firstSubscription.dispose();
  subject.send(2);
  subject.sendCompletion();
  EXPECT_EQ(first.values, std::vector<int>{1});
  EXPECT_EQ(first.completions, 0) << "disposed before the finish";
  EXPECT_EQ(second.values, (std::vector<int>{1, 2}));
  EXPECT_EQ(second.completions, 1);

  PassthroughSubject<int> empty;
  Seen quiet;
  const auto subscription = PublisherToObservableWrapper<int>(empty).subscribe(quiet.observer());
  empty.sendCompletion();
  EXPECT_TRUE(quiet.values.empty());
  EXPECT_EQ(quiet.completions, 1) << "a publisher finishing without values gives only the completion";
}

} // namespace
