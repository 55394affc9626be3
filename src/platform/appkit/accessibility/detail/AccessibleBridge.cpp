#include "platform/appkit/accessibility/detail/AccessibleBridge.h"

#include "platform/appkit/accessibility/NSAccessibilityElement.h"
#include "platform/appkit/accessibility/NSAccessibilityProtocol.h"
#include "platform/appkit/accessibility/detail/AccessibleEventFilter.h"
#include "platform/appkit/accessibility/detail/AccessibleText.h"
#include "platform/appkit/accessibility/detail/AtspiAdaptorExtension.h"
#include "platform/appkit/accessibility/detail/AtspiSignals.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/MainScheduler.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace detail {

namespace {

QRect onScreen(const NSRect& frame)
{
  return Geometry::pixelRect(Geometry::qtScreenRect(frame, NSPlatformSettings::shared().primaryScreenHeight()));
}

QString qt(const std::optional<std::string>& text) { return text ? QString::fromStdString(*text) : QString(); }

std::optional<double> number(const std::any& value)
{
  if (auto v = std::any_cast<long>(&value))
    return double(*v);
  if (auto v = std::any_cast<int>(&value))
    return double(*v);
  if (auto v = std::any_cast<double>(&value))
    return *v;
  if (auto v = std::any_cast<bool>(&value))
    return *v ? 1.0 : 0.0;
  return std::nullopt;
}

QString valueText(const std::any& value)
{
  if (auto text = std::any_cast<std::string>(&value))
    return QString::fromStdString(*text);
  if (auto text = std::any_cast<const char*>(&value))
    return QString::fromUtf8(*text);
  if (auto n = number(value))
    return std::floor(*n) == *n ? QString::number(qlonglong(*n)) : QString::number(*n);
  return {};
}

// "heading level 2", which the screens set as the role itself.
std::optional<int> headingLevel(const std::string& role)
{
  static const std::string prefix = "heading level ";
  if (role.rfind(prefix, 0) != 0 || role.size() == prefix.size())
    return std::nullopt;
  const std::string digits = role.substr(prefix.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits.size() > 2)
    return std::nullopt;
  return std::stoi(digits);
}

// A window that holds the application until it is answered: the window of a modal
// session, or one placed at the level of modal panels (raised before its session runs).
bool isModalWindow(const NSAccessibilityProtocol& element)
{
  auto window = dynamic_cast<const NSWindow*>(&element);
  return window && (window->level() >= NSWindowLevel::modalPanel || NSModalSession::modalWindow().get() == window);
}

std::shared_ptr<NSObject> shared(NSObject* object) { return object ? object->shared_from_this() : nullptr; }

QAccessibleInterface* partInterface(NSAccessibilityElement& element);

// The line edit a text field edits in while it has keyboard focus: it stands in the
// field's place, so that focus lands on an object with the field's role and name.
QLineEdit* liveEditorOf(NSView& view)
{
  if (AccessibleBridge::role(view) != QAccessible::EditableText)
    return nullptr;
  auto* editor = view.widget().findChild<QLineEdit*>();
  return editor && editor->isVisibleTo(&view.widget()) ? editor : nullptr;
}

QAccessibleInterface* interfaceOf(NSObject* element)
{
  if (auto view = dynamic_cast<NSView*>(element)) {
    if (auto* editor = liveEditorOf(*view))
      return QAccessible::queryAccessibleInterface(editor);
    return QAccessible::queryAccessibleInterface(&view->widget());
  }
  if (auto window = dynamic_cast<NSWindow*>(element))
    return QAccessible::queryAccessibleInterface(&window->host());
  if (auto part = dynamic_cast<NSAccessibilityElement*>(element))
    return partInterface(*part);
  return nullptr;
}

// The window an element belongs to: its own, or its nearest ancestor's.
NSWindow* windowOf(NSObject* element)
{
  for (int depth = 0; element && depth < 64; ++depth) {
    if (auto window = dynamic_cast<NSWindow*>(element))
      return window;
    if (auto view = dynamic_cast<NSView*>(element))
      return view->window().get();
    auto properties = asAccessibilityElement(element);
    element = properties ? properties->accessibilityParent().get() : nullptr;
  }
  return nullptr;
}

// A window in a tab group shows only while its tab is chosen: the others' views are not
// on the screen, whatever their own state, and what lies at their places is the chosen tab's.
bool shownOnScreen(const NSWindow& window) { return window.isVisible() && window.isSelectedTab(); }

bool isPressable(QAccessible::Role role)
{
  switch (role) {
  case QAccessible::Button:
  case QAccessible::CheckBox:
  case QAccessible::RadioButton:
  case QAccessible::ButtonMenu:
  case QAccessible::ComboBox:
  case QAccessible::Link:
  case QAccessible::PageTab:
    return true;
  default:
    return false;
  }
}

bool hasValue(QAccessible::Role role)
{
  return role == QAccessible::Slider || role == QAccessible::ProgressBar || role == QAccessible::SpinBox ||
         role == QAccessible::ScrollBar;
}

bool hasText(QAccessible::Role role)
{
  return role == QAccessible::EditableText || role == QAccessible::StaticText || role == QAccessible::Heading ||
         role == QAccessible::ComboBox;
}

bool isRow(QAccessible::Role role) { return role == QAccessible::Row || role == QAccessible::TreeItem; }

bool isTable(QAccessible::Role role)
{
  return role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List;
}

bool takesKeyboardFocus(const NSAccessibilityProtocol& element)
{
  auto view = dynamic_cast<const NSView*>(&element);
  return view && view->acceptsFirstResponder();
}

// What the pointer would show over the element: its help, else its view's tool tip.
QString hoverText(const NSAccessibilityProtocol& element)
{
  if (auto help = qt(element.accessibilityHelp()); !help.isEmpty())
    return help;
  auto view = dynamic_cast<const NSView*>(&element);
  return view ? qt(view->toolTip()) : QString();
}

// The name readers say. An empty label names nothing, as a missing one: the element is
// then named as readers would name it themselves, so that no Tab stop goes nameless.
QString nameOf(const NSAccessibilityProtocol& element, QAccessible::Role role)
{
  if (auto label = qt(element.accessibilityLabel()); !label.isEmpty())
    return label;
  if (auto title = qt(element.accessibilityTitle()); !title.isEmpty())
    return title;
  const bool focusable = takesKeyboardFocus(element);
  // Text shown as itself (a label, a heading, a label that takes the keyboard with no
  // role of its own) is its own name; a field's text is its content, never its name.
  if (role == QAccessible::StaticText || role == QAccessible::Heading || (role == QAccessible::Client && focusable))
    if (auto shown = valueText(element.accessibilityValue()); !shown.isEmpty())
      return shown;
  if (!focusable && role != QAccessible::EditableText)
    return {};
  // Last, what the pointer would show, and for a field what it shows while empty.
  if (auto hover = hoverText(element); !hover.isEmpty())
    return hover;
  return role == QAccessible::EditableText ? qt(element.accessibilityPlaceholderValue()) : QString();
}

QString elementText(const NSAccessibilityProtocol& element, QAccessible::Text kind, QAccessible::Role role)
{
  switch (kind) {
  case QAccessible::Name:
    return nameOf(element, role);
  case QAccessible::Description: {
    // A text that already names the element is not said twice. Levels (headings,
    // outline rows) and placeholders reach readers as attributes (AtspiAdaptorExtension).
    if (auto hover = hoverText(element); !hover.isEmpty() && hover != nameOf(element, role))
      return hover;
    return {};
  }
  case QAccessible::Help:
    return qt(element.accessibilityHelp());
  case QAccessible::Value:
    return valueText(element.accessibilityValue());
  default:
    return {};
  }
}

bool isSelectedRow(const NSAccessibilityProtocol& row)
{
  auto parent = row.accessibilityParent();
  auto table = asAccessibilityElement(parent.get());
  if (!table)
    return false;
  const auto selected = table->accessibilitySelectedRows();
  return std::any_of(selected.begin(), selected.end(),
                     [&](const auto& each) { return asAccessibilityElement(each.get()) == &row; });
}

void addRoleStates(const NSAccessibilityProtocol& element, QAccessible::Role role, QAccessible::State& state)
{
  const auto value = number(element.accessibilityValue());
  switch (role) {
  case QAccessible::CheckBox:
  case QAccessible::RadioButton:
    state.checkable = true;
    state.checked = value == 1.0;
    state.checkStateMixed = value == -1.0;
    break;
  case QAccessible::PageTab:
    state.selectable = true;
    state.selected = value == 1.0;
    break;
  case QAccessible::EditableText:
    state.editable = true;
    state.multiLine = element.accessibilityRole() == NSAccessibilityTextAreaRole;
    break;
  case QAccessible::StaticText:
    state.readOnly = true;
    break;
  case QAccessible::Row:
  case QAccessible::TreeItem: {
    state.selectable = true;
    state.selected = isSelectedRow(element);
    // The selected row of the focused table is where the keyboard is.
    auto table = asAccessibilityElement(element.accessibilityParent().get());
    state.focused = state.selected && table && table->isAccessibilityFocused();
    break;
  }
  default:
    break;
  }
  if (element.isAccessibilityExpandable()) {
    state.expandable = true;
    state.expanded = element.isAccessibilityExpanded();
  }
}

// The bridge's own interfaces alive now. Qt's tree also holds other libraries' (the web
// engine's, built without type information): those are never cast or asked more than
// Qt asks them.
std::set<const QAccessibleInterface*>& ownInterfaces()
{
  static std::set<const QAccessibleInterface*> own;
  return own;
}

// Counts an interface of the bridge as its own for its lifetime.
class Own {
public:
  explicit Own(const QAccessibleInterface* interface) : interface_(interface) { ownInterfaces().insert(interface); }
  ~Own() { ownInterfaces().erase(interface_); }
  Own(const Own&) = delete;
  Own& operator=(const Own&) = delete;

private:
  const QAccessibleInterface* interface_;
};

std::vector<QAccessibleInterface*> interfacesOf(const std::vector<std::shared_ptr<NSObject>>& elements)
{
  std::vector<QAccessibleInterface*> result;
  for (const auto& each : elements)
    if (auto* found = interfaceOf(each.get()))
      result.push_back(found);
  return result;
}

// What a view's or window's widget answers, read from the element at each question.
// Besides the element's texts and states it offers what its role calls for: actions
// (press, toggle a disclosure, take the keyboard focus), a value with its range, its
// text, a table of its rows and a row's place in its table.
class ModelElement : public QAccessibleWidget,
                     public QAccessibleValueInterface,
                     public AccessibleText,
                     public QAccessibleTableInterface,
                     public QAccessibleTableCellInterface {
public:
  explicit ModelElement(QWidget* widget) : QAccessibleWidget(widget), own_(this) {}

  // Valid as long as the widget lives: a view or window being made or destroyed has no
  // properties to read yet or left and answers as an empty object meanwhile, since a
  // reader that still asks about it must get an answer, not an error.

  QAccessible::Role role() const override
  {
    auto element = properties();
    return element ? AccessibleBridge::role(*element) : QAccessible::NoRole;
  }

  QString text(QAccessible::Text kind) const override
  {
    auto element = properties();
    return element ? elementText(*element, kind, role()) : QString();
  }

  QRect rect() const override
  {
    auto element = properties();
    return element ? onScreen(element->accessibilityFrame()) : QRect();
  }

  int childCount() const override { return int(children().size()); }

  QAccessibleInterface* child(int index) const override
  {
    const auto all = children();
    return index >= 0 && index < int(all.size()) ? all[std::size_t(index)] : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override
  {
    const auto all = children();
    auto found = std::find(all.begin(), all.end(), child);
    return found == all.end() ? -1 : int(found - all.begin());
  }

  QAccessibleInterface* childAt(int x, int y) const override
  {
    for (auto* candidate : children())
      if (!candidate->state().invisible && candidate->rect().contains(x, y))
        return candidate;
    return nullptr;
  }

  void* interface_cast(QAccessible::InterfaceType type) override
  {
    const QAccessible::Role own = role();
    switch (type) {
    case QAccessible::ActionInterface:
      return static_cast<QAccessibleActionInterface*>(this);
    case QAccessible::ValueInterface:
      return hasValue(own) ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    case QAccessible::TextInterface:
      return hasText(own) ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    case QAccessible::TableInterface:
      return isTable(own) ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    case QAccessible::TableCellInterface:
      return isRow(own) ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    default:
      return nullptr;
    }
  }

  // Actions.
  QStringList actionNames() const override
  {
    QStringList names;
    auto element = properties();
    if (!element || !element->isAccessibilityEnabled())
      return names;
    const QAccessible::Role own = role();
    if (isPressable(own))
      names << pressAction();
    if (isRow(own) && element->isAccessibilityExpandable())
      names << toggleAction();
    if (auto view = dynamic_cast<const NSView*>(element); view && view->acceptsFirstResponder())
      names << setFocusAction();
    return names;
  }

  void doAction(const QString& name) override
  {
    auto object = modelObject();
    auto element = asAccessibilityElement(object.get());
    if (!element || !actionNames().contains(name))
      return;
    AccessibleBridge::ChangeWatch watch(*object);
    if (name == pressAction()) {
      element->accessibilityPerformPress();
    } else if (name == toggleAction()) {
      element->setAccessibilityExpanded(!element->isAccessibilityExpanded());
    } else if (name == setFocusAction()) {
      auto view = std::dynamic_pointer_cast<NSView>(object);
      if (auto window = view ? view->window() : nullptr) {
        window->makeKeyAndOrderFront(std::any());
        window->makeFirstResponder(view);
      }
    }
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // Value.
  QVariant currentValue() const override { return numberOf(&NSAccessibilityProtocol::accessibilityValue); }
  QVariant maximumValue() const override { return numberOf(&NSAccessibilityProtocol::accessibilityMaxValue); }
  QVariant minimumValue() const override { return numberOf(&NSAccessibilityProtocol::accessibilityMinValue); }
  QVariant minimumStepSize() const override { return 0.0; }
  void setCurrentValue(const QVariant& value) override
  {
    auto object = modelObject();
    auto element = asAccessibilityElement(object.get());
    if (!element || !element->isAccessibilityEnabled())
      return;
    AccessibleBridge::ChangeWatch watch(*object);
    element->setAccessibilityValue(value.toDouble());
  }

  // Text.
  QString content() const override
  {
    auto element = properties();
    return element ? valueText(element->accessibilityValue()) : QString();
  }

  // Table: one column of rows.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override
  {
    if (column != 0)
      return nullptr;
    auto element = properties();
    if (!element)
      return nullptr;
    for (const auto& each : element->accessibilityChildren())
      if (auto rowElement = asAccessibilityElement(each.get()); rowElement && rowElement->accessibilityIndex() == row)
        return interfaceOf(each.get());
    return nullptr;
  }
  int selectedCellCount() const override { return selectedRowCount(); }
  QList<QAccessibleInterface*> selectedCells() const override
  {
    QList<QAccessibleInterface*> cells;
    if (auto element = properties())
      for (auto* each : interfacesOf(element->accessibilitySelectedRows()))
        cells.append(each);
    return cells;
  }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return int(selectedRows().size()); }
  int columnCount() const override { return 1; }
  int rowCount() const override
  {
    auto element = properties();
    const long count = element ? element->accessibilityRowCount() : -1;
    return count >= 0 ? int(count) : childCount();
  }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override
  {
    QList<int> rows;
    if (auto element = properties())
      for (const auto& each : element->accessibilitySelectedRows())
        if (auto rowElement = asAccessibilityElement(each.get()); rowElement && rowElement->accessibilityIndex() >= 0)
          rows.append(int(rowElement->accessibilityIndex()));
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override { return selectedRows().contains(row); }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  // A row's place.
  bool isSelected() const override
  {
    auto element = properties();
    return element && isSelectedRow(*element);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return 0; }
  int rowIndex() const override
  {
    auto element = properties();
    return element ? int(element->accessibilityIndex()) : -1;
  }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

protected:
  // Asked afresh each time: the object is owned by a shared pointer only once made.
  virtual std::shared_ptr<NSObject> modelObject() const = 0;
  const NSAccessibilityProtocol* properties() const { return asAccessibilityElement(modelObject().get()); }

  std::vector<QAccessibleInterface*> modelChildren() const
  {
    auto element = properties();
    return element ? interfacesOf(element->accessibilityChildren()) : std::vector<QAccessibleInterface*>{};
  }

  virtual std::vector<QAccessibleInterface*> children() const = 0;

  QAccessible::State modelState(bool shown) const
  {
    QAccessible::State state;
    auto element = properties();
    if (!element)
      return state;
    state.invisible = !shown;
    state.disabled = !element->isAccessibilityEnabled();
    state.focused = element->isAccessibilityFocused();
    addRoleStates(*element, role(), state);
    return state;
  }

private:
  QVariant numberOf(std::any (NSAccessibilityProtocol::*getter)() const) const
  {
    auto element = properties();
    const auto found = element ? number((element->*getter)()) : std::nullopt;
    return found ? QVariant(*found) : QVariant();
  }

  Own own_;
};

class ViewElement : public ModelElement {
public:
  explicit ViewElement(ViewWidget* widget) : ModelElement(widget), view_(widget->view()) {}

  QAccessibleInterface* parent() const override
  {
    auto element = properties();
    if (auto parent = element ? element->accessibilityParent() : nullptr)
      if (auto* found = interfaceOf(parent.get()))
        return found;
    return QAccessibleWidget::parent();
  }

  // A view that only hosts a native widget (a web view) is named by what it shows: the
  // title the widget keeps for its page. The engine's own accessible objects are not
  // walked for it: it tears them down as its pages change, and one kept from an earlier
  // look is gone.
  QString text(QAccessible::Text kind) const override
  {
    QString own = ModelElement::text(kind);
    if (kind != QAccessible::Name || !own.isEmpty())
      return own;
    for (QWidget* native : nativeWidgets()) {
      if (QString shown = native->property("title").toString(); !shown.isEmpty())
        return shown;
      if (QString named = native->accessibleName(); !named.isEmpty())
        return named;
    }
    return own;
  }

  QAccessible::State state() const override
  {
    auto self = std::dynamic_pointer_cast<NSView>(modelObject());
    if (!self)
      return {};
    auto window = self->window();
    QAccessible::State state = modelState(window && shownOnScreen(*window) && !self->isHiddenOrHasHiddenAncestor());
    state.focusable = state.focusable || self->acceptsFirstResponder();
    return state;
  }

protected:
  std::shared_ptr<NSObject> modelObject() const override { return view_.weak_from_this().lock(); }

  // The model's children, then the native widgets the view hosts (a web view), which
  // keep Qt's own interfaces.
  std::vector<QAccessibleInterface*> children() const override
  {
    auto result = modelChildren();
    for (auto* native : nativeChildren())
      result.push_back(native);
    return result;
  }

private:
  std::vector<QWidget*> nativeWidgets() const
  {
    std::vector<QWidget*> result;
    for (QObject* child : widget()->children()) {
      auto* native = qobject_cast<QWidget*>(child);
      if (native && !ViewWidget::of(native) && !native->isHidden())
        result.push_back(native);
    }
    return result;
  }

  std::vector<QAccessibleInterface*> nativeChildren() const
  {
    std::vector<QAccessibleInterface*> result;
    for (QWidget* native : nativeWidgets())
      if (auto* found = QAccessible::queryAccessibleInterface(native))
        result.push_back(found);
    return result;
  }

  NSView& view_;
};

// The field a line edit edits for: the text field its editor view was placed in.
std::shared_ptr<NSView> fieldEditedBy(const QLineEdit& editor)
{
  auto* host = ViewWidget::of(editor.parentWidget());
  auto field = host ? host->view().superview() : nullptr;
  return field && AccessibleBridge::role(*field) == QAccessible::EditableText ? field : nullptr;
}

// A text field while it edits: the line edit of its editor view, which Qt gives the
// keyboard focus to, answering as the field (its role, label, help and state) with the
// line edit's text, caret and selection. Qt's own text events of the line edit reach
// readers through it. The field is looked up at each question: the line edit is made
// before its editor view is placed in a field.
class EditorElement : public QAccessibleWidget, public AccessibleText {
public:
  explicit EditorElement(QLineEdit* editor) : QAccessibleWidget(editor), own_(this) {}

  QAccessible::Role role() const override { return QAccessible::EditableText; }

  QString text(QAccessible::Text kind) const override
  {
    if (kind == QAccessible::Value)
      return editor()->text();
    auto field = fieldEditedBy(*editor());
    return field ? elementText(*field, kind, QAccessible::EditableText) : QString();
  }

  QAccessibleInterface* parent() const override
  {
    auto field = fieldEditedBy(*editor());
    auto up = field ? field->accessibilityParent() : nullptr;
    return up ? interfaceOf(up.get()) : QAccessibleWidget::parent();
  }

  QAccessible::State state() const override
  {
    QAccessible::State state = QAccessibleWidget::state();
    auto field = fieldEditedBy(*editor());
    state.editable = true;
    state.focusable = true;
    state.focused = editor()->hasFocus() || (field && field->isAccessibilityFocused());
    state.disabled = field && !field->isAccessibilityEnabled();
    return state;
  }

  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  void* interface_cast(QAccessible::InterfaceType type) override
  {
    if (type == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString content() const override { return editor()->text(); }
  int cursorPosition() const override { return editor()->cursorPosition(); }
  int selectionCount() const override { return editor()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* startOffset, int* endOffset) const override
  {
    *startOffset = *endOffset = 0;
    if (index == 0 && editor()->hasSelectedText()) {
      *startOffset = editor()->selectionStart();
      *endOffset = *startOffset + editor()->selectedText().size();
    }
  }

private:
  QLineEdit* editor() const { return static_cast<QLineEdit*>(widget()); }

  Own own_;
};

// One announcement: a notification of its window, shown with the text until it is
// removed. Not an alert: readers count alerts among a window's open dialogs, and the
// desktop's reader speaks a notification as it shows, whichever window is active.
class Announcement : public QAccessibleInterface {
public:
  Announcement(QWidget* host, QString text) : own_(this), host_(host), text_(std::move(text)) {}

  bool isValid() const override { return !host_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return host_ ? host_->windowHandle() : nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override
  {
    return host_ ? QAccessible::queryAccessibleInterface(host_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? text_ : QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override
  {
    auto* frame = parent();
    return frame ? QRect(frame->rect().topLeft(), QSize(0, 0)) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

private:
  Own own_;
  QPointer<QWidget> host_;
  QString text_;
};

std::map<const QWidget*, std::vector<QAccessible::Id>>& shownAnnouncements()
{
  static auto* shown = new std::map<const QWidget*, std::vector<QAccessible::Id>>;
  return *shown;
}

// The static texts inside an element, in order (a dialog's title and message).
void collectStaticTexts(const NSAccessibilityProtocol& element, QStringList& out, int depth = 0)
{
  if (depth > 16)
    return;
  for (const auto& child : element.accessibilityChildren()) {
    auto properties = asAccessibilityElement(child.get());
    if (!properties)
      continue;
    const QAccessible::Role role = AccessibleBridge::role(*properties);
    if (role == QAccessible::StaticText || role == QAccessible::Heading) {
      const QString text = elementText(*properties, QAccessible::Name, role);
      if (!text.isEmpty())
        out << text;
    }
    collectStaticTexts(*properties, out, depth + 1);
  }
}

class WindowElement : public ModelElement {
public:
  explicit WindowElement(WindowHost* host) : ModelElement(host), window_(host->window()) {}

  QAccessible::State state() const override
  {
    auto self = std::dynamic_pointer_cast<NSWindow>(modelObject());
    if (!self)
      return {};
    QAccessible::State state = modelState(shownOnScreen(*self));
    state.active = self->isKeyWindow();
    state.focused = false;
    state.modal = role() == QAccessible::Dialog;
    return state;
  }

  // A window is named by its accessibility title, else its title (a window without a
  // title bar keeps its title for assistive technologies there). A dialog without
  // either (a sheet) is named by its controller's title, else its first text; its
  // other texts, the message, are its description, which readers speak as it opens.
  QString text(QAccessible::Text kind) const override
  {
    auto self = std::dynamic_pointer_cast<NSWindow>(modelObject());
    if (!self || (kind != QAccessible::Name && kind != QAccessible::Description))
      return ModelElement::text(kind);
    if (self->accessibilityLabel() || (kind == QAccessible::Description && self->accessibilityHelp()))
      return ModelElement::text(kind);
    QString name = qt(self->accessibilityTitle());
    if (name.isEmpty())
      name = QString::fromStdString(self->title());
    if (role() != QAccessible::Dialog)
      return kind == QAccessible::Name ? name : ModelElement::text(kind);
    QStringList texts;
    collectStaticTexts(*self, texts);
    if (name.isEmpty())
      if (auto controller = self->contentViewController(); controller && controller->title())
        name = QString::fromStdString(*controller->title());
    if (name.isEmpty() && !texts.isEmpty())
      name = texts.first();
    if (kind == QAccessible::Name)
      return name;
    texts.removeAll(name);
    return texts.join(QLatin1Char(' '));
  }

protected:
  std::shared_ptr<NSObject> modelObject() const override { return window_.weak_from_this().lock(); }

  std::vector<QAccessibleInterface*> children() const override
  {
    auto result = modelChildren();
    // The frame's menu bar comes first, as on screen.
    if (auto* host = WindowHost::of(widget()); host && host->menuBar())
      if (auto* bar = QAccessible::queryAccessibleInterface(host->menuBar()))
        result.insert(result.begin(), bar);
    // So does a frameless window's close button, in its top-left corner.
    if (auto* host = WindowHost::of(widget()); host && host->closeButton())
      if (auto* close = QAccessible::queryAccessibleInterface(host->closeButton()))
        result.insert(result.begin(), close);
    auto shown = shownAnnouncements().find(widget());
    if (shown != shownAnnouncements().end())
      for (QAccessible::Id id : shown->second)
        if (auto* found = QAccessible::accessibleInterface(id))
          result.push_back(found);
    return result;
  }

private:
  NSWindow& window_;
};

// An element that is no view (a split view's divider): registered with Qt while it
// lives, read afresh at each question.
class PartElement : public QAccessibleInterface {
public:
  explicit PartElement(NSAccessibilityElement& element)
      : own_(this), element_(std::static_pointer_cast<NSAccessibilityElement>(element.shared_from_this()))
  {
  }

  bool isValid() const override { return !element_.expired(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override
  {
    auto* up = parent();
    return up ? up->window() : nullptr;
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* parent() const override
  {
    auto element = element_.lock();
    auto up = element ? element->accessibilityParent() : nullptr;
    return up ? interfaceOf(up.get()) : nullptr;
  }
  int childCount() const override { return int(children().size()); }
  QAccessibleInterface* child(int index) const override
  {
    const auto all = children();
    return index >= 0 && index < int(all.size()) ? all[std::size_t(index)] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override
  {
    const auto all = children();
    auto found = std::find(all.begin(), all.end(), child);
    return found == all.end() ? -1 : int(found - all.begin());
  }
  QAccessibleInterface* childAt(int x, int y) const override
  {
    for (auto* candidate : children())
      if (candidate->rect().contains(x, y))
        return candidate;
    return nullptr;
  }
  QString text(QAccessible::Text kind) const override
  {
    auto element = element_.lock();
    return element ? elementText(*element, kind, role()) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override
  {
    auto element = element_.lock();
    return element ? onScreen(element->accessibilityFrame()) : QRect();
  }
  QAccessible::Role role() const override
  {
    auto element = element_.lock();
    return element ? AccessibleBridge::role(*element) : QAccessible::NoRole;
  }
  QAccessible::State state() const override
  {
    QAccessible::State state;
    auto element = element_.lock();
    if (!element)
      return state;
    auto* up = parent();
    state.invisible = !up || up->state().invisible;
    state.disabled = !element->isAccessibilityEnabled();
    addRoleStates(*element, role(), state);
    return state;
  }

private:
  std::vector<QAccessibleInterface*> children() const
  {
    auto element = element_.lock();
    return element ? interfacesOf(element->accessibilityChildren()) : std::vector<QAccessibleInterface*>{};
  }

  Own own_;
  std::weak_ptr<NSAccessibilityElement> element_;
};

std::map<const NSObject*, QAccessible::Id>& partInterfaces()
{
  static std::map<const NSObject*, QAccessible::Id> parts;
  return parts;
}

QAccessibleInterface* partInterface(NSAccessibilityElement& element)
{
  if (element.weak_from_this().expired())
    return nullptr; // not held by a shared pointer (yet, or any more)
  auto& parts = partInterfaces();
  if (auto found = parts.find(&element); found != parts.end())
    if (auto* known = QAccessible::accessibleInterface(found->second))
      return known;
  const QAccessible::Id id = QAccessible::registerAccessibleInterface(new PartElement(element));
  parts[&element] = id;
  return QAccessible::accessibleInterface(id);
}

std::function<void(QAccessibleEvent&)>& eventObserver()
{
  static std::function<void(QAccessibleEvent&)> observer;
  return observer;
}

bool listening() { return QAccessible::isActive() || eventObserver(); }

void followKeyboardElement(bool again = false);

void send(QAccessibleEvent& event)
{
  if (eventObserver())
    eventObserver()(event);
  QAccessible::updateAccessibility(&event);
}

void sendExpanded(QAccessibleInterface* target, bool expanded)
{
  QAccessible::State changed;
  changed.expanded = true;
  QAccessibleStateChangeEvent event(target, changed);
  send(event);
  AtspiSignals::stateChanged(target, QStringLiteral("expanded"), expanded);
}

void removeAnnouncement(QPointer<QWidget> host, QAccessible::Id id)
{
  if (auto* announcement = QAccessible::accessibleInterface(id)) {
    if (host && listening()) {
      QAccessibleEvent hidden(announcement, QAccessible::ObjectHide);
      send(hidden);
      QAccessibleEvent gone(announcement, QAccessible::ObjectDestroyed);
      send(gone);
    }
  }
  auto& shown = shownAnnouncements();
  if (auto found = shown.find(host.data()); found != shown.end())
    std::erase(found->second, id);
  // Out of the tree, it still answers for a while: a reader busy with a burst of
  // events asks for the text of what showed some seconds after it did.
  MainScheduler::main().schedule(AccessibleBridge::announcementAnswerTime, [id] {
    if (QAccessible::accessibleInterface(id))
      QAccessible::deleteAccessibleInterface(id);
  });
}

void announce(WindowHost& host, const QString& text)
{
  const QAccessible::Id id = QAccessible::registerAccessibleInterface(new Announcement(&host, text));
  auto [shown, firstTime] = shownAnnouncements().try_emplace(&host);
  shown->second.push_back(id);
  if (firstTime) {
    const QWidget* key = &host;
    QObject::connect(&host, &QObject::destroyed, qApp, [key] {
      auto found = shownAnnouncements().find(key);
      if (found == shownAnnouncements().end())
        return;
      for (QAccessible::Id each : found->second)
        if (QAccessible::accessibleInterface(each))
          QAccessible::deleteAccessibleInterface(each);
      shownAnnouncements().erase(found);
    });
  }
  auto* announcement = QAccessible::accessibleInterface(id);
  QAccessibleEvent created(announcement, QAccessible::ObjectCreated);
  send(created);
  QAccessibleEvent showing(announcement, QAccessible::ObjectShow);
  send(showing);
  // Its time is counted from the next turn: work that keeps the main thread busy
  // meanwhile (a book opening) would leave readers no moment to read it.
  QPointer<QWidget> guard(&host);
  MainScheduler::main().post([guard, id] {
    MainScheduler::main().schedule(AccessibleBridge::announcementLifetime,
                                   [guard, id] { removeAnnouncement(guard, id); });
  });
}

QAccessibleInterface* factory(const QString&, QObject* object)
{
  if (auto* view = ViewWidget::of(object))
    return new ViewElement(view);
  if (auto* host = WindowHost::of(object))
    return new WindowElement(host);
  if (auto* editor = qobject_cast<QLineEdit*>(object); editor && ViewWidget::of(editor->parentWidget()))
    return new EditorElement(editor);
  return nullptr;
}

} // namespace

void AccessibleBridge::ensureInstalled()
{
  static const bool installed = [] {
    QAccessible::installFactory(&factory);
    AccessibleEventFilter::install();
    AtspiAdaptorExtension::followBridge();
    return true;
  }();
  (void)installed;
}

QAccessibleInterface* AccessibleBridge::interfaceFor(NSObject* element) { return interfaceOf(element); }

namespace {

// The element an interface of the bridge answers for; none for Qt's own interfaces.
std::shared_ptr<NSObject> elementBehind(QAccessibleInterface* exposed)
{
  QObject* object = exposed->object();
  if (auto* view = ViewWidget::of(object))
    return view->view().weak_from_this().lock();
  if (auto* host = WindowHost::of(object))
    return host->window().weak_from_this().lock();
  if (auto* editor = qobject_cast<QLineEdit*>(object))
    return fieldEditedBy(*editor);
  for (const auto& [element, id] : partInterfaces())
    if (QAccessible::accessibleInterface(id) == exposed)
      return std::const_pointer_cast<NSObject>(element->weak_from_this().lock());
  return nullptr;
}

// The rows of a table in their order.
std::vector<std::shared_ptr<NSObject>> rowsOf(const NSAccessibilityProtocol& table)
{
  std::vector<std::shared_ptr<NSObject>> rows;
  for (const auto& child : table.accessibilityChildren())
    if (auto properties = asAccessibilityElement(child.get());
        properties && isRow(AccessibleBridge::role(*properties)) && properties->accessibilityIndex() >= 0)
      rows.push_back(child);
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return asAccessibilityElement(a.get())->accessibilityIndex() < asAccessibilityElement(b.get())->accessibilityIndex();
  });
  return rows;
}

long levelOf(const std::shared_ptr<NSObject>& row) { return asAccessibilityElement(row.get())->accessibilityDisclosureLevel(); }

// An outline row's place among the rows of its parent, and that parent.
void placeInOutline(const std::shared_ptr<NSObject>& row, const NSAccessibilityProtocol& outline,
                    AccessibleBridge::Extras& extras)
{
  const auto rows = rowsOf(outline);
  const auto self = std::find(rows.begin(), rows.end(), row);
  if (self == rows.end())
    return;
  const long level = levelOf(row);
  auto parent = std::find_if(std::make_reverse_iterator(self), rows.rend(),
                             [&](const auto& each) { return levelOf(each) < level; });
  auto first = parent == rows.rend() ? rows.begin() : parent.base();
  int count = 0;
  for (auto each = first; each != rows.end() && (each == first || levelOf(*each) >= level); ++each)
    if (levelOf(*each) == level) {
      ++count;
      if (each == self)
        extras.position = count;
    }
  extras.setSize = count;
  extras.nodeParent = parent == rows.rend() ? nullptr : interfaceOf(parent->get());
}

} // namespace

bool AccessibleBridge::isOwn(const QAccessibleInterface* interface)
{
  return interface && ownInterfaces().count(interface) > 0;
}

AccessibleBridge::Extras AccessibleBridge::extrasOf(QAccessibleInterface* exposed)
{
  Extras extras;
  auto object = isOwn(exposed) && exposed->isValid() ? elementBehind(exposed) : nullptr;
  auto element = asAccessibilityElement(object.get());
  if (!element)
    return extras;
  const QAccessible::Role own = role(*element);
  if (own == QAccessible::Heading)
    extras.level = headingLevel(element->accessibilityRole()).value_or(0);
  if (own == QAccessible::EditableText)
    extras.placeholder = qt(element->accessibilityPlaceholderValue());
  if (!isRow(own))
    return extras;
  auto tableObject = element->accessibilityParent();
  auto table = asAccessibilityElement(tableObject.get());
  if (!table)
    return extras;
  if (own == QAccessible::TreeItem) {
    extras.level = int(element->accessibilityDisclosureLevel()) + 1;
    placeInOutline(object, *table, extras);
    if (!extras.nodeParent)
      extras.nodeParent = interfaceOf(tableObject.get());
    return extras;
  }
  const long count = table->accessibilityRowCount();
  extras.position = int(element->accessibilityIndex()) + 1;
  extras.setSize = int(count >= 0 ? count : long(rowsOf(*table).size()));
  return extras;
}

void AccessibleBridge::forget(const NSObject* element)
{
  auto& parts = partInterfaces();
  auto found = parts.find(element);
  if (found == parts.end())
    return;
  const QAccessible::Id id = found->second;
  parts.erase(found);
  if (QAccessible::accessibleInterface(id))
    QAccessible::deleteAccessibleInterface(id);
}

QAccessible::Role AccessibleBridge::role(const NSAccessibilityProtocol& element)
{
  if (element.accessibilityRoleDescription() == "tab")
    return QAccessible::PageTab;
  const NSAccessibilityRole role = element.accessibilityRole();
  if (headingLevel(role))
    return QAccessible::Heading;
  const NSAccessibilitySubrole subrole = element.accessibilitySubrole();
  if (subrole == NSAccessibilitySwitchSubrole)
    return QAccessible::CheckBox;
  if (role == NSAccessibilityWindowRole && (subrole == NSAccessibilityDialogSubrole || isModalWindow(element)))
    return QAccessible::Dialog;
  if (role == NSAccessibilityRowRole && subrole == NSAccessibilityOutlineRowSubrole)
    return QAccessible::TreeItem;
  static const std::map<std::string, QAccessible::Role> roles{
      {NSAccessibilityButtonRole, QAccessible::Button},
      {NSAccessibilityRadioButtonRole, QAccessible::RadioButton},
      {NSAccessibilityRadioGroupRole, QAccessible::Grouping},
      {NSAccessibilityCheckBoxRole, QAccessible::CheckBox},
      {NSAccessibilityDisclosureTriangleRole, QAccessible::Button},
      {NSAccessibilityMenuButtonRole, QAccessible::ButtonMenu},
      {NSAccessibilityPopUpButtonRole, QAccessible::ComboBox},
      {NSAccessibilityTextFieldRole, QAccessible::EditableText},
      {NSAccessibilityTextAreaRole, QAccessible::EditableText},
      {NSAccessibilityStaticTextRole, QAccessible::StaticText},
      {NSAccessibilityImageRole, QAccessible::Graphic},
      {NSAccessibilityLinkRole, QAccessible::Link},
      {NSAccessibilityGroupRole, QAccessible::Grouping},
      {NSAccessibilitySplitGroupRole, QAccessible::Grouping},
      {NSAccessibilityTabGroupRole, QAccessible::PageTabList},
      {NSAccessibilitySplitterRole, QAccessible::Splitter},
      {NSAccessibilityProgressIndicatorRole, QAccessible::ProgressBar},
      {NSAccessibilitySliderRole, QAccessible::Slider},
      {NSAccessibilityIncrementorRole, QAccessible::SpinBox},
      {NSAccessibilityComboBoxRole, QAccessible::ComboBox},
      {NSAccessibilityWindowRole, QAccessible::Window},
      {NSAccessibilitySheetRole, QAccessible::Dialog},
      {NSAccessibilityPopoverRole, QAccessible::Dialog},
      {NSAccessibilityListRole, QAccessible::List},
      {NSAccessibilityOutlineRole, QAccessible::Tree},
      {NSAccessibilityTableRole, QAccessible::Table},
      {NSAccessibilityRowRole, QAccessible::Row},
      {NSAccessibilityScrollAreaRole, QAccessible::Pane},
      {NSAccessibilityScrollBarRole, QAccessible::ScrollBar},
  };
  auto found = roles.find(role);
  return found == roles.end() ? QAccessible::Client : found->second;
}

void AccessibleBridge::notify(const std::shared_ptr<NSObject>& element, const NSAccessibilityNotificationName& name,
                              const NSAccessibility::UserInfo& userInfo)
{
  if (!listening() || !element)
    return;
  followKeyboardElement();
  if (name == NSAccessibilityAnnouncementRequestedNotification) {
    auto text = userInfo.find(NSAccessibilityAnnouncementKey);
    auto* window = windowOf(element.get());
    if (text == userInfo.end() || !window || valueText(text->second).isEmpty())
      return;
    announce(window->host(), valueText(text->second));
    return;
  }
  QAccessibleInterface* target = interfaceOf(element.get());
  if (!target)
    return;
  if (name == NSAccessibilityValueChangedNotification) {
    QAccessibleValueChangeEvent event(target, target->text(QAccessible::Value));
    send(event);
    return;
  }
  QAccessible::Event kind;
  if (name == NSAccessibilityFocusedUIElementChangedNotification)
    kind = QAccessible::Focus;
  else if (name == NSAccessibilityLayoutChangedNotification)
    kind = QAccessible::ObjectReorder;
  else if (name == NSAccessibilitySelectedRowsChangedNotification)
    kind = QAccessible::SelectionWithin;
  else
    return;
  QAccessibleEvent event(target, kind);
  send(event);
}

void AccessibleBridge::setEventObserver(std::function<void(QAccessibleEvent& event)> observer)
{
  eventObserver() = std::move(observer);
  if (eventObserver())
    followKeyboardElement(true);
}

std::vector<QAccessibleInterface*> AccessibleBridge::announcements(QAccessibleInterface* window)
{
  std::vector<QAccessibleInterface*> result;
  if (!window || !window->object())
    return result;
  auto found = shownAnnouncements().find(qobject_cast<QWidget*>(window->object()));
  if (found != shownAnnouncements().end())
    for (QAccessible::Id id : found->second)
      if (auto* each = QAccessible::accessibleInterface(id))
        result.push_back(each);
  return result;
}

// Change watching

struct AccessibleBridge::ChangeWatch::Snapshot {
  std::weak_ptr<NSObject> element;
  QString name;
  bool checked = false;
  bool expanded = false;
  QString value;
  std::vector<std::weak_ptr<NSObject>> selectedRows;
  std::map<long, bool> rowsExpanded; // by row index, rows that can expand
  // The table row that holds the element (a button in an outline's row), which a
  // change made through the element may expand or collapse.
  std::weak_ptr<NSObject> row;
  bool rowExpanded = false;

  static std::unique_ptr<Snapshot> of(const std::shared_ptr<NSObject>& object)
  {
    auto element = asAccessibilityElement(object.get());
    if (!element || !listening())
      return nullptr;
    auto made = std::make_unique<Snapshot>();
    made->element = object;
    if (auto* exposed = interfaceOf(object.get()))
      made->name = exposed->text(QAccessible::Name);
    made->checked = number(element->accessibilityValue()) == 1.0;
    made->expanded = element->isAccessibilityExpanded();
    made->value = valueText(element->accessibilityValue());
    if (isTable(AccessibleBridge::role(*element))) {
      for (const auto& row : element->accessibilitySelectedRows())
        made->selectedRows.push_back(row);
      for (const auto& row : element->accessibilityChildren())
        if (auto properties = asAccessibilityElement(row.get()); properties && properties->isAccessibilityExpandable())
          made->rowsExpanded[properties->accessibilityIndex()] = properties->isAccessibilityExpanded();
    }
    if (auto row = rowHolding(*element)) {
      made->row = row;
      made->rowExpanded = asAccessibilityElement(row.get())->isAccessibilityExpanded();
    }
    return made;
  }

  static std::shared_ptr<NSObject> rowHolding(const NSAccessibilityProtocol& element)
  {
    auto parent = element.accessibilityParent();
    for (int depth = 0; parent && depth < 8; ++depth) {
      auto properties = asAccessibilityElement(parent.get());
      if (!properties || dynamic_cast<NSWindow*>(parent.get()))
        return nullptr;
      if (isRow(AccessibleBridge::role(*properties)))
        return properties->isAccessibilityExpandable() ? parent : nullptr;
      parent = properties->accessibilityParent();
    }
    return nullptr;
  }
};

namespace {

using Snapshot = AccessibleBridge::ChangeWatch::Snapshot;

// What the keyboard acts on in a window: its first responder, or the element it edits for.
std::shared_ptr<NSObject> keyboardElement(NSWindow& window)
{
  auto responder = std::dynamic_pointer_cast<NSView>(window.firstResponder());
  if (!responder)
    return nullptr;
  if (responder->isAccessibilityElement())
    return responder;
  auto parent = responder->accessibilityParent();
  return dynamic_cast<NSWindow*>(parent.get()) ? nullptr : parent;
}

void tellStates(QAccessibleInterface* target, const Snapshot& before, const Snapshot& after)
{
  const QAccessible::Role role = target->role();
  // A name that changes on the element the keyboard is on (a disclosure button that
  // now says "expanded") is read again.
  if (after.name != before.name && !after.name.isEmpty()) {
    QAccessibleEvent event(target, QAccessible::NameChanged);
    send(event);
  }
  if ((role == QAccessible::CheckBox || role == QAccessible::RadioButton) && after.checked != before.checked) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(target, changed);
    send(event);
  }
  if (after.expanded != before.expanded)
    sendExpanded(target, after.expanded);
  if (after.value != before.value && (hasValue(role) || role == QAccessible::ComboBox)) {
    QAccessibleValueChangeEvent event(target, after.value);
    send(event);
  }
  auto row = after.row.lock();
  if (row && row == before.row.lock() && after.rowExpanded != before.rowExpanded)
    if (auto* rowInterface = interfaceOf(row.get()))
      sendExpanded(rowInterface, after.rowExpanded);
}

void tellRowsExpanded(QAccessibleInterface* target, const NSAccessibilityProtocol& element, const Snapshot& before)
{
  bool reordered = false;
  for (const auto& row : element.accessibilityChildren()) {
    auto properties = asAccessibilityElement(row.get());
    const auto& known = before.rowsExpanded;
    auto was = properties ? known.find(properties->accessibilityIndex()) : known.end();
    if (was == known.end() || !properties->isAccessibilityExpandable() ||
        was->second == properties->isAccessibilityExpanded())
      continue;
    if (auto* rowInterface = interfaceOf(row.get()))
      sendExpanded(rowInterface, properties->isAccessibilityExpanded());
    reordered = true;
  }
  if (reordered) {
    QAccessibleEvent event(target, QAccessible::ObjectReorder);
    send(event);
  }
}

void tellSelection(QAccessibleInterface* target, const NSAccessibilityProtocol& element, const Snapshot& before,
                   const Snapshot& after)
{
  // Rows that are gone need no word; the rows still there and newly (un)selected do.
  auto among = [](const std::vector<std::weak_ptr<NSObject>>& rows, const std::shared_ptr<NSObject>& row) {
    return std::any_of(rows.begin(), rows.end(), [&](const auto& each) { return each.lock() == row; });
  };
  for (const auto& weakRow : before.selectedRows)
    if (auto row = weakRow.lock(); row && !among(after.selectedRows, row))
      if (auto* rowInterface = interfaceOf(row.get())) {
        QAccessibleEvent event(rowInterface, QAccessible::SelectionRemove);
        send(event);
      }
  QAccessibleInterface* current = nullptr;
  for (const auto& weakRow : after.selectedRows)
    if (auto row = weakRow.lock(); row && !among(before.selectedRows, row))
      if (auto* rowInterface = interfaceOf(row.get())) {
        QAccessibleEvent event(rowInterface, QAccessible::SelectionAdd);
        send(event);
        current = rowInterface;
      }
  if (!current)
    return;
  // Qt 6.4 drops this event; observers see it aimed at the new row.
  QAccessibleEvent descendant(target, QAccessible::ActiveDescendantChanged);
  descendant.setChild(target->indexOfChild(current));
  send(descendant);
  AtspiSignals::activeDescendantChanged(target, current);
  if (element.isAccessibilityFocused()) {
    QAccessibleEvent focus(current, QAccessible::Focus);
    send(focus);
  }
}

// Tells what changed on one element between two snapshots of it.
void tellChanges(const Snapshot& before, const Snapshot& after)
{
  auto object = after.element.lock();
  auto element = asAccessibilityElement(object.get());
  QAccessibleInterface* target = object ? interfaceOf(object.get()) : nullptr;
  if (!element || !target || object != before.element.lock())
    return;
  tellStates(target, before, after);
  tellRowsExpanded(target, *element, before);
  tellSelection(target, *element, before, after);
}

// The element the keyboard was on when the last turn ended, as it was then.
std::unique_ptr<Snapshot>& lastKeyboardSnapshot()
{
  static std::unique_ptr<Snapshot> last;
  return last;
}

std::shared_ptr<NSObject> currentKeyboardElement()
{
  NSWindow* window = NSWindow::keyWindow();
  return window ? keyboardElement(*window) : nullptr;
}

// Changes that come later than the key that asked for them (a disclosure toggled on
// the main queue, a label rewritten once an animation ends) reach readers when the
// turn that made them ends, for the element the keyboard is on.
void watchKeyboardElement()
{
  auto& last = lastKeyboardSnapshot();
  if (!listening()) {
    last.reset();
    return;
  }
  auto element = currentKeyboardElement();
  auto now = Snapshot::of(element);
  if (last && now && last->element.lock() == element)
    tellChanges(*last, *now);
  last = std::move(now);
}

void followKeyboardElement(bool again)
{
  static MainScheduler* attachedTo = nullptr;
  static Cancellable observer;
  MainScheduler& scheduler = MainScheduler::main();
  if (&scheduler == attachedTo && !again)
    return;
  observer.cancel();
  observer = scheduler.addTurnEndObserver(&watchKeyboardElement);
  attachedTo = &scheduler;
}

} // namespace

AccessibleBridge::ChangeWatch::ChangeWatch(NSObject& element) : before_(Snapshot::of(shared(&element)))
{
  if (before_)
    followKeyboardElement();
}

AccessibleBridge::ChangeWatch::ChangeWatch(NSWindow& window) : before_(Snapshot::of(keyboardElement(window)))
{
  if (before_)
    followKeyboardElement();
}

AccessibleBridge::ChangeWatch::~ChangeWatch()
{
  if (!before_)
    return;
  auto object = before_->element.lock();
  auto after = Snapshot::of(object);
  if (!after)
    return;
  tellChanges(*before_, *after);
  // Told once: the end of the turn compares with what was just told.
  if (object == currentKeyboardElement())
    lastKeyboardSnapshot() = std::make_unique<Snapshot>(*after);
}

} // namespace detail
