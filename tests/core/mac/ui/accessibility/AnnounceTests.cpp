#include "ui/KitWindow.h"

#include "core/mac/ui/accessibility/AccessibilityHiddenViewController.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "platform/appkit/accessibility/NSAccessibility.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>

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
  EXPECT_EQ(entry.userInfo.size(), 2u) << "the text and the priority, nothing else";
  EXPECT_EQ(std::any_cast<long>(entry.userInfo.at(NSAccessibilityPriorityKey)), 90L);
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Downloading, 40%"});
}

TEST(Announce, TheWindowItIsPostedOnAndTheTextAsGiven)
{
  struct Case {
    const char* name;
    // Makes the windows; answers the one the request must be posted on.
    std::function<std::shared_ptr<NSWindow>(std::vector<std::shared_ptr<NSWindow>>&)> windows;
    std::string message;
  };
  const auto panel = [] {
    auto made = make<NSPanel>(NSRect{{600, 100}, {200, 100}});
    made->makeKeyAndOrderFront({});
    return made;
  };
  const Case cases[] = {
      {"the main window, not the key panel in front of it",
       [&](auto& kept) {
         kept.push_back(KitWindow().window);
         kept.front()->makeKeyAndOrderFront({});
         kept.push_back(panel());
         return kept.front();
       },
       "Closed Panel"},
      {"no main window: the first of the application's windows",
       [&](auto& kept) {
         kept.push_back(panel());
         kept.push_back(panel());
         return NSApp->windows().front();
       },
       "Opening the Contents Panel"},
      {"an empty text is still posted", [](auto& kept) { return kept.emplace_back(KitWindow().window); }, ""},
      {"the text is neither trimmed nor looked up",
       [](auto& kept) { return kept.emplace_back(KitWindow().window); },
       "  Showing what's new  "},
  };
  for (const auto& each : cases) {
    std::vector<std::shared_ptr<NSWindow>> kept;
    const auto expected = each.windows(kept);
    ASSERT_TRUE(expected) << each.name;
    AnnouncementLog::clear();
    announce(each.message);
    ASSERT_EQ(AnnouncementLog::entries().size(), 1u) << each.name;
    EXPECT_EQ(AnnouncementLog::entries().front().element.lock(), expected) << each.name;
    EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{each.message}) << each.name;
    for (const auto& window : kept)
      window->close();
  }
}

TEST(Announce, WithoutAnyWindowNothingIsPosted)
{
  ASSERT_TRUE(NSApp->windows().empty());
  AnnouncementLog::clear();
  testing::internal::CaptureStdout();
  announce("Book Tides removed from device");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "no main window?\n");
  EXPECT_TRUE(AnnouncementLog::entries().empty());
}

TEST(AccessibilityHiddenViewController, StartsInTheAccessibilityTreeFromEitherInitialiser)
{
  EXPECT_FALSE(make<AccessibilityHiddenViewController>(std::nullopt, nullptr)->hideFromAccessibility);
  EXPECT_FALSE(make<AccessibilityHiddenViewController>(NSCoder{})->hideFromAccessibility);
}

} // namespace
