#include "KitTestSupport.h"

#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSTextFieldDelegate.h"
#include "platform/appkit/controls/detail/FieldEditor.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "support/IconInk.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Writes down every delegate call with what the field shows at that moment.
class Recorder : public NSTextFieldDelegate, public NSObject {
public:
  void controlTextDidBeginEditing(const Notification& note) override { add("begin", note); }
  void controlTextDidChange(const Notification& note) override { add("change", note); }
  void controlTextDidEndEditing(const Notification& note) override
  {
    auto movement = note.userInfo.find(NSTextMovementUserInfoKey);
    add("end " + std::to_string(movement == note.userInfo.end() ? -1 : std::any_cast<long>(movement->second)), note);
  }
  bool controlTextShouldBeginEditing(NSControl& control, NSText&) override
  {
    calls.push_back("should begin " + control.stringValue());
    return allowBegin;
  }
  bool controlTextShouldEndEditing(NSControl& control, NSText&) override
  {
    calls.push_back("should end " + control.stringValue());
    return allowEnd;
  }
  bool control(NSControl&, NSText&, const std::string& command) override
  {
    calls.push_back("command " + command);
    return handled == command;
  }

  void add(const std::string& what, const Notification& note)
  {
    auto field = std::dynamic_pointer_cast<NSTextField>(std::any_cast<std::shared_ptr<NSObject>>(note.object));
    calls.push_back(what + " " + (field ? field->stringValue() : "?") +
                    (field && field->currentEditor() ? " editing" : ""));
  }

  std::vector<std::string> calls;
  bool allowBegin = true;
  bool allowEnd = true;
  std::string handled;
};

struct TextFieldFixture : ::testing::Test {
  void SetUp() override
  {
    NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    field = make<NSTextField>(NSRect{20, 200, 200, 22});
    window->contentView()->addSubview(field);
    recorder = make<Recorder>();
    field->setDelegate(recorder);
    field->setTarget(recorder);
    field->setAction(std::string("submit:"));
    recorder->addAction("submit:", [this](const std::any&) {
      recorder->calls.push_back("action " + field->stringValue() + (field->currentEditor() ? " editing" : ""));
    });
  }

  void type(const std::string& text)
  {
    for (char c : text)
      TestEvents::keyDown(*window, 0, {}, false, std::string(1, c));
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSTextField> field;
  std::shared_ptr<Recorder> recorder;
};

using Calls = std::vector<std::string>;

TEST_F(TextFieldFixture, TypingAsksBeforeTheFirstChangeThenReportsEveryChange)
{
  field->setStringValue("ab");
  window->makeFirstResponder(field);
  ASSERT_TRUE(field->currentEditor());
  EXPECT_TRUE(recorder->calls.empty()) << "becoming first responder begins nothing";
  EXPECT_EQ(field->currentEditor()->selectedRange(), NSMakeRange(0, 2)) << "the text is selected";

  type("xy");
  TestEvents::pressKey(*window, NSKeyCode::deleteKey);
  EXPECT_EQ(recorder->calls, (Calls{"should begin ab", "begin ab editing", "change x editing", "change xy editing",
                                    "command deleteBackward:", "change x editing"}));
  EXPECT_EQ(field->stringValue(), "x");

  recorder->calls.clear();
  field->setStringValue("by code");
  EXPECT_TRUE(recorder->calls.empty()) << "changes made by code tell nobody";
  EXPECT_EQ(field->currentEditor()->string(), "by code");
}

TEST_F(TextFieldFixture, ARefusedBeginDropsTheChange)
{
  field->setStringValue("keep");
  recorder->allowBegin = false;
  window->makeFirstResponder(field);
  type("z");
  EXPECT_EQ(field->stringValue(), "keep");
  EXPECT_EQ(recorder->calls, (Calls{"should begin keep"}));
  recorder->allowBegin = true;
  type("z");
  EXPECT_EQ(field->stringValue(), "z");
}

TEST_F(TextFieldFixture, ReturnEndsEditingThenSendsTheActionThenEditsAgain)
{
  window->makeFirstResponder(field);
  type("7");
  recorder->calls.clear();
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(recorder->calls, (Calls{"command insertNewline:", "should end 7", "end 16 7", "action 7"}));
  EXPECT_EQ(window->firstResponder(), field);
  ASSERT_TRUE(field->currentEditor()) << "editing begins again";
  EXPECT_EQ(field->currentEditor()->selectedRange(), NSMakeRange(0, 1));

  // Without a change in between, the next Return does not ask to end an edit.
  recorder->calls.clear();
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(recorder->calls, (Calls{"command insertNewline:", "end 16 7", "action 7"}));
}

TEST_F(TextFieldFixture, TheDelegateCanTakeReturnAndEscape)
{
  window->makeFirstResponder(field);
  recorder->handled = "insertNewline:";
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  TestEvents::pressKey(*window, NSKeyCode::returnKey, NSEventModifierFlags::shift);
  EXPECT_EQ(recorder->calls, (Calls{"command insertNewline:", "command insertNewline:"}));
  EXPECT_TRUE(field->currentEditor()) << "a handled Return ends nothing";

  recorder->calls.clear();
  TestEvents::pressKey(*window, NSKeyCode::returnKey, NSEventModifierFlags::control);
  EXPECT_EQ(recorder->calls.front(), "command insertLineBreak:");

  // Escape: the delegate first; unhandled, it goes on to the window's Escape button.
  auto cancel = make<NSButton>(NSRect{20, 20, 80, 24});
  cancel->setKeyEquivalent("\x1b");
  cancel->setTarget(recorder);
  cancel->setAction(std::string("cancel:"));
  int cancelled = 0;
  recorder->addAction("cancel:", [&](const std::any&) { ++cancelled; });
  window->contentView()->addSubview(cancel);
  recorder->handled = "cancelOperation:";
  TestEvents::pressKey(*window, NSKeyCode::escape);
  EXPECT_EQ(cancelled, 0);
  recorder->handled.clear();
  TestEvents::pressKey(*window, NSKeyCode::escape);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(field->currentEditor()) << "Escape does not end editing";
}

TEST_F(TextFieldFixture, TheOrderOfOneWholeEditReturnEscapeChangeEnd)
{
  window->makeFirstResponder(field);
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  TestEvents::pressKey(*window, NSKeyCode::escape);
  type("a");
  window->makeFirstResponder(nullptr);
  EXPECT_EQ(recorder->calls, (Calls{"command insertNewline:", "end 16 ", "action ", "command cancelOperation:",
                                    "should begin ", "begin  editing", "change a editing", "should end a",
                                    "end 0 a"}));
}

TEST_F(TextFieldFixture, TabEndsEditingAndMovesOn)
{
  auto next = make<NSTextField>(NSRect{20, 150, 200, 22});
  window->contentView()->addSubview(next);
  window->makeFirstResponder(field);
  type("q");
  recorder->calls.clear();
  TestEvents::pressKey(*window, NSKeyCode::tab);
  EXPECT_EQ(recorder->calls, (Calls{"command insertTab:", "should end q", "end 17 q"}));
  EXPECT_EQ(window->firstResponder(), next);
  EXPECT_FALSE(field->currentEditor());
  EXPECT_TRUE(next->currentEditor());

  recorder->calls.clear();
  TestEvents::pressKey(*window, NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(window->firstResponder(), field) << "Shift-Tab comes back";
  TestEvents::pressKey(*window, NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(recorder->calls.back(), "end 18 q");
}

TEST_F(TextFieldFixture, ARefusedEndKeepsEditingAndFirstResponder)
{
  auto other = make<NSTextField>(NSRect{20, 150, 200, 22});
  window->contentView()->addSubview(other);
  window->makeFirstResponder(field);
  type("bad");
  recorder->allowEnd = false;
  EXPECT_FALSE(window->makeFirstResponder(other));
  EXPECT_EQ(window->firstResponder(), field);
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_TRUE(field->currentEditor());
  EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "action bad"), 0);
  recorder->allowEnd = true;
  EXPECT_TRUE(window->makeFirstResponder(other));
  EXPECT_FALSE(field->currentEditor());
}

TEST_F(TextFieldFixture, SelectTextAndDisablingStartAndEndEditing)
{
  field->setStringValue("hello");
  field->selectText({});
  EXPECT_EQ(window->firstResponder(), field);
  ASSERT_TRUE(field->currentEditor());
  field->currentEditor()->setSelectedRange({5, 0});
  field->selectText({});
  EXPECT_EQ(field->currentEditor()->selectedRange(), NSMakeRange(0, 5)) << "again: everything selected";

  type("x");
  field->setEnabled(false);
  EXPECT_FALSE(field->currentEditor());
  EXPECT_NE(window->firstResponder(), field);
  EXPECT_EQ(recorder->calls.back(), "end 0 x");
  field->selectText({});
  EXPECT_NE(window->firstResponder(), field) << "a disabled field does not edit";
}

TEST_F(TextFieldFixture, LosingFocusSendsTheActionOnlyWhenAskedTo)
{
  auto count = [&] { return std::count(recorder->calls.begin(), recorder->calls.end(), "action 1"); };
  window->makeFirstResponder(field);
  type("1");
  window->makeFirstResponder(nullptr);
  EXPECT_EQ(count(), 0);
  field->setSendsActionOnEndEditing(true);
  window->makeFirstResponder(field);
  window->makeFirstResponder(nullptr);
  EXPECT_EQ(count(), 1);
}

TEST_F(TextFieldFixture, NotificationsGoOutAsWellAsToTheDelegate)
{
  std::vector<std::string> posted;
  auto token = NotificationCenter::defaultCenter().addObserver(std::nullopt, field, [&](const Notification& note) {
    posted.push_back(note.name);
  });
  window->makeFirstResponder(field);
  type("w");
  window->makeFirstResponder(nullptr);
  NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(posted, (std::vector<std::string>{NSControlTextDidBeginEditingNotification,
                                              NSControlTextDidChangeNotification,
                                              NSControlTextDidEndEditingNotification}));
}

TEST_F(TextFieldFixture, EditingCommandsWorkOnWholeCharacters)
{
  field->setStringValue("añ€");
  window->makeFirstResponder(field);
  auto editor = field->currentEditor();
  TestEvents::pressKey(*window, NSKeyCode::rightArrow); // collapses the selection to its end
  EXPECT_EQ(editor->selectedRange(), NSMakeRange(6, 0));
  TestEvents::pressKey(*window, NSKeyCode::leftArrow);
  EXPECT_EQ(editor->selectedRange(), NSMakeRange(3, 0)) << "over the three bytes of the euro sign";
  TestEvents::pressKey(*window, NSKeyCode::deleteKey);
  EXPECT_EQ(field->stringValue(), "a€");
  editor->setSelectedRange({2, 0}); // inside the euro sign: moved to its start
  EXPECT_EQ(editor->selectedRange(), NSMakeRange(1, 0));

  // Copy and paste through the pasteboard, with Command (Ctrl on this desktop).
  editor->selectAll({});
  TestEvents::pressKey(*window, 8, NSEventModifierFlags::command); // C
  TestEvents::pressKey(*window, NSKeyCode::rightArrow);
  TestEvents::pressKey(*window, 9, NSEventModifierFlags::command); // V
  EXPECT_EQ(field->stringValue(), "a€a€");
  NSPasteboard::general()->clearContents();
  NSPasteboard::general()->setString("two\nlines", NSPasteboardType::string);
  TestEvents::pressKey(*window, 9, NSEventModifierFlags::command);
  EXPECT_EQ(field->stringValue(), "a€a€two") << "a one-line field pastes the first line";
}

TEST_F(TextFieldFixture, LabelsNeitherEditNorTakeFocus)
{
  auto label = NSTextField::labelWithString("Title");
  window->contentView()->addSubview(label);
  EXPECT_FALSE(label->isEditable());
  EXPECT_FALSE(label->acceptsFirstResponder());
  EXPECT_EQ(label->frame().size, label->intrinsicContentSize());
  EXPECT_EQ(label->accessibilityRole(), NSAccessibilityStaticTextRole);
  EXPECT_EQ(field->accessibilityRole(), NSAccessibilityTextFieldRole);
  TestEvents::click(*label, {2, 2});
  EXPECT_NE(window->firstResponder(), label);

  auto wrapping = NSTextField::wrappingLabelWithString("A label long enough to wrap over several lines here");
  wrapping->setPreferredMaxLayoutWidth(120);
  const NSSize size = wrapping->intrinsicContentSize();
  EXPECT_LE(size.width, 120);
  EXPECT_GT(size.height, 2.5 * label->intrinsicContentSize().height);
  wrapping->setMaximumNumberOfLines(2);
  EXPECT_LT(wrapping->intrinsicContentSize().height, size.height);
}

TEST_F(TextFieldFixture, ASelectableLabelTakesTheKeysOnlyWhenNothingElseCanAndSelectsNothing)
{
  // A heading, a selectable tip under it, then the fixture's field lower down.
  auto heading = NSTextField::labelWithString("Heading");
  heading->setFrame({20, 270, 200, 20});
  auto tip = NSTextField::wrappingLabelWithString("A tip that can be selected");
  tip->setFrame({20, 230, 300, 36});
  window->contentView()->addSubview(heading);
  window->contentView()->addSubview(tip);
  ASSERT_TRUE(tip->acceptsFirstResponder());

  window->selectKeyViewFollowingView(heading);
  EXPECT_EQ(window->firstResponder(), field) << "the first choice passes the label for the field below it";
  EXPECT_FALSE(tip->currentEditor());
  window->selectPreviousKeyView({});
  EXPECT_EQ(window->firstResponder(), tip) << "Shift-Tab from the field then stops at the label in its turn";
  EXPECT_EQ(tip->currentEditor()->selectedRange(), NSMakeRange(0, 0)) << "selecting nothing";
  window->selectNextKeyView({});
  EXPECT_EQ(window->firstResponder(), field);

  window->makeFirstResponder(nullptr);
  field->removeFromSuperview();
  window->selectKeyViewFollowingView(heading);
  ASSERT_EQ(window->firstResponder(), tip) << "with nothing else to take the keys, the label does";
  auto editor = tip->currentEditor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->selectedRange(), NSMakeRange(0, 0)) << "a label taking the keys selects nothing";
  EXPECT_EQ(tip->stringValue(), "A tip that can be selected");

  tip->selectText({});
  EXPECT_EQ(editor->selectedRange(), NSMakeRange(0, tip->stringValue().size())) << "Select All in it still selects";
  window->makeFirstResponder(nullptr);
  tip->selectText({});
  ASSERT_TRUE(tip->currentEditor());
  EXPECT_EQ(tip->currentEditor()->selectedRange(), NSMakeRange(0, tip->stringValue().size()))
      << "selectText on a label not yet first responder selects its text";
  window->makeFirstResponder(field);
  EXPECT_FALSE(tip->currentEditor());
}

namespace {

// The rows of a picture's box that hold ink, as runs [top, bottom) from the top.
std::vector<std::pair<int, int>> inkLines(const FrameCapture& frame, const QRect& box)
{
  std::vector<std::pair<int, int>> lines;
  bool inLine = false;
  for (int y = box.top(); y <= box.bottom() + 1; ++y) {
    const bool ink = y <= box.bottom() && inkShare(frame, QRect(box.left(), y, box.width(), 1)) > 0;
    if (ink && !inLine)
      lines.push_back({y, y});
    if (!ink && inLine)
      lines.back().second = y;
    inLine = ink;
  }
  return lines;
}

// How many pixels of the box carry the selection's accent tint: clearly bluer than grey.
int tintedPixels(const FrameCapture& frame, const QRect& box)
{
  int tinted = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const CGColor c = frame.pixel(x, y);
      tinted += c.blue - std::max(c.red, c.green) > 0.12;
    }
  return tinted;
}

} // namespace

TEST_F(TextFieldFixture, AWrappingLabelTakingTheKeysKeepsItsLinesWhereTheyWereDrawn)
{
  field->removeFromSuperview();
  auto tip = NSTextField::wrappingLabelWithString(
      "Tip: add pictures to cards straight from the book by pointing at one and choosing the card");
  tip->setFrame({20, 200, 240, 60});
  window->contentView()->addSubview(tip);
  const NSRect inWindow = tip->convertTo(tip->bounds(), nullptr);

  const FrameCapture before = FrameCapture::of(*window);
  const QRect box(int(inWindow.minX()), before.height() - int(inWindow.maxY()), int(inWindow.width()),
                  int(inWindow.height()));
  const auto drawn = inkLines(before, box);
  ASSERT_GE(drawn.size(), 2u) << "the label wraps";

  window->selectKeyViewFollowingView(nullptr);
  ASSERT_EQ(window->firstResponder(), tip);
  auto editor = std::dynamic_pointer_cast<detail::FieldEditor>(tip->currentEditor());
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->wraps()) << "a wrapping label gets a wrapping editor";
  const FrameCapture after = FrameCapture::of(*window);
  const auto shown = inkLines(after, box);
  ASSERT_EQ(shown.size(), drawn.size()) << "as many lines while it has the keys";
  for (std::size_t i = 0; i < drawn.size(); ++i)
    EXPECT_NEAR(shown[i].first, drawn[i].first, 3) << "line " << i << " stays where it was drawn";
  EXPECT_EQ(tintedPixels(after, box), 0) << "nothing shows selected";

  // Selected on purpose, the selection shows over the wrapped lines.
  tip->selectText({});
  const FrameCapture selected = FrameCapture::of(*window);
  EXPECT_GT(tintedPixels(selected, box), 0);
  EXPECT_EQ(inkLines(selected, box).size(), drawn.size());
  if (editor->wraps()) {
    EXPECT_EQ(editor->wrappingEdit()->toPlainText().toStdString(), tip->stringValue());
  }
}

TEST_F(TextFieldFixture, TheHiddenHookRunsAfterTheFlagChanged)
{
  std::vector<std::pair<bool, bool>> seen; // (hidden argument, flag at the time)
  NSTextField::setHiddenHook([&](NSTextField& f, bool hidden) {
    seen.push_back({hidden, f.isHidden()});
    if (hidden)
      f.setAccessibilityRole("");
    else
      f.setAccessibilityRole(f.isEditable() ? NSAccessibilityTextFieldRole : NSAccessibilityStaticTextRole);
  });
  window->makeFirstResponder(field);
  field->setHidden(true);
  field->setHidden(true);
  EXPECT_EQ(field->accessibilityRole(), "");
  EXPECT_NE(window->firstResponder(), field) << "hiding ends editing and gives up first responder";
  EXPECT_FALSE(field->currentEditor());
  field->setHidden(false);
  EXPECT_EQ(field->accessibilityRole(), NSAccessibilityTextFieldRole);
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

// The editor's line edit holds resolved colours: the text and the attributed
// placeholder's colour follow the window's look while it edits, and when it changes.
TEST_F(TextFieldFixture, TheEditorsTextAndPlaceholderFollowTheLook)
{
  const auto dynamic = [](const std::string& name, std::shared_ptr<NSColor> light, std::shared_ptr<NSColor> dark) {
    return NSColor::colorWithName(name, [light, dark](const NSAppearance& appearance) {
      return appearance.isDark() ? dark : light;
    });
  };
  field->setTextColor(
      dynamic("text", NSColor::colorWithSRGBRed(0.2, 0.2, 0.2, 1), NSColor::colorWithSRGBRed(0.8, 0.8, 0.8, 1)));
  field->setPlaceholderString("Search");
  field->setPlaceholderAttributedString(NSAttributedString(
      "Search", {{NSAttributedString::Key::foregroundColor,
                  dynamic("hint", NSColor::colorWithSRGBRed(0.4, 0, 0, 1), NSColor::colorWithSRGBRed(0, 0, 0.6, 1))}}));
  window->makeFirstResponder(field);
  auto editor = std::dynamic_pointer_cast<detail::FieldEditor>(field->currentEditor());
  ASSERT_TRUE(editor);
  const auto colours = [&] {
    const QPalette palette = editor->lineEdit().palette();
    return std::pair{palette.color(QPalette::Text).name().toStdString(),
                     palette.color(QPalette::PlaceholderText).name().toStdString()};
  };
  for (const auto& [look, text, placeholder] :
       {std::tuple{NSAppearance::Name::aqua, "#333333", "#660000"},
        std::tuple{NSAppearance::Name::darkAqua, "#cccccc", "#000099"},
        std::tuple{NSAppearance::Name::aqua, "#333333", "#660000"}}) {
    window->setAppearance(NSAppearance::named(look));
    EXPECT_EQ(colours(), (std::pair{std::string(text), std::string(placeholder)})) << look.rawValue;
  }
  window->setAppearance(nullptr);
}

TEST_F(TextFieldFixture, LiveInputAtTheLineEditTakesTheFieldsPath)
{
  window->makeFirstResponder(field);
  auto editor = std::dynamic_pointer_cast<detail::FieldEditor>(field->currentEditor());
  ASSERT_TRUE(editor);
  QLineEdit& line = editor->lineEdit();
  EXPECT_EQ(field->widget().focusProxy(), &line) << "focus given to the field lands in the line edit";

  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&line, &a);
  EXPECT_EQ(recorder->calls, (Calls{"should begin ", "begin  editing", "change a editing"}));
  EXPECT_EQ(line.text(), "a");

  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&line, &enter);
  EXPECT_EQ(recorder->calls.back(), "action a") << "Return took the field's own rule";

  auto again = std::dynamic_pointer_cast<detail::FieldEditor>(field->currentEditor());
  ASSERT_TRUE(again);
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("é"));
  QApplication::sendEvent(&again->lineEdit(), &composed);
  EXPECT_EQ(field->stringValue(), "é") << "input method text replaces the selection through the delegate";

  // A selection made with the mouse in the line edit becomes the editor's, in bytes.
  again->lineEdit().setSelection(0, 1);
  EXPECT_EQ(again->selectedRange(), NSMakeRange(0, 2));

  window->makeFirstResponder(nullptr);
  EXPECT_EQ(field->widget().focusProxy(), nullptr) << "an ended editor, even one still held, lets focus go";
}

} // namespace
