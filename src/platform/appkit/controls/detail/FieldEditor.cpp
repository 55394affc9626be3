#include "platform/appkit/controls/detail/FieldEditor.h"

#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/graphics/detail/QtFont.h"
#include "platform/appkit/text/detail/Utf8Ranges.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/appkit/views/detail/ViewWidget.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace detail {

namespace {

// The line edit draws its text this far in from its edge; the editor reaches as far
// out, so the text stays where the cell drew it.
constexpr CGFloat lineEditMargin = 2;

class LiveInput : public QObject {
public:
  LiveInput(FieldEditor& editor, QObject* parent) : QObject(parent), editor_(editor) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto window = editor_.window();
      if (!window)
        return true;
      if (auto translated = EventTranslation::keyEvent(*static_cast<QKeyEvent*>(event), window))
        dispatchEvent(*window, *translated);
      return true;
    }
    case QEvent::InputMethod: {
      const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
      if (!committed.isEmpty())
        editor_.insertText(committed.toStdString());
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
  FieldEditor& editor_;
};

} // namespace

FieldEditor::FieldEditor(const std::shared_ptr<NSTextField>& field) : field_(field)
{
  if (field->cell() && field->cell()->wraps()) {
    // Lines broken at the field's width, as the cell breaks them; never scrolled.
    textEdit_ = new QPlainTextEdit(&widget());
    textEdit_->setFrameShape(QFrame::NoFrame);
    textEdit_->setContentsMargins(0, 0, 0, 0);
    textEdit_->viewport()->setContentsMargins(0, 0, 0, 0);
    textEdit_->document()->setDocumentMargin(0);
    textEdit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textEdit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEdit_->viewport()->setAutoFillBackground(false);
    textEdit_->setAcceptDrops(false);
    wire(*textEdit_);
  } else {
    lineEdit_ = new QLineEdit(&widget());
    lineEdit_->setFrame(false);
    lineEdit_->setTextMargins(0, 0, 0, 0);
    lineEdit_->setContentsMargins(0, 0, 0, 0);
    lineEdit_->setDragEnabled(false);
    wire(*lineEdit_);
  }
  setFont(field->font());
  setAlignment(field->alignment());
}

QWidget& FieldEditor::edit() const
{
  if (textEdit_)
    return *textEdit_;
  return *lineEdit_;
}

QString FieldEditor::shownText() const { return textEdit_ ? textEdit_->toPlainText() : lineEdit_->text(); }

void FieldEditor::selectInEdit(int start, int end)
{
  if (lineEdit_) {
    if (end > start)
      lineEdit_->setSelection(start, end - start);
    else
      lineEdit_->setCursorPosition(start);
    return;
  }
  QTextCursor cursor(textEdit_->document());
  cursor.setPosition(start);
  if (end > start)
    cursor.setPosition(end, QTextCursor::KeepAnchor);
  textEdit_->setTextCursor(cursor);
  // The whole text shows from its first line, as the cell drew it.
  textEdit_->verticalScrollBar()->setValue(0);
}

FieldEditor::~FieldEditor()
{
  releaseFocusProxy();
  // Before the view's own parts go, so that no signal of the line edit reaches them.
  // Only our own connections: Qt's accessibility cache forgets the line edit's
  // interface through its destroyed signal, or a later object at the same address is
  // answered with the dead one.
  if (textEdit_)
    unwire(textEdit_);
  else
    unwire(lineEdit_);
}

// Either edit: transparent, no menu of its own, its live input through the window's
// event path and its selection copied back.
template <class Edit> void FieldEditor::wire(Edit& edit)
{
  edit.setAutoFillBackground(false);
  edit.setContextMenuPolicy(Qt::NoContextMenu);
  edit.installEventFilter(new LiveInput(*this, &edit));
  edit.show();
  QObject::connect(&edit, &Edit::selectionChanged, [this] { copySelectionFromLineEdit(); });
  QObject::connect(&edit, &Edit::cursorPositionChanged, [this] { copySelectionFromLineEdit(); });
}

template <class Edit> void FieldEditor::unwire(Edit* edit)
{
  QObject::disconnect(edit, &Edit::selectionChanged, nullptr, nullptr);
  QObject::disconnect(edit, &Edit::cursorPositionChanged, nullptr, nullptr);
  delete edit;
}

void FieldEditor::setPlaceholder(const std::string& placeholder, std::shared_ptr<NSColor> color)
{
  placeholderColor_ = std::move(color);
  if (textEdit_)
    textEdit_->setPlaceholderText(QString::fromStdString(placeholder));
  else
    lineEdit_->setPlaceholderText(QString::fromStdString(placeholder));
  applyColors();
}

void FieldEditor::releaseFocusProxy()
{
  if (auto field = field_.lock(); field && field->widget().focusProxy() == &edit())
    field->widget().setFocusProxy(nullptr);
}

// Leaving the field ends the line edit's part in its focus.
void FieldEditor::viewWillMove(NSWindow* toWindow)
{
  if (!toWindow)
    releaseFocusProxy();
  NSText::viewWillMove(toWindow);
}

void FieldEditor::takeLiveFocus()
{
  // The window gives focus to the field's widget; the line edit takes it from there.
  if (auto field = field_.lock())
    field->widget().setFocusProxy(&edit());
  edit().setFocus(Qt::OtherFocusReason);
}

void FieldEditor::setFrame(NSRect frame)
{
  if (textEdit_) {
    // The plain text edit draws its lines from its very edge, as the cell does.
    NSText::setFrame(frame);
    textEdit_->setGeometry(widget().rect());
    return;
  }
  NSText::setFrame(frame.insetBy(-lineEditMargin, 0));
  lineEdit_->setGeometry(widget().rect());
}

void FieldEditor::setFont(std::shared_ptr<NSFont> font)
{
  NSText::setFont(font);
  if (font)
    edit().setFont(qtFont(*font));
}

void FieldEditor::setTextColor(std::shared_ptr<NSColor> color)
{
  NSText::setTextColor(color);
  applyColors();
}

void FieldEditor::setAlignment(NSTextAlignment alignment)
{
  NSText::setAlignment(alignment);
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (alignment == NSTextAlignment::center)
    horizontal = Qt::AlignHCenter;
  else if (alignment == NSTextAlignment::right)
    horizontal = Qt::AlignRight;
  else if (alignment == NSTextAlignment::natural &&
           userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft)
    horizontal = Qt::AlignRight;
  if (textEdit_) {
    QTextOption option = textEdit_->document()->defaultTextOption();
    option.setAlignment(horizontal);
    textEdit_->document()->setDefaultTextOption(option);
    return;
  }
  lineEdit_->setAlignment(horizontal | Qt::AlignVCenter);
}

void FieldEditor::viewDidMoveToWindow() { applyColors(); }

// The line edit's palette holds resolved colours: a change of look resolves them again.
void FieldEditor::viewDidChangeEffectiveAppearance() { applyColors(); }

// Colours resolve in the appearance of the window the editor shows in.
void FieldEditor::applyColors()
{
  AppearanceScope scope(effectiveAppearance());
  QPalette palette = edit().palette();
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::Text, qtColor((textColor() ? textColor() : NSColor::labelColor())->cgColor()));
  palette.setColor(QPalette::PlaceholderText,
                   qtColor((placeholderColor_ ? placeholderColor_ : ControlLook::secondaryText())->cgColor()));
  palette.setColor(QPalette::Highlight, qtColor(NSColor::controlAccentColor()->withAlphaComponent(0.35)->cgColor()));
  palette.setColor(QPalette::HighlightedText, qtColor(NSColor::labelColor()->cgColor()));
  edit().setPalette(palette);
  if (textEdit_)
    textEdit_->viewport()->setPalette(palette);
}

void FieldEditor::textDidChangeVisibly()
{
  syncing_ = true;
  const std::string text = string();
  const QString shown = QString::fromStdString(text);
  if (shownText() != shown) {
    if (textEdit_)
      textEdit_->setPlainText(shown);
    else
      lineEdit_->setText(shown);
  }
  const NSRange selection = selectedRange();
  const int start = int(utf16Offset(text, selection.location));
  const int end = int(utf16Offset(text, selection.upperBound()));
  selectInEdit(start, end);
  syncing_ = false;
}

void FieldEditor::copySelectionFromLineEdit()
{
  if (syncing_)
    return;
  const std::string text = string();
  if (shownText() != QString::fromStdString(text))
    return;
  std::size_t start = 0;
  std::size_t length = 0;
  if (textEdit_) {
    const QTextCursor cursor = textEdit_->textCursor();
    start = utf8Offset(text, std::size_t(cursor.selectionStart()));
    length = utf8Offset(text, std::size_t(cursor.selectionEnd())) - start;
  } else if (lineEdit_->hasSelectedText()) {
    start = utf8Offset(text, std::size_t(lineEdit_->selectionStart()));
    length = utf8Offset(text, std::size_t(lineEdit_->selectionEnd())) - start;
  } else {
    start = utf8Offset(text, std::size_t(lineEdit_->cursorPosition()));
  }
  syncing_ = true;
  setSelectedRange({start, length});
  syncing_ = false;
}

std::size_t FieldEditor::offsetAt(const NSEvent& event) const
{
  const NSPoint local = convertFrom(event.locationInWindow(), nullptr);
  const int x = int(std::lround(local.x));
  if (textEdit_) {
    const int y = int(std::lround(isFlipped() ? local.y : bounds().height() - local.y));
    const int index = textEdit_->cursorForPosition(QPoint(x, y)).position();
    return utf8Offset(string(), std::size_t(std::max(0, index)));
  }
  const int index = lineEdit_->cursorPositionAt(QPoint(x, lineEdit_->height() / 2));
  return utf8Offset(string(), std::size_t(std::max(0, index)));
}

void FieldEditor::mouseDown(const NSEvent& event)
{
  anchor_ = event.clickCount() >= 2 ? 0 : offsetAt(event);
  if (event.clickCount() >= 2)
    selectAll({});
  else
    setSelectedRange({anchor_, 0});
}

void FieldEditor::mouseDragged(const NSEvent& event)
{
  const std::size_t at = offsetAt(event);
  setSelectedRange({std::min(anchor_, at), std::max(anchor_, at) - std::min(anchor_, at)});
}

void FieldEditor::unhandledCommand(const std::string& selector)
{
  if (auto field = field_.lock())
    field->editorCommand(selector);
}

} // namespace detail
