// The application's menu commands and what the menu shows of them, signed in and out.
#include "LibraryWithBooks.h"

#include "core/mac/app/AppDelegate.h"
#include "core/mac/configuration/MockAppConfiguration.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Shown {
  bool enabled;
  bool hidden;
  bool checked;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Shown& shown)
  {
    return out << (shown.enabled ? "enabled" : "disabled") << (shown.hidden ? " hidden" : "")
               << (shown.checked ? " checked" : "");
  }
};

Shown validate(const std::string& action)
{
  NSMenuItem item("item", action, "");
  const bool enabled = ApplicationRun::manager()->validateMenuItem(item).value_or(true);
  return {enabled, item.isHidden(), item.state() == NSControlStateValue::on};
}

constexpr Shown on{true, false, false};
constexpr Shown off{false, false, false};
constexpr Shown hidden{false, true, false};
constexpr Shown checkedOn{true, false, true};

void expectTable(const std::vector<std::pair<std::string, Shown>>& rows, const char* when)
{
  for (const auto& [action, expected] : rows)
    EXPECT_EQ(validate(action), expected) << action << " " << when;
}

TEST(MenuCommands, ValidationFollowsTheAccountTheLibraryTheEditionAndTheWindows)
{
  library::Run run;
  run.launch();
  ApplicationRun::advance(1.0);
  ASSERT_FALSE(ApplicationRun::manager()->isSignedIn);
  expectTable({{"showAbout:", on},
               {"sendFeedback:", on},
               {"open:", off},
               {"openRecentBook:", off},
               {"clearRecent:", off},
               {"openAll:", off},
               {"closeAll:", off},
               {"updateBookListWithSender:", off},
               {"signOutWithSender:", off},
               {"shopWithSender:", hidden},
               {"myAccountWithSender:", hidden},
               {"showDeveloperOptions:", hidden},
               {"emailSupportWithSender:", on},
               {"appearanceSupported:", on},
               {"toggleConfirmOnQuit:", checkedOn},
               {"toggleOpenBooksInNewWindow:", on},
               {"toggleOpenFigureViewersInNewWindow:", checkedOn},
               {"selectAutoAppearance:", checkedOn},
               {"noSuchCommand:", off}},
              "signed out");

  const auto manager = ApplicationRun::manager();
  manager->appCoordinator()->userViewModel()->signedIn = true;
  ApplicationRun::advance(0);
  ASSERT_TRUE(manager->libraryCoordinator);
  expectTable({{"open:", on},
               {"openRecentBook:", on},
               {"updateBookListWithSender:", on},
               {"signOutWithSender:", on},
               {"myAccountWithSender:", on},
               {"shopWithSender:", on},
               {"showDeveloperOptions:", hidden}},
              "signed in");

  auto edition = std::make_shared<MockAppConfiguration>();
  edition->setShopNowEnabled(false);
  edition->setShowAccountEnabled(false);
  const auto brand = manager->appConfig;
  manager->appConfig = edition;
  expectTable({{"shopWithSender:", hidden}, {"myAccountWithSender:", hidden}}, "in an edition without store or account");
  manager->appConfig = brand;

  library::open(library::book("9780000000019", "Tides"));
  expectTable({{"closeAll:", on}, {"openAll:", on}, {"clearRecent:", on}}, "with a book open");

  manager->libraryCoordinator.reset();
  expectTable({{"updateBookListWithSender:", off}, {"signOutWithSender:", off}}, "without a library coordinator");
}

TEST(MenuCommands, AppearanceIsStoredAndOnlyTheChosenItemIsChecked)
{
  library::Run run;
  run.launch();
  const auto manager = ApplicationRun::manager();
  struct Case {
    const char* command;
    long stored;
    const char* checked;
  } cases[] = {{"selectDarkAppearance:", 2, "selectDarkAppearance:"},
               {"selectLightAppearance:", 1, "selectLightAppearance:"},
               {"selectAutoAppearance:", 0, "selectAutoAppearance:"}};
  for (const auto& item : cases) {
    EXPECT_TRUE(manager->perform(item.command));
    EXPECT_EQ(UserDefaults::standard().integer("Appearance"), item.stored) << item.command;
    for (const char* other : {"selectDarkAppearance:", "selectLightAppearance:", "selectAutoAppearance:"})
      EXPECT_EQ(validate(other).checked, std::string(other) == item.checked) << item.command << " " << other;
  }
}

TEST(MenuCommands, OpenRecentIsBuiltAtTheLibrarysStartAndOpenAllHandsOnItsBooksInOrder)
{
  library::Run run;
  run.launch();
  ApplicationRun::advance(1.0);
  const auto manager = ApplicationRun::manager();
  manager->appCoordinator()->userViewModel()->signedIn = true;
  ApplicationRun::advance(0);
  ASSERT_TRUE(manager->recentlyOpenedSubMenu);
  const auto& fixed = manager->recentlyOpenedSubMenu->items();
  ASSERT_EQ(fixed.size(), 3u);
  EXPECT_TRUE(fixed[0]->isSeparatorItem());
  EXPECT_EQ(fixed[1]->title(), "Open All");
  EXPECT_EQ(fixed[1]->action(), "openAll:");
  EXPECT_EQ(fixed[2]->action(), "clearRecent:");
  EXPECT_EQ(AppDelegate::shared()->openRecent.lock()->submenu(), manager->recentlyOpenedSubMenu);

  manager->addToRecentMenu(library::book("9780000000019", "Tides"));
  manager->addToRecentMenu(library::book("9780000000026", "Rivers", false));
  const auto before = ModalScripts::records().size();
  ModalScripts::pressButton("No");
  EXPECT_TRUE(manager->perform("openAll:"));
  EXPECT_TRUE(library::reader("9780000000019")) << "the book on the device opens at once";
  ApplicationRun::advance(0.1);
  EXPECT_EQ(ModalScripts::records().size(), before + 1) << "the one not on the device is asked about";
  EXPECT_FALSE(library::reader("9780000000026"));

  ModalScripts::pressButton("No");
  const auto& items = manager->recentlyOpenedSubMenu->items();
  const auto rivers = std::find_if(items.begin(), items.end(), [](const auto& item) { return item->title() == "Rivers"; });
  ASSERT_NE(rivers, items.end());
  EXPECT_TRUE(manager->perform("openRecentBook:", std::any(*rivers)));
  ApplicationRun::advance(0.1);
  EXPECT_EQ(ModalScripts::records().size(), before + 2) << "Rivers asks again";
}

} // namespace
