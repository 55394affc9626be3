#include "KitTestSupport.h"

#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSTextContainer.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace text_view_tests {

namespace {

using Calls = std::vector<std::string>;

// Writes down every delegate call with the text at that moment.
class Recorder : public NSTextViewDelegate {
public:
  bool textShouldBeginEditing(NSText& text) override
  {
    calls.push_back("should begin " + text.string());
    return allowBegin;
  }
  void textDidBeginEditing(const Notification& note) override { add("begin", note); }
  void textDidChange(const Notification& note) override { add("change", note); }
  bool textShouldEndEditing(NSText& text) override
  {
    calls.push_back("should end " + text.string());
    return allowEnd;
  }
  void textDidEndEditing(const Notification& note) override { add("end", note); }
  bool textView(NSText&, const std::string& command) override
  {
    calls.push_back("command " + command);
    return handled == command;
  }

  void add(const std::string& what, const Notification& note)
  {
    auto view = std::dynamic_pointer_cast<NSTextView>(std::any_cast<std::shared_ptr<NSObject>>(note.object));
    calls.push_back(what + " " + (view ? view->string() : "?"));
  }

  Calls calls;
  bool allowBegin = true;
  bool allowEnd = true;
  std::string handled;
};

// A text view that takes Escape itself, as the kit's focus-event text view does.
class EscapingTextView : public NSTextView {
public:
  using NSTextView::NSTextView;
  void cancelOperation(const std::any&) override { ++escapes; }
  int escapes = 0;
};

struct TextViewFixture : ::testing::Test {
  void SetUp() override
  {
    NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    textView = make<EscapingTextView>(NSRect{20, 20, 200, 60});
    window->contentView()->addSubview(textView);
    other = make<FocusView>(NSRect{250, 20, 50, 50});
    window->contentView()->addSubview(other);
    recorder = std::make_shared<Recorder>();
    textView->setDelegate(recorder);
  }

  void type(const std::string& text)
  {
    for (char c : text)
      TestEvents::keyDown(*window, 0, {}, false, std::string(1, c));
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<EscapingTextView> textView;
  std::shared_ptr<FocusView> other;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(TextViewFixture, TypingAsksBeforeTheFirstChangeAndLeavingEndsTheEdit)
{
  textView->setString("ab");
  EXPECT_TRUE(recorder->calls.empty()) << "changes made by code tell nobody";
  std::vector<std::string> posted;
  auto& center = NotificationCenter::defaultCenter();
  std::vector<NotificationCenter::Token> tokens;
  for (const auto& name : {NSTextDidBeginEditingNotification, NSTextDidChangeNotification, NSTextDidEndEditingNotification})
    tokens.push_back(center.addObserver(name, textView, [&](const Notification& note) { posted.push_back(note.name); }));

  window->makeFirstResponder(textView);
  EXPECT_TRUE(recorder->calls.empty()) << "becoming first responder begins nothing";
  type("c");
  TestEvents::pressKey(*window, NSKeyCode::deleteKey);
  window->makeFirstResponder(other);
  EXPECT_EQ(recorder->calls, (Calls{"should begin ab", "begin ab", "change abc",
                                    "command deleteBackward:", "change ab", "should end ab", "end ab"}));
  EXPECT_EQ(posted, (Calls{NSTextDidBeginEditingNotification, NSTextDidChangeNotification, NSTextDidChangeNotification,
                           NSTextDidEndEditingNotification}));

  // Focus that comes and goes without a change tells nobody.
  recorder->calls.clear();
  window->makeFirstResponder(textView);
  window->makeFirstResponder(other);
  EXPECT_TRUE(recorder->calls.empty());
  for (auto token : tokens)
    center.removeObserver(token);
}

TEST_F(TextViewFixture, RefusalsDropTheChangeOrKeepFocus)
{
  textView->setString("keep");
  window->makeFirstResponder(textView);
  recorder->allowBegin = false;
  type("x");
  EXPECT_EQ(textView->string(), "keep");
  recorder->allowBegin = true;
  type("x");
  EXPECT_EQ(textView->string(), "keepx");

  recorder->allowEnd = false;
  window->makeFirstResponder(other);
  EXPECT_EQ(window->firstResponder(), textView) << "a refused end keeps the view first responder";
  recorder->allowEnd = true;
  window->makeFirstResponder(other);
  EXPECT_EQ(window->firstResponder(), other);
}

TEST_F(TextViewFixture, UnhandledCommandsInsertTextOrMoveFocus)
{
  textView->setString("");
  window->makeFirstResponder(textView);
  struct Case {
    std::uint16_t key;
    NSEventModifierFlags modifiers;
    std::string command;
  };
  const std::vector<Case> cases = {
      {NSKeyCode::returnKey, {}, "insertNewline:"},
      {NSKeyCode::returnKey, NSEventModifierFlags::control, "insertLineBreak:"},
      {NSKeyCode::tab, {}, "insertTab:"},
  };
  for (const auto& c : cases) {
    recorder->calls.clear();
    recorder->handled = c.command;
    TestEvents::pressKey(*window, c.key, c.modifiers);
    EXPECT_EQ(recorder->calls, (Calls{"command " + c.command})) << "a handled command changes nothing";
  }
  EXPECT_EQ(textView->string(), "");
  recorder->handled.clear();
  for (const auto& c : cases)
    TestEvents::pressKey(*window, c.key, c.modifiers);
  EXPECT_EQ(textView->string(), "\n\n\t");

  // Escape goes to the view's own cancelOperation, which a subclass takes.
  TestEvents::pressKey(*window, NSKeyCode::escape);
  EXPECT_EQ(textView->escapes, 1);
  EXPECT_EQ(textView->string(), "\n\n\t");

  // Shift-Tab moves to the previous key view instead of typing.
  textView->setNextKeyView(other);
  other->setNextKeyView(textView);
  TestEvents::pressKey(*window, NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(window->firstResponder(), other);
  EXPECT_EQ(textView->string(), "\n\n\t");
}

TEST_F(TextViewFixture, ANonEditableViewTakesNoTyping)
{
  textView->setString("fixed");
  textView->setEditable(false);
  window->makeFirstResponder(textView);
  type("x");
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(textView->string(), "fixed");
  EXPECT_TRUE(textView->widget().findChildren<QPlainTextEdit*>().empty()) << "a view that does not edit paints itself";
}

TEST_F(TextViewFixture, ArrowsAndLineEndsMoveByLinesOfTheText)
{
  textView->setString("first line\nab\nthird");
  struct Case {
    std::size_t from;
    std::uint16_t key;
    std::size_t to;
  };
  const std::vector<Case> cases = {
      {14, NSKeyCode::upArrow, 11},   // "t|hird" column 0 -> start of "ab"
      {18, NSKeyCode::upArrow, 13},   // column 4 clamps to the end of "ab"
      {4, NSKeyCode::upArrow, 0},     // first line: to the start
      {4, NSKeyCode::downArrow, 13},  // column 4 clamps to the end of "ab"
      {12, NSKeyCode::downArrow, 15}, // column 1 on the last line
      {15, NSKeyCode::downArrow, 19}, // last line: to the end
      {12, 115 /* home */, 11},
      {12, 119 /* end */, 13},
  };
  window->makeFirstResponder(textView);
  for (const auto& c : cases) {
    textView->setSelectedRange({c.from, 0});
    TestEvents::pressKey(*window, c.key);
    EXPECT_EQ(textView->selectedRange(), NSMakeRange(c.to, 0)) << "from " << c.from << " key " << c.key;
  }
}

TEST_F(TextViewFixture, InsertTextReplacesTheGivenRangeThroughTheDelegate)
{
  textView->setString("hello world");
  textView->insertText("there", NSMakeRange(6, 5));
  EXPECT_EQ(textView->string(), "hello there");
  textView->setSelectedRange({0, 5});
  textView->insertText("bye", NSMakeRange(NSNotFound, 0));
  EXPECT_EQ(textView->string(), "bye there");
  EXPECT_EQ(recorder->calls, (Calls{"should begin hello world", "begin hello world", "change hello there",
                                    "change bye there"}));
  EXPECT_EQ(textView->attributedString().string(), "bye there") << "the storage follows the text";
}

TEST_F(TextViewFixture, AVerticallyResizableViewTakesTheHeightOfItsTextInAScrollView)
{
  auto scrollView = make<NSScrollView>(NSRect{0, 0, 220, 100});
  scrollView->setHasVerticalScroller(true);
  auto notes = make<NSTextView>(NSRect{0, 0, 200, 100});
  notes->setTextContainerInset({4, 6});
  scrollView->setDocumentView(notes);
  window->contentView()->addSubview(scrollView);
  EXPECT_EQ(notes->frame().height(), 100) << "never smaller than its first size";
  EXPECT_FALSE(scrollView->verticalScroller()->isEnabled());
  EXPECT_EQ(notes->textContainer()->containerSize().width, 192) << "the container follows the width, less the insets";

  std::string lines;
  for (int i = 0; i < 20; ++i)
    lines += "line " + std::to_string(i) + "\n";
  notes->setString(lines);
  const CGFloat tall = notes->frame().height();
  EXPECT_GT(tall, 300);
  EXPECT_TRUE(scrollView->verticalScroller()->isEnabled());

  // Typing keeps the insertion point in sight; code that changes the text scrolls nothing.
  EXPECT_EQ(scrollView->documentVisibleRect().minY(), 0);
  window->makeFirstResponder(notes);
  notes->setSelectedRange({lines.size(), 0});
  type("more");
  EXPECT_EQ(scrollView->documentVisibleRect().maxY(), notes->frame().height() - 6) << "the last line, above the inset";
  notes->setSelectedRange({0, 0});
  EXPECT_EQ(scrollView->documentVisibleRect().minY(), 6) << "back to the first line";
  window->makeFirstResponder(other);

  notes->setString("short");
  EXPECT_EQ(notes->frame().height(), 100);
  notes->setVerticallyResizable(false);
  notes->setString(lines);
  EXPECT_EQ(notes->frame().height(), 100);
}

TEST_F(TextViewFixture, TheLiveEditorShowsTheTextWhileEditingAndCopiesMouseSelectionsBack)
{
  textView->setString("one\ntwo");
  window->makeFirstResponder(textView);
  auto editors = textView->widget().findChildren<QPlainTextEdit*>();
  ASSERT_EQ(editors.size(), 1);
  QPlainTextEdit* editor = editors.front();
  EXPECT_EQ(editor->toPlainText(), "one\ntwo");

  type("!");
  EXPECT_EQ(editor->toPlainText(), "one\ntwo!") << "typing reaches the editor through the view";

  QTextCursor cursor = editor->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  editor->setTextCursor(cursor);
  EXPECT_EQ(textView->selectedRange(), NSMakeRange(0, 3));

  window->makeFirstResponder(other);
  EXPECT_TRUE(textView->widget().findChildren<QPlainTextEdit*>().empty());
}

TEST_F(TextViewFixture, AccessibilityIsATextAreaFocusedWhileFirstResponder)
{
  textView->setString("notes");
  EXPECT_EQ(textView->accessibilityRole(), NSAccessibilityTextAreaRole);
  EXPECT_EQ(std::any_cast<std::string>(textView->accessibilityValue()), "notes");
  EXPECT_FALSE(textView->isAccessibilityFocused());
  window->makeFirstResponder(textView);
  EXPECT_TRUE(textView->isAccessibilityFocused());
}

TEST_F(TextViewFixture, APaintedViewShowsItsText)
{
  textView->setEditable(false);
  textView->setString("Painted");
  textView->setTextColor(NSColor::black());
  textView->setBackgroundColor(NSColor::white());
  const auto frame = FrameCapture::of(*textView);
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(frame.savePNG((dir / "text-view-painted.png").c_str()));
  int dark = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (frame.pixel(x, y).red < 0.4)
        ++dark;
  EXPECT_GT(dark, 20) << "the text is drawn";
  EXPECT_EQ(frame.pixel(frame.width() - 3, frame.height() - 3).red, 1) << "the background is white";
}

TEST_F(TextViewFixture, TheLiveEditorShowsTheTextWhereThePaintedViewDrawsIt)
{
  textView->setString("Hello\nWorld");
  textView->setTextColor(NSColor::black());
  textView->setBackgroundColor(NSColor::white());
  // The first and last rows and columns that hold ink.
  auto inkBox = [&](const FrameCapture& frame) {
    int top = frame.height(), bottom = -1, left = frame.width(), right = -1;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x)
        if (frame.pixel(x, y).red < 0.5) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::vector<int>{top, bottom, left, right};
  };
  const auto painted = inkBox(FrameCapture::of(*textView));
  window->makeFirstResponder(textView);
  textView->setSelectedRange({0, 0});
  const auto frame = FrameCapture::of(*textView);
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(frame.savePNG((dir / "text-view-editing.png").c_str()));
  const auto editing = inkBox(frame);
  ASSERT_GE(painted[1], 0);
  ASSERT_GE(editing[1], 0);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(editing[i], painted[i], 3) << "edge " << i << " (the caret may add a column)";
}

} // namespace

}  // namespace text_view_tests
