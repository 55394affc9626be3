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
  lineEdit_ = new QLineEdit(&widget());
  lineEdit_->setFrame(false);
  lineEdit_->setTextMargins(0, 0, 0, 0);
  lineEdit_->setContentsMargins(0, 0, 0, 0);
  lineEdit_->setAutoFillBackground(false);
  lineEdit_->setDragEnabled(false);
  lineEdit_->setContextMenuPolicy(Qt::NoContextMenu);
  lineEdit_->installEventFilter(new LiveInput(*this, lineEdit_));
  lineEdit_->show();
  QObject::connect(lineEdit_, &QLineEdit::selectionChanged, [this] { copySelectionFromLineEdit(); });
  QObject::connect(lineEdit_, &QLineEdit::cursorPositionChanged, [this] { copySelectionFromLineEdit(); });
  setFont(field->font());
  setAlignment(field->alignment());
}

FieldEditor::~FieldEditor()
{
  releaseFocusProxy();
  // Before the view's own parts go, so that no signal of the line edit reaches them.
  // Only our own connections: Qt's accessibility cache forgets the line edit's
  // interface through its destroyed signal, or a later object at the same address is
  // answered with the dead one.
  QObject::disconnect(lineEdit_, &QLineEdit::selectionChanged, nullptr, nullptr);
  QObject::disconnect(lineEdit_, &QLineEdit::cursorPositionChanged, nullptr, nullptr);
  delete lineEdit_;
}

void FieldEditor::setPlaceholder(const std::string& placeholder, std::shared_ptr<NSColor> color)
{
  placeholderColor_ = std::move(color);
  lineEdit_->setPlaceholderText(QString::fromStdString(placeholder));
  applyColors();
}

void FieldEditor::releaseFocusProxy()
{
  if (auto field = field_.lock(); field && field->widget().focusProxy() == lineEdit_)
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
    field->widget().setFocusProxy(lineEdit_);
  lineEdit_->setFocus(Qt::OtherFocusReason);
}

void FieldEditor::setFrame(NSRect frame)
{
  NSText::setFrame(frame.insetBy(-lineEditMargin, 0));
  lineEdit_->setGeometry(widget().rect());
}

void FieldEditor::setFont(std::shared_ptr<NSFont> font)
{
  NSText::setFont(font);
  if (font)
    lineEdit_->setFont(qtFont(*font));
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
  lineEdit_->setAlignment(horizontal | Qt::AlignVCenter);
}

void FieldEditor::viewDidMoveToWindow() { applyColors(); }

// The line edit's palette holds resolved colours: a change of look resolves them again.
void FieldEditor::viewDidChangeEffectiveAppearance() { applyColors(); }

// Colours resolve in the appearance of the window the editor shows in.
void FieldEditor::applyColors()
{
  AppearanceScope scope(effectiveAppearance());
  QPalette palette = lineEdit_->palette();
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::Text, qtColor((textColor() ? textColor() : NSColor::labelColor())->cgColor()));
  palette.setColor(QPalette::PlaceholderText,
                   qtColor((placeholderColor_ ? placeholderColor_ : ControlLook::secondaryText())->cgColor()));
  palette.setColor(QPalette::Highlight, qtColor(NSColor::controlAccentColor()->withAlphaComponent(0.35)->cgColor()));
  palette.setColor(QPalette::HighlightedText, qtColor(NSColor::labelColor()->cgColor()));
  lineEdit_->setPalette(palette);
}

void FieldEditor::textDidChangeVisibly()
{
  syncing_ = true;
  const std::string text = string();
  const QString shown = QString::fromStdString(text);
  if (lineEdit_->text() != shown)
    lineEdit_->setText(shown);
  const NSRange selection = selectedRange();
  const int start = int(utf16Offset(text, selection.location));
  const int end = int(utf16Offset(text, selection.upperBound()));
  if (end > start)
    lineEdit_->setSelection(start, end - start);
  else
    lineEdit_->setCursorPosition(start);
  syncing_ = false;
}

void FieldEditor::copySelectionFromLineEdit()
{
  if (syncing_)
    return;
  const std::string text = string();
  if (lineEdit_->text() != QString::fromStdString(text))
    return;
  std::size_t start = 0;
  std::size_t length = 0;
  if (lineEdit_->hasSelectedText()) {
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
