#include "ui/dialogs/QuestionSheetTestSupport.h"
#include "ui/CommonScenes.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/dialogs/AskQuestionThreeViewController.h"
#include "core/mac/ui/dialogs/AskQuestionVerticalViewController.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ThreeAndVerticalSheets : ::testing::Test {
  ThreeAndVerticalSheets()
  {
    registerUIKitScenes();
    TestEvents::resetClickCounter();
  }
};

QuestionReturnValues askToMove()
{
  return askQuestion("Move to Applications?", "Lexishelf runs best from the Applications folder.", "Move",
                     "Move the application", "Do Not Move", "Leave it here", "Don't Ask Again", "Never ask again");
}

TEST_F(ThreeAndVerticalSheets, AThreeAnswerSheetReturnsTheButtonThatClosedIt)
{
  struct Case {
    const char* how;
    std::function<void()> script;
    QuestionReturnValues expected;
  };
  const Case cases[] = {
      {"OK", [] { ModalScripts::pressButton("Move"); }, QuestionReturnValues::confirm},
      {"cancel", [] { ModalScripts::pressButton("Do Not Move"); }, QuestionReturnValues::cancel},
      {"third", [] { ModalScripts::pressButton("Don't Ask Again"); }, QuestionReturnValues::third},
      {"Return", [] { ModalScripts::pressReturn(); }, QuestionReturnValues::confirm},
      {"Escape", [] { ModalScripts::pressEscape(); }, QuestionReturnValues::nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    c.script();
    EXPECT_EQ(askToMove(), c.expected);
    EXPECT_EQ(NSApp->modalWindow(), nullptr);
  }
  EXPECT_STREQ(questionReturnValueName(QuestionReturnValues::third), "third");
}

TEST_F(ThreeAndVerticalSheets, TheThreeButtonsShareASizeFromAllTitlesAndOnlyTheThirdHasNoShadow)
{
  auto sheet = loaded<AskQuestionThreeViewController>();
  sheet->configure("T", "Q", "Yes", "y", "No", "n", "Maybe", "m", nullptr);
  EXPECT_EQ(sheet->buttonWidthConstraint()->constant(), 136);
  EXPECT_EQ(sheet->buttonHeightConstraint()->constant(), 48);
  EXPECT_EQ(sheet->appImage()->image(), NSImage::imageNamed("AppIcon"));
  EXPECT_EQ(sheet->userChoice(), QuestionReturnValues::nothing);
  EXPECT_EQ(sheet->thirdButton()->toolTip(), std::optional<std::string>("m"));
  EXPECT_NE(sheet->okButton()->shadow(), nullptr);
  EXPECT_NE(sheet->cancelButton()->shadow(), nullptr);
  EXPECT_EQ(sheet->thirdButton()->shadow(), nullptr);

  sheet->configure("T", "Q", "Yes", "y", "No", "n", std::string(60, 'W'), "m", nullptr);
  EXPECT_EQ(sheet->buttonWidthConstraint()->constant(), 266) << "a title wider than 250 points";
  EXPECT_GE(sheet->theView()->frame().size.width, 266 + 80);
}

TEST_F(ThreeAndVerticalSheets, AVerticalSheetAnswersLikeTheTwoAnswerSheetWithAWiderOkButton)
{
  struct Case {
    const char* how;
    std::function<void()> script;
    bool expected;
  };
  const Case cases[] = {
      {"OK", [] { ModalScripts::pressButton("Make Default"); }, true},
      {"cancel", [] { ModalScripts::pressButton("Not Now"); }, false},
      {"Return", [] { ModalScripts::pressReturn(); }, true},
      {"Escape", [] { ModalScripts::pressEscape(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    c.script();
    EXPECT_EQ(askVerticalQuestion("Default Reader", "Open e-books with Lexishelf?", "Make Default", "Make it the default",
                                  "Not Now", "Ask later"),
              c.expected);
  }

  auto sheet = loaded<AskQuestionVerticalViewController>();
  sheet->configure("T", "Q", "OK", "ok", "Cancel", "cancel");
  EXPECT_EQ(sheet->okButtonWidthConstraint()->constant(), 212);
  EXPECT_FALSE(sheet->cancelButton()->isHidden());
  sheet->configure("T", "Q", std::string(80, 'W'), "ok", "Cancel", "cancel");
  EXPECT_EQ(sheet->okButtonWidthConstraint()->constant(), 332);
}

} // namespace
