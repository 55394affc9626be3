#include "platform/appkit/accessibility/detail/AtspiSignals.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace detail::AtspiSignals {

namespace {

// An object reference as AT-SPI spells it: (bus name, object path).
QVariant reference(const QDBusConnection& connection, const QString& path)
{
  QDBusArgument argument;
  argument.beginStructure();
  argument << connection.baseService() << QDBusObjectPath(path);
  argument.endStructure();
  return QVariant::fromValue(argument);
}

void send(QAccessibleInterface* source, const QString& member, const QString& detail, int detail1,
          const QVariant& data)
{
  QDBusConnection connection = bridgeConnection();
  if (!connection.isConnected() || !source || !source->isValid())
    return;
  const QString path = pathOf(source);
  QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
  signal.setArguments({detail, detail1, 0, QVariant::fromValue(QDBusVariant(data)),
                       reference(connection, QStringLiteral("/org/a11y/atspi/accessible/root"))});
  connection.send(signal);
}

} // namespace

// The name Qt's bridge gives its connection to the accessibility bus.
QDBusConnection bridgeConnection() { return QDBusConnection(QStringLiteral("a11y")); }

QString pathOf(QAccessibleInterface* element)
{
  if (!element || !element->isValid())
    return QStringLiteral("/org/a11y/atspi/null");
  if (element->role() == QAccessible::Application)
    return QStringLiteral("/org/a11y/atspi/accessible/root");
  return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(element));
}

void stateChanged(QAccessibleInterface* source, const QString& state, bool on)
{
  send(source, QStringLiteral("StateChanged"), state, on ? 1 : 0, QVariant(0));
}

void propertyChanged(QAccessibleInterface* source, const QString& property, const QString& text)
{
  send(source, QStringLiteral("PropertyChange"), property, 0, QVariant(text));
}

void activeDescendantChanged(QAccessibleInterface* source, QAccessibleInterface* descendant)
{
  send(source, QStringLiteral("ActiveDescendantChanged"), QString(), 0, reference(bridgeConnection(), pathOf(descendant)));
}

} // namespace detail::AtspiSignals
