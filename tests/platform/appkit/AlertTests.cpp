#include "KitTestSupport.h"

#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/foundation/FatalError.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::shared_ptr<NSAlert> saveQuestion()
{
  auto alert = make<NSAlert>();
  alert->setAlertStyle(NSAlertStyle::critical);
  alert->setMessageText("Save changes to the highlights?");
  alert->setInformativeText("Your notes are lost if you don't save them.");
  alert->addButton("Save");
  alert->addButton("Don't Save");
  alert->addButton("Cancel");
  return alert;
}

TEST(Alert, AScriptAnswersWithAButtonAndTheSessionIsRecorded)
{
  struct Case {
    const char* name;
    std::function<void()> script;
    NSModalResponse expected;
  };
  const Case cases[] = {
      {"the second button by its title", [] { ModalScripts::pressButton("Don't Save"); }, NSAlertSecondButtonReturn},
      {"Return presses the first button", [] { ModalScripts::pressReturn(); }, NSAlertFirstButtonReturn},
      {"Escape presses Cancel", [] { ModalScripts::pressEscape(); }, NSAlertThirdButtonReturn},
      {"a code", [] { ModalScripts::answer(NSAlertSecondButtonReturn); }, NSAlertSecondButtonReturn},
  };
  for (const auto& c : cases) {
    auto alert = saveQuestion();
    c.script();
    EXPECT_EQ(alert->runModal(), c.expected) << c.name;
    EXPECT_FALSE(alert->window()->isVisible()) << c.name;
  }
  ASSERT_EQ(ModalScripts::records().size(), 4u);
  const auto& asked = ModalScripts::records().front();
  EXPECT_EQ(asked.style, "critical");
  EXPECT_EQ(asked.title, "Save changes to the highlights?");
  EXPECT_EQ(asked.texts, (std::vector<std::string>{"Save changes to the highlights?",
                                                   "Your notes are lost if you don't save them."}));
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
}

TEST(Alert, ButtonsArePushButtonsThatEndTheSessionWithTheirTag)
{
  auto alert = saveQuestion();
  const auto& buttons = alert->buttons();
  ASSERT_EQ(buttons.size(), 3u);
  const std::string keys[] = {"\r", "", "\x1b"};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->tag(), NSAlertFirstButtonReturn + long(i));
    EXPECT_EQ(buttons[i]->keyEquivalent(), keys[i]) << buttons[i]->title();
    EXPECT_EQ(buttons[i]->accessibilityRole(), NSAccessibilityButtonRole);
    EXPECT_EQ(buttons[i]->accessibilityTitle(), buttons[i]->title());
  }
  // A press from elsewhere than the mouse (an assistive technology's) answers the same.
  ModalScripts::push([&](NSWindow&) { buttons[1]->performClick({}); });
  EXPECT_EQ(alert->runModal(), NSAlertSecondButtonReturn);

  // With full keyboard access the first button holds the focus: Space presses it, and
  // Escape still reaches Cancel past it.
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  ModalScripts::push([&](NSWindow& window) {
    EXPECT_EQ(window.firstResponder().get(), static_cast<NSResponder*>(buttons[0].get()));
    TestEvents::pressKey(window, NSKeyCode::space);
  });
  EXPECT_EQ(alert->runModal(), NSAlertFirstButtonReturn);
  ModalScripts::pressEscape();
  EXPECT_EQ(alert->runModal(), NSAlertThirdButtonReturn);
}

TEST(Alert, WithoutCancelEscapeLeavesTheQuestionOpen)
{
  auto alert = make<NSAlert>();
  alert->setMessageText("Book removed");
  alert->addButton("Close");
  ModalScripts::pressEscape();
  EXPECT_THROW(alert->runModal(), FatalErrorRaised) << "the session is still running after its script";
}

TEST(Alert, AnAlertWithoutButtonsGetsOK)
{
  auto alert = make<NSAlert>();
  alert->setMessageText("Fatal Error");
  ModalScripts::pressButton("OK");
  EXPECT_EQ(alert->runModal(), NSAlertFirstButtonReturn);
  EXPECT_EQ(ModalScripts::records().back().buttons, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(ModalScripts::records().back().style, "warning");
}

TEST(Alert, ButtonsLineUpAtTheTrailingEdgeAndThePanelLooksRight)
{
  auto alert = saveQuestion();
  auto icon = std::make_shared<NSImage>(NSSize{64, 64});
  icon->lockFocus();
  NSColor::systemRed()->setFill();
  NSBezierPath::bezierPathWithOvalInRect({4, 4, 56, 56}).fill();
  icon->unlockFocus();
  alert->setIcon(icon);
  auto panel = alert->window();
  ASSERT_NE(std::dynamic_pointer_cast<NSPanel>(panel), nullptr);
  EXPECT_EQ(panel->level(), NSWindowLevel::modalPanel);
  EXPECT_TRUE(panel->isFrameless());
  const auto buttons = alert->buttons();
  ASSERT_EQ(buttons.size(), 3u);
  const NSRect save = buttons[0]->frame();
  const NSRect dontSave = buttons[1]->frame();
  const NSRect cancel = buttons[2]->frame();
  const CGFloat width = panel->frame().width();
  EXPECT_EQ(save.maxX(), width - 20) << "the first button at the trailing edge";
  EXPECT_EQ(dontSave.maxX(), save.minX() - 12);
  EXPECT_EQ(cancel.maxX(), dontSave.minX() - 12);
  EXPECT_EQ(save.minY(), dontSave.minY());
  EXPECT_GE(save.width(), 80);
  EXPECT_EQ(panel->frame().height() - save.maxY(), 20) << "a margin below the buttons (flipped content)";

  const auto capture = FrameCapture::of(*panel);
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(capture.savePNG((dir / "alert.png").c_str()));
  ASSERT_EQ(capture.width(), int(width));
  // The default button is filled with the accent colour; the others are not.
  const auto accent = NSColor::controlAccentColor()->cgColor();
  const auto atSave = capture.pixel(int(save.minX() + 8), int(save.midY()));
  EXPECT_NEAR(atSave.red, accent.red, 0.05);
  EXPECT_NEAR(atSave.blue, accent.blue, 0.05);
  const auto atCancel = capture.pixel(int(cancel.minX() + 6), int(cancel.midY()));
  EXPECT_GT(atCancel.red + atCancel.green + atCancel.blue, 2.5) << "a light bezel";
  const auto atIcon = capture.pixel(20 + 32, 20 + 32);
  EXPECT_GT(atIcon.red, 0.8) << "the icon at the top leading corner";
  EXPECT_LT(atIcon.green, 0.5);
  const auto background = NSColor::windowBackgroundColor()->cgColor();
  const auto margin = capture.pixel(5, capture.height() - 5);
  EXPECT_NEAR(margin.red, background.red, 0.02) << "the window's background behind the content";

  // Right to left, the buttons line up at the left edge, the first leftmost.
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  alert->window();
  EXPECT_EQ(buttons[0]->frame().minX(), 20);
  EXPECT_EQ(buttons[1]->frame().minX(), buttons[0]->frame().maxX() + 12);
}

} // namespace
