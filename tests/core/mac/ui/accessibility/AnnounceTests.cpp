#include "ui/KitWindow.h"

#include "core/mac/ui/accessibility/Announce.h"
#include "platform/appkit/accessibility/NSAccessibility.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/AnnouncementLog.h"

#include <gtest/gtest.h>

#include <any>

namespace {

TEST(Announce, AHighPriorityRequestOnTheMainWindow)
{
  KitWindow kit;
  kit.window->makeMain();
  AnnouncementLog::clear();
  testing::internal::CaptureStdout();
  announce("Downloading, 40%");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Announcing: Downloading, 40%\n");
  ASSERT_EQ(AnnouncementLog::entries().size(), 1u);
  const auto& entry = AnnouncementLog::entries().front();
  EXPECT_EQ(entry.name, NSAccessibilityAnnouncementRequestedNotification);
  EXPECT_EQ(entry.element.lock(), kit.window);
  EXPECT_EQ(std::any_cast<long>(entry.userInfo.at(NSAccessibilityPriorityKey)),
            static_cast<long>(NSAccessibilityPriorityLevel::high));
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Downloading, 40%"});
}

} // namespace
