#include "platform/appkit/accessibility/detail/AccessibleEventFilter.h"

#include "platform/appkit/accessibility/detail/AccessibleBridge.h"
#include "platform/appkit/accessibility/detail/AtspiSignals.h"
#include "platform/appkit/views/detail/ViewWidget.h"

#include <QAccessible>
#include <QLineEdit>

namespace detail::AccessibleEventFilter {

namespace {

QAccessible::UpdateHandler& qtHandler()
{
  static QAccessible::UpdateHandler handler = nullptr;
  return handler;
}

bool isTextChange(QAccessible::Event type)
{
  switch (type) {
  case QAccessible::TextInserted:
  case QAccessible::TextRemoved:
  case QAccessible::TextUpdated:
  case QAccessible::TextCaretMoved:
  case QAccessible::TextSelectionChanged:
  case QAccessible::ValueChanged:
    return true;
  default:
    return false;
  }
}

// A line edit a field of the kit edits in (its parent is a view's widget).
bool isFieldEditor(QObject* object)
{
  auto* editor = qobject_cast<QLineEdit*>(object);
  return editor && ViewWidget::of(editor->parentWidget());
}

// Hands the event on as Qt would without this filter.
void forward(QAccessibleEvent* event)
{
  QAccessible::UpdateHandler mine = QAccessible::installUpdateHandler(qtHandler());
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(mine);
}

void handle(QAccessibleEvent* event)
{
  if (!admits(*event))
    return;
  // Qt 6.4 names the object where the new text belongs.
  if (event->type() == QAccessible::NameChanged || event->type() == QAccessible::DescriptionChanged) {
    QAccessibleInterface* changed = event->accessibleInterface();
    const bool name = event->type() == QAccessible::NameChanged;
    AtspiSignals::propertyChanged(changed, name ? QStringLiteral("accessible-name") : QStringLiteral("accessible-description"),
                                  changed->text(name ? QAccessible::Name : QAccessible::Description));
    return;
  }
  if (event->type() == QAccessible::Focus) {
    QAccessibleInterface* focused = event->accessibleInterface();
    if (QAccessibleInterface* target = focusTarget(focused); target && target != focused) {
      QAccessibleEvent redirected(target, QAccessible::Focus);
      forward(&redirected);
      return;
    }
  }
  forward(event);
}

} // namespace

void install()
{
  static const bool installed = [] {
    qtHandler() = QAccessible::installUpdateHandler(&handle);
    return true;
  }();
  (void)installed;
}

bool admits(QAccessibleEvent& event)
{
  if (!isTextChange(event.type()) || !isFieldEditor(event.object()))
    return true;
  return static_cast<QWidget*>(event.object())->hasFocus();
}

QAccessibleInterface* focusTarget(QAccessibleInterface* focused)
{
  // Only the bridge's own tables are looked into: an interface another library hands
  // over (the web engine's) may be of a class built without type information.
  if (!AccessibleBridge::isOwn(focused) || !focused->isValid())
    return focused;
  const QAccessible::Role role = focused->role();
  if (role != QAccessible::Table && role != QAccessible::Tree && role != QAccessible::List)
    return focused;
  for (int i = 0; i < focused->childCount(); ++i) {
    QAccessibleInterface* child = focused->child(i);
    if (child && child->isValid() && (child->role() == QAccessible::Row || child->role() == QAccessible::TreeItem) &&
        child->state().focused)
      return child;
  }
  return focused;
}

} // namespace detail::AccessibleEventFilter
