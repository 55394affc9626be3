#include "core/shared/dependencies/NotificationCenterClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/InContext.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

// The live value and the preview value (the live one) alike.
TEST(NotificationCenterClient, LiveAndPreviewValuesUseTheDefaultCentre)
{
  for (RunContext context : {RunContext::live, RunContext::preview}) {
    InContext in(context);
    const auto centre = notificationCenter(DependencyValues());
    std::vector<std::string> heard;
    auto subscription = centre.publisher("BookRemovedFromDeviceNotification").sink([&](const Notification& n) {
      heard.push_back(n.object.has_value() ? std::any_cast<std::string>(n.object) : "none");
    });
    centre.post("BookRemovedFromDeviceNotification", std::string("978-1"));
    NotificationCenter::defaultCenter().post("BookRemovedFromDeviceNotification", std::string("978-2"));
    centre.post("AddBookToFavoritesNotification", std::string("978-3"));
    centre.post("BookRemovedFromDeviceNotification", {});
    EXPECT_EQ(heard, (std::vector<std::string>{"978-1", "978-2", "none"}));
  }
}

TEST(NotificationCenterClient, TestValueReportsEachPostAndHearsNothing)
{
  const auto centre = notificationCenter(DependencyValues());
  int heard = 0;
  auto subscription = centre.publisher("ProficiencyAddedNotification").sink([&](const Notification&) { ++heard; });
  auto issues = withExpectedIssues(2, [&] {
    centre.post("ProficiencyAddedNotification", {});
    centre.post("ProficiencyAddedNotification", {});
  });
  EXPECT_EQ(issues.at(1).message, "Unimplemented: 'NotificationCenterClient.post'");
  NotificationCenter::defaultCenter().post("ProficiencyAddedNotification");
  EXPECT_EQ(heard, 0);
}

} // namespace
