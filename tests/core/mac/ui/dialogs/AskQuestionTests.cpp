#include "ui/dialogs/QuestionSheetTestSupport.h"
#include "ui/CommonScenes.h"
#include "ui/KitWindow.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/shared/viewmodels/AlertButtonTooltips.h"
#include "core/shared/viewmodels/AlertDescription.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Action = UserViewModel::AlertAction;

struct QuestionSheets : ::testing::Test {
  QuestionSheets()
  {
    registerUIKitScenes();
    TestEvents::resetClickCounter();
  }

  // The handler of alert(_:handler:), writing down each action it is handed and
  // whether a sheet was still up then.
  AlertActionHandler recordingHandler()
  {
    return [this](std::optional<Action> action) -> Task<> {
      handled.push_back(action);
      sheetUpWhenHandled = sheetUpWhenHandled || NSApp->modalWindow() != nullptr;
      co_return;
    };
  }

  std::vector<std::optional<Action>> handled;
  bool sheetUpWhenHandled = false;
};

class NeverMainWindow : public NSWindow {
public:
  using NSWindow::NSWindow;
  bool canBecomeKeyWindow() const override { return false; }
  bool canBecomeMain() const override { return false; }
};

std::string tooltipOf(NSWindow& window, bool ok)
{
  auto sheet = sheetController<AskQuestionViewController>(window);
  return (ok ? sheet->okButton() : sheet->cancelButton())->toolTip().value_or("<none>");
}

TEST_F(QuestionSheets, EachWayOfAnsweringGivesItsAnswerOnceTheSheetHasClosed)
{
  struct Case {
    const char* how;
    std::function<void()> script;
    bool expected;
  };
  const Case cases[] = {
      {"the OK button", [] { ModalScripts::pressButton("Remove"); }, true},
      {"the cancel button", [] { ModalScripts::pressButton("Keep"); }, false},
      {"Return, on the focused OK button", [] { ModalScripts::pressReturn(); }, true},
      {"Escape", [] { ModalScripts::pressEscape(); }, false},
      {"the window closed otherwise", [] { ModalScripts::closeWindow(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    c.script();
    const bool answer = askQuestion("Remove Book", "Remove this book from the device?", "Remove", "Remove it", "Keep",
                                    "Keep it");
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(NSApp->modalWindow(), nullptr);
    for (const auto& window : NSApp->windows())
      EXPECT_EQ(sheetController<AskQuestionViewController>(*window), nullptr) << "the sheet's window is gone";
  }
}

TEST_F(QuestionSheets, TheAnswerFormTellsADismissalFromTheSecondChoice)
{
  struct Case {
    const char* how;
    std::function<void()> script;
    std::optional<bool> expected;
  };
  const Case cases[] = {
      {"the OK button", [] { ModalScripts::pressButton("Copy"); }, true},
      {"the cancel button", [] { ModalScripts::pressButton("Close"); }, false},
      {"Escape", [] { ModalScripts::pressEscape(); }, std::nullopt},
      {"the window closed otherwise", [] { ModalScripts::closeWindow(); }, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    c.script();
    EXPECT_EQ(askQuestionAnswer("Import Summary", "2 books imported", "Copy", "Copy the summary", "Close",
                                "Close the summary"),
              c.expected);
    EXPECT_EQ(NSApp->modalWindow(), nullptr);
  }
}

TEST_F(QuestionSheets, TheSheetShowsItsTextsImageAndTooltipsAndFocusesTheOkButton)
{
  auto custom = std::make_shared<NSImage>(NSSize{40, 40});
  std::shared_ptr<AskQuestionViewController> seen;
  bool okWasFirstResponder = false;
  inspectThen(
      [&](NSWindow& window) {
        seen = sheetController<AskQuestionViewController>(window);
        okWasFirstResponder = window.firstResponder() == seen->okButton();
        EXPECT_EQ(window.accessibilityTitle(), std::optional<std::string>("Update"));
        EXPECT_EQ(window.level(), NSWindowLevel::modalPanel);
        EXPECT_TRUE(window.isFrameless());
        EXPECT_EQ(tooltipOf(window, true), "Download now");
        EXPECT_EQ(tooltipOf(window, false), "<none>") << "no false tooltip leaves none";
      },
      [](NSWindow& window) { pressKey(window, NSKeyCode::returnKey); });
  EXPECT_TRUE(askQuestion("Update", "A new version is available.", "Download", "Download now", "Later", std::nullopt,
                          custom));
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(okWasFirstResponder);
  EXPECT_EQ(seen->headerLabel()->stringValue(), "Update");
  EXPECT_EQ(seen->questionLabel()->stringValue(), "A new version is available.");
  EXPECT_FALSE(seen->headerLabel()->acceptsFirst());
  EXPECT_FALSE(seen->questionLabel()->acceptsFirst());
  EXPECT_EQ(seen->appImage()->image(), custom);
  EXPECT_EQ(seen->confirmed(), std::optional<bool>(true));
  EXPECT_FALSE(seen->cancelButton()->isHidden());

  auto plain = loaded<AskQuestionViewController>();
  plain->configure("T", "Q", "OK", "t", std::nullopt, std::nullopt, nullptr);
  EXPECT_EQ(plain->appImage()->image(), NSImage::imageNamed("AppIcon"));
  EXPECT_TRUE(plain->cancelButton()->isHidden());
  EXPECT_EQ(plain->confirmed(), std::nullopt);
  ASSERT_NE(plain->view()->shadow(), nullptr);
  EXPECT_EQ(plain->view()->shadow()->shadowOffset(), (NSSize{4, -4}));
  EXPECT_EQ(plain->okButton()->shadow()->shadowOffset(), (NSSize{2, -2}));
  EXPECT_EQ(plain->theView()->cornerRadius(), 11);
}

TEST_F(QuestionSheets, ButtonWidthsAndOffsetsFollowTheLabels)
{
  const std::string wide(60, 'W');
  struct Case {
    const char* what;
    std::optional<std::string> falseChoice;
    std::string trueChoice;
    CGFloat okWidth, leading, trailing;
    std::optional<CGFloat> cancelWidth;
  };
  const Case cases[] = {
      {"one short answer", std::nullopt, "OK", 196, 48, 56, std::nullopt},
      {"one wide answer", std::nullopt, wide, 266, 48, 56, std::nullopt},
      {"two short answers", "No", "Yes", 136, 160, 16, 136},
      {"a wide second answer", wide, "Yes", 266, 290, 16, 266},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sheet = loaded<AskQuestionViewController>();
    sheet->configure("Title", "Question", c.trueChoice, "tip", c.falseChoice, std::nullopt, nullptr);
    EXPECT_EQ(sheet->okButtonWidthConstraint()->constant(), c.okWidth);
    EXPECT_EQ(sheet->okButtonLeadingConstraint()->constant(), c.leading);
    EXPECT_EQ(sheet->okButtonTrailingConstraint()->constant(), c.trailing);
    if (c.cancelWidth) {
      EXPECT_EQ(sheet->cancelButtonWidthConstraint()->constant(), *c.cancelWidth);
    }
    // The sheet is as wide as its button row.
    EXPECT_EQ(sheet->theView()->frame().size.width, c.leading + c.okWidth + c.trailing);
  }
}

TEST_F(QuestionSheets, TheSheetIsCentredOverTheMainWindowElseTheFirstElseAtOneHundred)
{
  auto frameOfNextSheet = [] {
    NSRect frame;
    inspectThen([&](NSWindow& window) { frame = window.frame(); }, [](NSWindow& w) { pressKey(w, NSKeyCode::escape); });
    (void)askQuestion("Where", "Here?", "Yes", "y", "No", "n");
    return frame;
  };
  const NSRect alone = frameOfNextSheet();
  EXPECT_EQ(alone.origin, (NSPoint{100, 100}));

  // A window that never becomes main: the sheet centres over the first window.
  auto first = make<NeverMainWindow>(NSRect{0, 0, 600, 500});
  first->orderFront({});
  ASSERT_EQ(NSApp->mainWindow(), nullptr);
  const NSRect overFirst = frameOfNextSheet();
  EXPECT_NEAR(overFirst.midX(), first->frame().midX(), 0.5);
  EXPECT_NEAR(overFirst.midY(), first->frame().midY(), 0.5);

  auto main = make<NSWindow>(NSRect{200, 100, 800, 600});
  main->makeKeyAndOrderFront({});
  ASSERT_EQ(NSApp->mainWindow(), main);
  const NSRect overMain = frameOfNextSheet();
  EXPECT_NEAR(overMain.midX(), main->frame().midX(), 0.5);
  EXPECT_NEAR(overMain.midY(), main->frame().midY(), 0.5);
  main->close();
  first->close();
}

TEST_F(QuestionSheets, ErrorsAndMessagesShowOneOkButtonWithTheirTooltip)
{
  presentError("Nothing", std::nullopt);
  presentAlert("Nothing", std::nullopt);
  EXPECT_TRUE(ModalScripts::records().empty()) << "no description, no sheet";

  std::vector<std::string> seen;
  auto look = [&](NSWindow& window) {
    auto sheet = sheetController<AskQuestionViewController>(window);
    seen.push_back(sheet->questionLabel()->stringValue() + "|" + sheet->okButton()->title() + "|" +
                   tooltipOf(window, true) + "|" + (sheet->cancelButton()->isHidden() ? "one" : "two"));
  };
  inspectThen(look, [](NSWindow& w) { pressKey(w, NSKeyCode::returnKey); });
  presentError("Print", std::string("The printer is offline."));
  inspectThen(look, [](NSWindow& w) { pressKey(w, NSKeyCode::escape); });
  presentAlert("Page", std::string(""));
  EXPECT_EQ(seen, (std::vector<std::string>{"The printer is offline.|OK|Close error message|one", "|OK|Close Window|one"}));
}

AlertDescription twoButtons(std::optional<AlertButtonRole> secondRole)
{
  AlertDescription description;
  description.title = AlertText::verbatim("Error");
  description.message = AlertText::verbatim("Sign-in failed.");
  description.buttons.push_back({UUID(), AlertText::verbatim("Retry"), std::nullopt, Action(UserViewModel::RetryWebAuth{})});
  description.buttons.push_back({UUID(), AlertText::verbatim("Close Lexishelf"), secondRole, Action(UserViewModel::Quit{})});
  return description;
}

TEST_F(QuestionSheets, AnAlertHandsTheChosenActionToItsHandlerOnceAfterTheSheetClosed)
{
  struct Case {
    const char* how;
    std::optional<AlertButtonRole> secondRole;
    std::function<void()> script;
    std::optional<Action> expected;
  };
  const Case cases[] = {
      {"Return: the first button", std::nullopt, [] { ModalScripts::pressReturn(); }, Action(UserViewModel::RetryWebAuth{})},
      {"the second button", AlertButtonRole::destructive, [] { ModalScripts::pressButton("Close Lexishelf"); },
       Action(UserViewModel::Quit{})},
      {"Escape: the second button's action", std::nullopt, [] { ModalScripts::pressEscape(); },
       Action(UserViewModel::Quit{})},
      // A dismissal must not quit the application without asking.
      {"Escape with a destructive second button: nothing", AlertButtonRole::destructive,
       [] { ModalScripts::pressEscape(); }, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    handled.clear();
    c.script();
    alert(twoButtons(c.secondRole), recordingHandler());
    EXPECT_TRUE(handled.empty()) << "the handler runs in a task of its own";
    VirtualScheduler::current().runUntilIdle();
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], c.expected);
  }
  EXPECT_FALSE(sheetUpWhenHandled);
}

TEST_F(QuestionSheets, AnAlertTakesEachRegisteredTooltipOutElseSaysSelect)
{
  auto description = twoButtons(std::nullopt);
  alertButtonTooltips()[description.buttons[0].id] = "Sign into your account";
  std::vector<std::string> tips;
  auto look = [&](NSWindow& window) {
    tips.push_back(tooltipOf(window, true));
    tips.push_back(tooltipOf(window, false));
  };
  inspectThen(look, [](NSWindow& w) { pressKey(w, NSKeyCode::escape); });
  alert(description, recordingHandler());
  EXPECT_TRUE(alertButtonTooltips().empty());
  inspectThen(look, [](NSWindow& w) { pressKey(w, NSKeyCode::escape); });
  alert(description, recordingHandler());
  EXPECT_EQ(tips, (std::vector<std::string>{"Sign into your account", "Select Close Lexishelf", "Select Retry",
                                            "Select Close Lexishelf"}));
}

TEST_F(QuestionSheets, AlertsWithoutButtonsOrWithTooManyShowWhatTheyCan)
{
  // One button: its action when confirmed, none when dismissed.
  AlertDescription one;
  one.title = AlertText::verbatim("Signed out");
  one.buttons.push_back({UUID(), AlertText::verbatim("OK"), std::nullopt, Action(UserViewModel::Quit{})});
  ModalScripts::pressReturn();
  alert(one, recordingHandler());
  ModalScripts::pressEscape();
  alert(one, recordingHandler());

  // No buttons and no message: nothing shown, the handler still runs.
  AlertDescription none;
  none.title = AlertText::verbatim("Quiet");
  alert(none, recordingHandler());
  const auto sessionsBefore = ModalScripts::records().size();

  // No buttons with a message: shown with "OK".
  AlertDescription message = none;
  message.message = AlertText::verbatim("Something happened.");
  std::string okTip;
  inspectThen([&](NSWindow& w) { okTip = tooltipOf(w, true); }, [](NSWindow& w) { pressKey(w, NSKeyCode::returnKey); });
  alert(message, recordingHandler());

  // Three buttons: logged and dropped, the handler is never called and the tooltips stay.
  AlertDescription three = twoButtons(std::nullopt);
  three.buttons.push_back({UUID(), AlertText::verbatim("Third"), std::nullopt, std::nullopt});
  alertButtonTooltips()[three.buttons[0].id] = "kept";
  alert(three, recordingHandler());

  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(sessionsBefore, 2u);
  EXPECT_EQ(ModalScripts::records().size(), 3u);
  EXPECT_EQ(okTip, "Close Window");
  EXPECT_EQ(alertButtonTooltips().size(), 1u);
  EXPECT_EQ(handled, (std::vector<std::optional<Action>>{Action(UserViewModel::Quit{}), std::nullopt, std::nullopt,
                                                         std::nullopt}));
}

} // namespace
