#include "platform/appkit/controls/NSTextView.h"

#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/graphics/detail/QtFont.h"
#include "platform/appkit/text/NSLayoutManager.h"
#include "platform/appkit/text/NSTextContainer.h"
#include "platform/appkit/text/NSTextStorage.h"
#include "platform/appkit/text/detail/Utf8Ranges.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/MainThread.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace detail;

// The native editor shown while the view edits: a frameless, transparent
// QPlainTextEdit over the container that shows the text model of NSText. Keys and
// wheel steps that reach it go through the window's event path (and so the view's
// keyDown, which the kit overrides) instead of being applied by Qt; input method text
// is inserted as typing; selections made with the mouse are copied back.
class NSTextView::LiveEditor : public QObject {
public:
  explicit LiveEditor(NSTextView& view) : view_(view), edit_(new QPlainTextEdit(&view.widget()))
  {
    edit_->setFrameShape(QFrame::NoFrame);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setContextMenuPolicy(Qt::NoContextMenu);
    edit_->setAcceptDrops(false);
    edit_->document()->setDocumentMargin(0);
    edit_->viewport()->setAutoFillBackground(false);
    edit_->installEventFilter(this);
    edit_->viewport()->installEventFilter(this);
    QObject::connect(edit_, &QPlainTextEdit::selectionChanged, this, [this] { copySelection(); });
    QObject::connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, [this] { copySelection(); });
    restyle();
    place();
    show();
    edit_->show();
    edit_->setFocus(Qt::OtherFocusReason);
    view.widget().setFocusProxy(edit_);
  }

  ~LiveEditor() override
  {
    if (view_.widget().focusProxy() == edit_)
      view_.widget().setFocusProxy(nullptr);
    QObject::disconnect(edit_, nullptr, this, nullptr);
    delete edit_;
  }

  void place()
  {
    const NSRect rect = view_.containerRect();
    const CGFloat padding = view_.textContainer()->lineFragmentPadding();
    edit_->setGeometry(QRect(int(std::lround(rect.minX() + padding)), int(std::lround(rect.minY())),
                             int(std::lround(std::max(0.0, rect.width() - 2 * padding))),
                             int(std::lround(std::max(rect.height(), view_.bounds().height() - rect.minY())))));
  }

  // Font and colours, in the appearance of the view's window.
  void restyle()
  {
    AppearanceScope scope(view_.effectiveAppearance());
    auto font = view_.font() ? view_.font() : NSFont::systemFont(NSFont::systemFontSize());
    edit_->setFont(qtFont(*font));
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text,
                     qtColor((view_.textColor() ? view_.textColor() : NSColor::labelColor())->cgColor()));
    palette.setColor(QPalette::Highlight, qtColor(NSColor::controlAccentColor()->withAlphaComponent(0.35)->cgColor()));
    palette.setColor(QPalette::HighlightedText, qtColor(NSColor::labelColor()->cgColor()));
    edit_->setPalette(palette);
    edit_->setReadOnly(!view_.isEditable());
  }

  void show()
  {
    syncing_ = true;
    const std::string text = view_.string();
    const QString shown = QString::fromStdString(text);
    if (edit_->toPlainText() != shown)
      edit_->setPlainText(shown);
    const NSRange selection = view_.selectedRange();
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(int(utf16Offset(text, selection.location)));
    cursor.setPosition(int(utf16Offset(text, selection.upperBound())), QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
    syncing_ = false;
  }

  // The UTF-8 offset of the character nearest a point of the view.
  std::size_t offsetAt(NSPoint point) const
  {
    const QPoint at = edit_->mapFrom(&view_.widget(), QPoint(int(std::lround(point.x)), int(std::lround(point.y))));
    const int position = edit_->cursorForPosition(at).position();
    return utf8Offset(view_.string(), std::size_t(std::max(0, position)));
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
      if (event->type() == QEvent::ShortcutOverride)
        return false;
      auto window = view_.window();
      if (window)
        if (auto translated = EventTranslation::keyEvent(*static_cast<QKeyEvent*>(event), window))
          dispatchEvent(*window, *translated);
      return true;
    }
    case QEvent::InputMethod: {
      const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
      if (!committed.isEmpty())
        view_.insertText(committed.toStdString());
      return true;
    }
    case QEvent::Wheel: {
      // The text scrolls in the enclosing scroll view, never inside the editor.
      if (auto window = view_.window())
        dispatchEvent(*window, EventTranslation::scrollEvent(*static_cast<QWheelEvent*>(event), *edit_->viewport(),
                                                             window));
      return true;
    }
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
    }
  }

private:
  void copySelection()
  {
    if (syncing_)
      return;
    const std::string text = view_.string();
    if (edit_->toPlainText() != QString::fromStdString(text))
      return;
    const QTextCursor cursor = edit_->textCursor();
    const std::size_t start = utf8Offset(text, std::size_t(cursor.selectionStart()));
    const std::size_t end = utf8Offset(text, std::size_t(cursor.selectionEnd()));
    syncing_ = true;
    view_.setSelectedRange({start, end - start});
    syncing_ = false;
  }

  NSTextView& view_;
  QPlainTextEdit* edit_; // a child of the view's widget
  bool syncing_ = false;
};

NSTextView::NSTextView(NSRect frame) : NSTextView(frame, std::make_shared<NSTextContainer>()) {}

NSTextView::NSTextView(NSRect frame, std::shared_ptr<NSTextContainer> container)
    : NSText(frame), storage_(std::make_unique<NSTextStorage>()), layoutManager_(std::make_shared<NSLayoutManager>()),
      container_(std::move(container)), minSize_(frame.size)
{
  container_->setWidthTracksTextView(true);
  storage_->addLayoutManager(layoutManager_);
  layoutManager_->addTextContainer(container_);
  trackWidth();
  rebuildStorage();
}

NSTextView::NSTextView(const NSCoder&) : NSTextView(NSZeroRect) {}

NSTextView::~NSTextView() = default;

NSAttributedString NSTextView::attributedString() const { return *storage_; }

// Text and look

void NSTextView::rebuildStorage()
{
  NSAttributedString::Attributes attributes;
  attributes[NSAttributedString::Key::font] = font() ? font() : NSFont::systemFont(NSFont::systemFontSize());
  attributes[NSAttributedString::Key::foregroundColor] = textColor() ? textColor() : NSColor::labelColor();
  if (alignment() != NSTextAlignment::natural) {
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setAlignment(alignment());
    attributes[NSAttributedString::Key::paragraphStyle] = std::shared_ptr<NSParagraphStyle>(style);
  }
  storage_->replaceCharacters({0, storage_->length()}, NSAttributedString(string(), attributes));
  storage_->setAttributes(attributes, {0, storage_->length()});
}

void NSTextView::textDidChangeVisibly()
{
  if (storage_ && storage_->string() != string())
    rebuildStorage();
  if (live_)
    live_->show();
  if (verticallyResizable_)
    sizeToFit();
  // While editing, the enclosing scroll view keeps the insertion point in sight.
  if (live_)
    scrollToVisible(insertionLineRect());
  setNeedsDisplay(true);
}

NSRect NSTextView::insertionLineRect() const
{
  const std::string text = string();
  const std::size_t glyphs = layoutManager_->numberOfGlyphs();
  const std::size_t at = selectedRange().location;
  NSRect line;
  if (at < glyphs) {
    line = layoutManager_->lineFragmentRect(at);
  } else if (glyphs > 0) {
    line = layoutManager_->lineFragmentRect(glyphs - 1);
    if (text.back() == '\n') // the empty line after a final line feed
      line = line.offsetBy(0, line.height());
  } else {
    auto shown = font() ? font() : NSFont::systemFont(NSFont::systemFontSize());
    line = {0, 0, container_->containerSize().width, layoutManager_->defaultLineHeight(*shown)};
  }
  const NSRect container = containerRect();
  return {container.minX(), container.minY() + line.minY(), container.width(), line.height()};
}

void NSTextView::setFont(std::shared_ptr<NSFont> font)
{
  NSText::setFont(std::move(font));
  rebuildStorage();
  if (live_)
    live_->restyle();
  if (verticallyResizable_)
    sizeToFit();
  setNeedsDisplay(true);
}

void NSTextView::setTextColor(std::shared_ptr<NSColor> color)
{
  NSText::setTextColor(std::move(color));
  rebuildStorage();
  if (live_)
    live_->restyle();
  setNeedsDisplay(true);
}

void NSTextView::setAlignment(NSTextAlignment alignment)
{
  NSText::setAlignment(alignment);
  rebuildStorage();
  setNeedsDisplay(true);
}

void NSTextView::setDrawsBackground(bool draws)
{
  drawsBackground_ = draws;
  setNeedsDisplay(true);
}

std::shared_ptr<NSColor> NSTextView::backgroundColor() const
{
  return backgroundColor_ ? backgroundColor_ : NSColor::controlBackgroundColor();
}

void NSTextView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  setNeedsDisplay(true);
}

// Geometry

NSRect NSTextView::containerRect() const
{
  const NSRect all = bounds();
  const NSSize size = container_->containerSize();
  const CGFloat width = std::min(size.width, std::max(0.0, all.width() - 2 * inset_.width));
  const CGFloat height = std::min(size.height, std::max(0.0, all.height() - 2 * inset_.height));
  return {all.minX() + inset_.width, all.minY() + inset_.height, width, height};
}

void NSTextView::setTextContainerInset(NSSize inset)
{
  inset_ = inset;
  trackWidth();
  if (verticallyResizable_)
    sizeToFit();
  if (live_)
    live_->place();
  setNeedsDisplay(true);
}

void NSTextView::trackWidth()
{
  if (!container_->widthTracksTextView())
    return;
  const CGFloat width = std::max(0.0, frame().width() - 2 * inset_.width);
  if (container_->containerSize().width != width)
    container_->setContainerSize({width, container_->containerSize().height});
}

void NSTextView::setVerticallyResizable(bool resizable)
{
  verticallyResizable_ = resizable;
  if (resizable)
    sizeToFit();
}

void NSTextView::sizeToFit()
{
  if (sizing_ || !verticallyResizable_)
    return;
  sizing_ = true;
  const CGFloat used = layoutManager_->usedRect(*container_).height();
  const CGFloat height = std::clamp(std::ceil(used) + 2 * inset_.height, minSize_.height,
                                    std::max(minSize_.height, maxSize_.height));
  if (height != frame().height())
    setFrameSize({frame().width(), height});
  sizing_ = false;
}

void NSTextView::setFrame(NSRect frame)
{
  const bool widthChanged = frame.width() != this->frame().width();
  NSText::setFrame(frame);
  if (widthChanged) {
    trackWidth();
    if (verticallyResizable_)
      sizeToFit();
  }
  if (live_)
    live_->place();
}

// Editing

void NSTextView::insertText(const std::string& text, NSRange replacementRange)
{
  if (replacementRange.location != NSNotFound)
    setSelectedRange(replacementRange);
  NSText::insertText(text);
}

void NSTextView::insertText(const std::string& text) { NSText::insertText(text); }

bool NSTextView::performTextCommand(const std::string& selector)
{
  const std::any sender;
  if (selector == "insertNewline:" || selector == "insertLineBreak:")
    insertNewline(sender);
  else if (selector == "insertTab:")
    insertTab(sender);
  else if (selector == "insertBacktab:")
    insertBacktab(sender);
  else if (selector == "cancelOperation:")
    cancelOperation(sender);
  else if (selector == "moveUp:")
    moveLine(false);
  else if (selector == "moveDown:")
    moveLine(true);
  else
    return false;
  return true;
}

void NSTextView::insertNewline(const std::any&)
{
  if (isEditable())
    insertText("\n");
}

void NSTextView::insertTab(const std::any&)
{
  if (isEditable())
    insertText("\t");
}

void NSTextView::insertBacktab(const std::any&)
{
  if (auto window = this->window())
    window->selectKeyViewPrecedingView(std::static_pointer_cast<NSView>(shared_from_this()));
}

void NSTextView::moveToBeginningOfLine(const std::any&)
{
  const std::string text = string();
  const std::size_t at = std::min(selectedRange().location, text.size());
  const std::size_t start = at == 0 ? 0 : text.rfind('\n', at - 1);
  setSelectedRange({start == std::string::npos || at == 0 ? 0 : start + 1, 0});
}

void NSTextView::moveToEndOfLine(const std::any&)
{
  const std::string text = string();
  const std::size_t end = text.find('\n', selectedRange().upperBound());
  setSelectedRange({end == std::string::npos ? text.size() : end, 0});
}

void NSTextView::moveLine(bool down)
{
  const std::string text = string();
  const std::size_t at = down ? selectedRange().upperBound() : selectedRange().location;
  auto lineStart = [&](std::size_t offset) {
    if (offset == 0)
      return std::size_t{0};
    const std::size_t newline = text.rfind('\n', offset - 1);
    return newline == std::string::npos ? 0 : newline + 1;
  };
  const std::size_t start = lineStart(at);
  const std::size_t column = at - start;
  if (down) {
    const std::size_t newline = text.find('\n', at);
    if (newline == std::string::npos) {
      setSelectedRange({text.size(), 0});
      return;
    }
    const std::size_t next = newline + 1;
    const std::size_t nextEnd = std::min(text.find('\n', next), text.size());
    setSelectedRange({std::min(next + column, nextEnd), 0});
  } else {
    if (start == 0) {
      setSelectedRange({0, 0});
      return;
    }
    const std::size_t previous = lineStart(start - 1);
    setSelectedRange({std::min(previous + column, start - 1), 0});
  }
}

bool NSTextView::becomeFirstResponder()
{
  NSText::becomeFirstResponder();
  resetEditingSession();
  if (isEditable())
    startLiveEditor();
  setNeedsDisplay(true);
  return true;
}

bool NSTextView::resignFirstResponder()
{
  if (didBeginEditing()) {
    auto delegate = this->delegate();
    if (delegate && !delegate->textShouldEndEditing(*this))
      return false;
    resetEditingSession();
    tellEditing(NSTextDidEndEditingNotification,
                [](NSTextDelegate& to, const Notification& note) { to.textDidEndEditing(note); },
                long(NSTextMovement::other));
  }
  stopLiveEditor();
  setNeedsDisplay(true);
  return NSText::resignFirstResponder();
}

void NSTextView::startLiveEditor()
{
  if (!live_)
    live_ = std::make_unique<LiveEditor>(*this);
}

void NSTextView::stopLiveEditor() { live_.reset(); }

void NSTextView::viewDidMoveToWindow()
{
  NSText::viewDidMoveToWindow();
  if (live_ && !window())
    stopLiveEditor();
  else if (live_)
    live_->restyle();
}

void NSTextView::mouseDown(const NSEvent& event)
{
  if (!isSelectable())
    return;
  // The window has made the view first responder by now; the editor places the caret.
  if (live_)
    setSelectedRange({live_->offsetAt(convertFrom(event.locationInWindow(), nullptr)), 0});
}

// Drawing

void NSTextView::draw(NSRect)
{
  if (drawsBackground_) {
    backgroundColor()->setFill();
    NSBezierPath::bezierPathWithRect(bounds()).fill();
  }
  if (live_) // the editor shows the text
    return;
  const NSRect rect = containerRect();
  const CGFloat padding = container_->lineFragmentPadding();
  storage_->draw(NSRect(rect.minX() + padding, rect.minY(), std::max(0.0, rect.width() - 2 * padding),
                        std::max(rect.height(), bounds().height() - rect.minY())),
                 NSStringDrawingUsesLineFragmentOrigin);
}

// Accessibility

NSAccessibilityRole NSTextView::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityTextAreaRole;
}

std::any NSTextView::accessibilityValue() const
{
  if (explicitAccessibilityValue().has_value())
    return explicitAccessibilityValue();
  return string();
}
