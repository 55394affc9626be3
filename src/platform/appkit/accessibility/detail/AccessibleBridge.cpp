#include "platform/appkit/accessibility/detail/AccessibleBridge.h"

#include "platform/appkit/accessibility/NSAccessibilityElement.h"
#include "platform/appkit/accessibility/NSAccessibilityProtocol.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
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

QAccessibleInterface* partInterface(NSAccessibilityElement& element);

QAccessibleInterface* interfaceOf(NSObject* element)
{
  if (auto view = dynamic_cast<NSView*>(element))
    return QAccessible::queryAccessibleInterface(&view->widget());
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

QString elementText(const NSAccessibilityProtocol& element, QAccessible::Text kind, QAccessible::Role role)
{
  switch (kind) {
  case QAccessible::Name:
    if (auto label = element.accessibilityLabel())
      return QString::fromStdString(*label);
    if (auto title = element.accessibilityTitle())
      return QString::fromStdString(*title);
    if (role == QAccessible::StaticText)
      return valueText(element.accessibilityValue());
    return qt(element.accessibilityPlaceholderValue());
  case QAccessible::Description:
    // Qt 6.4 has no heading level of its own.
    if (role == QAccessible::Heading)
      return QString::fromStdString(element.accessibilityRole());
    return qt(element.accessibilityHelp());
  case QAccessible::Help:
    return qt(element.accessibilityHelp());
  case QAccessible::Value:
    return valueText(element.accessibilityValue());
  default:
    return {};
  }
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
  case QAccessible::EditableText:
    state.editable = true;
    state.multiLine = element.accessibilityRole() == NSAccessibilityTextAreaRole;
    break;
  case QAccessible::StaticText:
    state.readOnly = true;
    break;
  case QAccessible::Row: {
    state.selectable = true;
    auto parent = element.accessibilityParent();
    if (auto table = asAccessibilityElement(parent.get())) {
      const auto selected = table->accessibilitySelectedRows();
      state.selected = std::any_of(selected.begin(), selected.end(),
                                   [&](const auto& row) { return asAccessibilityElement(row.get()) == &element; });
    }
    break;
  }
  default:
    if (element.accessibilityRole() == NSAccessibilityDisclosureTriangleRole) {
      state.expandable = true;
      state.expanded = value == 1.0;
    }
    break;
  }
}

// What a view's or window's widget answers, read from the element at each question.
class ModelElement : public QAccessibleWidget {
public:
  explicit ModelElement(QWidget* widget) : QAccessibleWidget(widget) {}

  // A view or window being made or destroyed has no properties to read yet or left.
  bool isValid() const override { return QAccessibleWidget::isValid() && modelObject(); }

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

protected:
  // Asked afresh each time: the object is owned by a shared pointer only once made.
  virtual std::shared_ptr<NSObject> modelObject() const = 0;
  const NSAccessibilityProtocol* properties() const { return asAccessibilityElement(modelObject().get()); }

  std::vector<QAccessibleInterface*> modelChildren() const
  {
    std::vector<QAccessibleInterface*> result;
    if (auto element = properties())
      for (const auto& child : element->accessibilityChildren())
        if (auto* found = interfaceOf(child.get()))
          result.push_back(found);
    return result;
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

  QAccessible::State state() const override
  {
    auto self = std::dynamic_pointer_cast<NSView>(modelObject());
    if (!self)
      return {};
    auto window = self->window();
    QAccessible::State state = modelState(window && window->isVisible() && !self->isHiddenOrHasHiddenAncestor());
    state.focusable = self->acceptsFirstResponder();
    return state;
  }

protected:
  std::shared_ptr<NSObject> modelObject() const override { return view_.weak_from_this().lock(); }

  // The model's children, then the native widgets the view hosts (a field editor,
  // a web view), which keep Qt's own interfaces.
  std::vector<QAccessibleInterface*> children() const override
  {
    auto result = modelChildren();
    for (QObject* child : widget()->children()) {
      auto* native = qobject_cast<QWidget*>(child);
      if (native && !dynamic_cast<ViewWidget*>(native) && !native->isHidden())
        if (auto* found = QAccessible::queryAccessibleInterface(native))
          result.push_back(found);
    }
    return result;
  }

private:
  NSView& view_;
};

class AnnouncementLabel;

std::map<const QWidget*, QAccessible::Id>& announcementLabels()
{
  static std::map<const QWidget*, QAccessible::Id> labels;
  return labels;
}

class WindowElement : public ModelElement {
public:
  explicit WindowElement(WindowHost* host) : ModelElement(host), window_(host->window()) {}

  QAccessible::State state() const override
  {
    auto self = std::dynamic_pointer_cast<NSWindow>(modelObject());
    if (!self)
      return {};
    QAccessible::State state = modelState(self->isVisible());
    state.active = self->isKeyWindow();
    state.focused = false;
    return state;
  }

  QString text(QAccessible::Text kind) const override
  {
    auto self = std::dynamic_pointer_cast<NSWindow>(modelObject());
    if (kind == QAccessible::Name && self && !self->accessibilityLabel())
      return QString::fromStdString(self->title());
    return ModelElement::text(kind);
  }

protected:
  std::shared_ptr<NSObject> modelObject() const override { return window_.weak_from_this().lock(); }

  std::vector<QAccessibleInterface*> children() const override
  {
    auto result = modelChildren();
    auto label = announcementLabels().find(widget());
    if (label != announcementLabels().end())
      if (auto* found = QAccessible::accessibleInterface(label->second))
        result.push_back(found);
    return result;
  }

private:
  NSWindow& window_;
};

// The hidden label announcements are put on: an alert of the window, with no size.
class AnnouncementLabel : public QAccessibleInterface {
public:
  explicit AnnouncementLabel(QWidget* host) : host_(host) {}

  bool isValid() const override { return !host_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return host_ ? host_->windowHandle() : nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(host_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? text_ : QString(); }
  void setText(QAccessible::Text kind, const QString& text) override
  {
    if (kind == QAccessible::Name)
      text_ = text;
  }
  QRect rect() const override
  {
    auto* frame = parent();
    return frame ? QRect(frame->rect().topLeft(), QSize(0, 0)) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::AlertMessage; }
  QAccessible::State state() const override { return {}; }

private:
  QPointer<QWidget> host_;
  QString text_;
};

// An element that is no view (a split view's divider): registered with Qt while it
// lives, read afresh at each question.
class PartElement : public QAccessibleInterface {
public:
  explicit PartElement(NSAccessibilityElement& element)
      : element_(std::static_pointer_cast<NSAccessibilityElement>(element.shared_from_this()))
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
    std::vector<QAccessibleInterface*> result;
    if (auto element = element_.lock())
      for (const auto& child : element->accessibilityChildren())
        if (auto* found = interfaceOf(child.get()))
          result.push_back(found);
    return result;
  }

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

QAccessibleInterface* labelFor(WindowHost& host)
{
  auto& labels = announcementLabels();
  auto found = labels.find(&host);
  if (found != labels.end())
    return QAccessible::accessibleInterface(found->second);
  const QAccessible::Id id = QAccessible::registerAccessibleInterface(new AnnouncementLabel(&host));
  labels[&host] = id;
  const QWidget* key = &host;
  QObject::connect(&host, &QObject::destroyed, qApp, [key, id] {
    announcementLabels().erase(key);
    QAccessible::deleteAccessibleInterface(id);
  });
  return QAccessible::accessibleInterface(id);
}

std::function<void(QAccessibleEvent&)>& eventObserver()
{
  static std::function<void(QAccessibleEvent&)> observer;
  return observer;
}

void send(QAccessibleEvent& event)
{
  if (eventObserver())
    eventObserver()(event);
  QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* factory(const QString&, QObject* object)
{
  if (auto* view = dynamic_cast<ViewWidget*>(object))
    return new ViewElement(view);
  if (auto* host = dynamic_cast<WindowHost*>(object))
    return new WindowElement(host);
  return nullptr;
}

} // namespace

void AccessibleBridge::ensureInstalled()
{
  static const bool installed = [] {
    QAccessible::installFactory(&factory);
    return true;
  }();
  (void)installed;
}

QAccessibleInterface* AccessibleBridge::interfaceFor(NSObject* element) { return interfaceOf(element); }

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
  if (element.accessibilitySubrole() == NSAccessibilitySwitchSubrole)
    return QAccessible::CheckBox;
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
  if ((!QAccessible::isActive() && !eventObserver()) || !element)
    return;
  if (name == NSAccessibilityAnnouncementRequestedNotification) {
    auto text = userInfo.find(NSAccessibilityAnnouncementKey);
    auto* window = windowOf(element.get());
    if (text == userInfo.end() || !window)
      return;
    QAccessibleInterface* label = labelFor(window->host());
    label->setText(QAccessible::Name, valueText(text->second));
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    send(changed);
    QAccessibleEvent alert(label, QAccessible::Alert);
    send(alert);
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
}

QAccessibleInterface* AccessibleBridge::announcementLabel(QAccessibleInterface* window)
{
  if (!window || !window->object())
    return nullptr;
  auto found = announcementLabels().find(qobject_cast<QWidget*>(window->object()));
  return found == announcementLabels().end() ? nullptr : QAccessible::accessibleInterface(found->second);
}

} // namespace detail
