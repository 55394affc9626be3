// The developer options panel (radio groups, Apply and Exit, relaunch, Cancel, the
// software-update debug popup) and the user developer options panel, which changes
// nothing.
#include "core/mac/controllers/About/DeveloperOptionsViewController.h"
#include "core/mac/controllers/About/UserDeveloperOptionsViewController.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/CheckmarkButton.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/logging/LogCapture.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Panel = DeveloperOptionsViewController;
using Button = std::shared_ptr<BasicButton> (Panel::*)() const;

const char* const overrideKeys[] = {"JQLoginServer", "JQVestibraMethod", "JQWhichMathJax"};

std::shared_ptr<Panel> openPanel()
{
  auto panel = make<Panel>(NSCoder{});
  panel->loadViewIfNeeded();
  return panel;
}

// The overrides as stored: each a text, or none.
std::map<std::string, std::string> storedOverrides()
{
  std::map<std::string, std::string> stored;
  for (const char* key : overrideKeys)
    if (const auto value = UserDefaults::standard().object(key)) {
      const auto* text = value->getIf<std::string>();
      stored[key] = text ? *text : "(not text)";
    }
  return stored;
}

} // namespace

TEST(DeveloperOptions, TheRadioGroupsGiveTheValuesAndApplyWritesOnlyTheChangedOnesThenRelaunches)
{
  struct Case {
    const char* what;
    std::vector<Button> presses;
    std::string server, method, mathJax;
    std::map<std::string, std::string> written; // empty: Apply stays disabled and does nothing
  } cases[] = {
      {"as it opens", {}, "0", "0", "0", {}},
      {"development", {&Panel::developmentButton}, "1", "0", "0", {{"JQLoginServer", "1"}}},
      {"development, then production", {&Panel::developmentButton, &Panel::productionButton}, "0", "0", "0", {}},
      {"production again keeps it on", {&Panel::productionButton}, "0", "0", "0", {}},
      {"SSO again keeps it on", {&Panel::ssoButton}, "0", "0", "0", {}},
      {"JWT", {&Panel::jwtButton}, "0", "1", "0", {{"JQVestibraMethod", "1"}}},
      {"JWT twice", {&Panel::jwtButton, &Panel::jwtButton}, "0", "1", "0", {{"JQVestibraMethod", "1"}}},
      {"platform default", {&Panel::platformButton}, "0", "2", "0", {{"JQVestibraMethod", "2"}}},
      {"MathJax beta", {&Panel::mathJaxBetaButton}, "0", "0", "1", {{"JQWhichMathJax", "1"}}},
      {"all three",
       {&Panel::developmentButton, &Panel::platformButton, &Panel::mathJaxBetaButton},
       "1",
       "2",
       "1",
       {{"JQLoginServer", "1"}, {"JQVestibraMethod", "2"}, {"JQWhichMathJax", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* key : overrideKeys)
      UserDefaults::standard().removeObject(key);
    const auto launchesBefore = Process::recordedLaunches().size();
    const int terminationsBefore = AppRecords::terminateRequests();
    auto panel = openPanel();
    for (const auto& press : c.presses)
      ((*panel).*press)()->firePressed();
    EXPECT_EQ(panel->serverValue(), c.server);
    EXPECT_EQ(panel->vestibraMethodValue(), c.method);
    EXPECT_EQ(panel->mathJaxValue(), c.mathJax);
    EXPECT_EQ(panel->applyButton()->isEnabled(), !c.written.empty());

    panel->applyAndExit();
    EXPECT_EQ(storedOverrides(), c.written) << "as texts, and only the groups that changed";
    const bool relaunched = !c.written.empty();
    ASSERT_EQ(Process::recordedLaunches().size(), launchesBefore + (relaunched ? 1 : 0));
    if (relaunched) {
      EXPECT_EQ(Process::recordedLaunches().back(), (Process::Launch{Process::applicationFilePath(), {}}));
    }
    if (!relaunched) {
      EXPECT_EQ(AppRecords::terminateRequests(), terminationsBefore);
    }
  }
  // The first relaunch terminated the application (directly: it has no window
  // controller); a terminating application takes no second request.
  EXPECT_EQ(AppRecords::terminateRequests(), 1);
}

TEST(DeveloperOptions, OtherOverridesAreLeftAsTheyWereAndCancelChangesNothing)
{
  UserDefaults::standard().set(DefaultsValue(std::string("1")), "JQLoginServer");
  UserDefaults::standard().set(DefaultsValue(std::string("2")), "JQVestibraMethod");
  auto panel = openPanel();
  panel->mathJaxBetaButton()->firePressed();
  panel->cancelButton()->firePressed();
  EXPECT_EQ(storedOverrides(), (std::map<std::string, std::string>{{"JQLoginServer", "1"}, {"JQVestibraMethod", "2"}}));
  EXPECT_TRUE(Process::recordedLaunches().empty());
  EXPECT_EQ(panel->mathJaxValue(), "1") << "the panel keeps its choice";
  EXPECT_TRUE(panel->applyButton()->isEnabled());

  panel->applyButton()->firePressed();
  EXPECT_EQ(storedOverrides(), (std::map<std::string, std::string>{
                                   {"JQLoginServer", "1"}, {"JQVestibraMethod", "2"}, {"JQWhichMathJax", "1"}}))
      << "compared with \"0\", not with what is stored: the server and method keys are neither written nor removed";
  EXPECT_EQ(Process::recordedLaunches().size(), 1u);
}

TEST(DeveloperOptions, TheTextsAndTheVersion)
{
  auto panel = openPanel();
  EXPECT_EQ(panel->title(), std::optional<std::string>("Developer Options"));
  EXPECT_EQ(panel->appVersionLabel()->stringValue(), "Version 1.0.1");
  EXPECT_EQ(panel->serverBox()->title(), "Login Server");
  EXPECT_EQ(panel->vestibraMethodBox()->title(), "Vestibra Sign In Method");
  struct Row {
    Button button;
    std::string title;
    std::optional<std::string> toolTip;
  } rows[] = {
      {&Panel::productionButton, "Production", "Use the production server"},
      {&Panel::developmentButton, "Development", "Use the development server"},
      {&Panel::ssoButton, "SSO", "Use Single Sign On method to sign in"},
      {&Panel::jwtButton, "JWT", "Use JSON Web Token method to sign in"},
      {&Panel::platformButton, "Platform Default", "Use the platform default method to sign in"},
      {&Panel::mathJaxProductionButton, "Production", std::nullopt},
      {&Panel::mathJaxBetaButton, "Beta / Experimental", std::nullopt},
      {&Panel::applyButton, "Apply and Exit", "Apply and Exit"},
      {&Panel::cancelButton, "Cancel", "Cancel"},
      {&Panel::swUpgradeButton, "Software Update Debug", "Software Update Debug"},
  };
  for (const auto& row : rows) {
    const auto button = ((*panel).*row.button)();
    SCOPED_TRACE(row.title);
    EXPECT_EQ(button->attributedTitle().string(), row.title);
    EXPECT_EQ(button->accessibilityLabel().value_or(""), row.title);
    EXPECT_EQ(button->toolTip(), row.toolTip);
  }
}

TEST(DeveloperOptions, EachSoftwareUpdateDebugPressOpensAnotherPopup)
{
  registerUIKitScenes();
  registerPopupScenes();
  auto panel = openPanel();
  panel->swUpgradeButton()->firePressed();
  const auto first = panel->currentPopup();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->title(), std::optional<std::string>("Software Upgrade Debug"));
  EXPECT_FALSE(first->isModal());
  panel->swUpgradeButton()->firePressed();
  const auto second = panel->currentPopup();
  EXPECT_NE(second, first);
  EXPECT_TRUE(first->windowController()->window()->isVisible()) << "the first stays open";
  EXPECT_TRUE(second->windowController()->window()->isVisible());
  first->close();
  second->close();
}

TEST(UserDeveloperOptions, EveryControlChangesNothingButACheckBoxItsOwnLook)
{
  auto panel = make<UserDeveloperOptionsViewController>(NSCoder{});
  panel->loadViewIfNeeded();
  EXPECT_EQ(panel->title(), std::optional<std::string>("Developer Options"));
  EXPECT_EQ(panel->appVersionLabel()->stringValue(), "Version 1.0.1");
  EXPECT_EQ(panel->userBox()->borderWidth(), 1);
  EXPECT_EQ(panel->userBox()->cornerRadius(), 4);

  const std::pair<std::shared_ptr<BasicButton>, std::string> buttons[] = {
      {panel->generateTestCrashButton(), "Generate Test Crash"},
      {panel->startAsNewUserButton(), "Start as New User (clear user data)"},
      {panel->clearOnBoardingButton(), "Reset all onboarding flags"},
      {panel->clearAskwynOnBoardingButton(), "Reset Askwyn onboarding flags"},
      {panel->swUpgradeButton(), "Software Update Debug"},
      {panel->signOutButton(), "Sign Out"},
  };
  const auto windowsBefore = NSApp->windows().size();
  for (const auto& [button, title] : buttons) {
    SCOPED_TRACE(title);
    if (button != panel->signOutButton()) {
      EXPECT_EQ(button->attributedTitle().string(), title);
      EXPECT_EQ(button->accessibilityLabel().value_or(""), title);
    }
    button->firePressed();
  }
  const auto store = panel->storeEnabledButton();
  const auto askwyn = panel->askwynEnabledButton();
  const auto askwynBefore = askwyn->state();
  const auto storeBefore = store->state();
  store->firePressed();
  EXPECT_NE(store->state(), storeBefore);
  EXPECT_EQ(askwyn->state(), askwynBefore);

  EXPECT_TRUE(storedOverrides().empty()) << "no override written";
  EXPECT_TRUE(Process::recordedLaunches().empty());
  EXPECT_EQ(AppRecords::terminateRequests(), 0);
  EXPECT_EQ(NSApp->windows().size(), windowsBefore) << "no popup";
}
