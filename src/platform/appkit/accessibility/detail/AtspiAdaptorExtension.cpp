#include "platform/appkit/accessibility/detail/AtspiAdaptorExtension.h"

#include "platform/appkit/accessibility/detail/AccessibleBridge.h"
#include "platform/appkit/accessibility/detail/AtspiSignals.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace detail::AtspiAdaptorExtension::wire {

// AT-SPI's object reference (bus name, object path) and relation (type, targets).
struct Reference {
  QString service;
  QDBusObjectPath path;
};
struct Relation {
  unsigned type = 0;
  QList<Reference> targets;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Reference& reference)
{
  argument.beginStructure();
  argument << reference.service << reference.path;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Reference& reference)
{
  argument.beginStructure();
  argument >> reference.service >> reference.path;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const Relation& relation)
{
  argument.beginStructure();
  argument << relation.type << relation.targets;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Relation& relation)
{
  argument.beginStructure();
  argument >> relation.type >> relation.targets;
  argument.endStructure();
  return argument;
}

} // namespace detail::AtspiAdaptorExtension::wire

Q_DECLARE_METATYPE(detail::AtspiAdaptorExtension::wire::Reference)
Q_DECLARE_METATYPE(detail::AtspiAdaptorExtension::wire::Relation)

namespace detail::AtspiAdaptorExtension {

namespace {

using namespace wire;

// AT-SPI's numbers (atspi-constants.h).
constexpr unsigned treeItemRole = 91;
constexpr unsigned nodeChildOfRelation = 7;

const QString accessiblesPath = QStringLiteral("/org/a11y/atspi/accessible");

QAccessibleInterface* interfaceAt(const QString& path)
{
  const QString prefix = accessiblesPath + QLatin1Char('/');
  if (!path.startsWith(prefix))
    return nullptr;
  bool isNumber = false;
  const QAccessible::Id id = path.mid(prefix.size()).toUInt(&isNumber);
  // Only the bridge's own: another library's interface may have no type information
  // to check a call on it with, and there is nothing to add to what Qt says of it.
  QAccessibleInterface* found = isNumber ? QAccessible::accessibleInterface(id) : nullptr;
  return AccessibleBridge::isOwn(found) && found->isValid() ? found : nullptr;
}

void reply(const QDBusMessage& message, const QDBusConnection& connection, const QVariant& value)
{
  connection.send(message.createReply(value));
}

// Answers what Qt's bridge cannot; false leaves the call to it.
bool answered(const QDBusMessage& message, const QDBusConnection& connection)
{
  if (message.type() != QDBusMessage::MethodCallMessage ||
      message.interface() != QLatin1String("org.a11y.atspi.Accessible"))
    return false;
  QAccessibleInterface* element = interfaceAt(message.path());
  if (!element)
    return false;
  const QString member = message.member();
  if (member == QLatin1String("GetRole")) {
    if (auto role = roleOf(element)) {
      reply(message, connection, QVariant::fromValue(*role));
      return true;
    }
  } else if (member == QLatin1String("GetRoleName") || member == QLatin1String("GetLocalizedRoleName")) {
    if (roleOf(element)) {
      reply(message, connection, QStringLiteral("tree item"));
      return true;
    }
  } else if (member == QLatin1String("GetAttributes")) {
    const auto attributes = attributesOf(element);
    if (!attributes.isEmpty()) {
      reply(message, connection, QVariant::fromValue(attributes));
      return true;
    }
  } else if (member == QLatin1String("GetRelationSet")) {
    // The bridge's elements have no relations of Qt's; an outline row has its parent.
    if (QAccessibleInterface* parent = AccessibleBridge::extrasOf(element).nodeParent) {
      const Reference target{connection.baseService(), QDBusObjectPath(AtspiSignals::pathOf(parent))};
      reply(message, connection, QVariant::fromValue(QList<Relation>{{nodeChildOfRelation, {target}}}));
      return true;
    }
  }
  return false;
}

class Extension : public QDBusVirtualObject {
public:
  explicit Extension(QDBusVirtualObject* qt) : QDBusVirtualObject(qt), qt_(qt) {}

  QString introspect(const QString& path) const override { return qt_ ? qt_->introspect(path) : QString(); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
  {
    return answered(message, connection) || (qt_ && qt_->handleMessage(message, connection));
  }

private:
  QPointer<QDBusVirtualObject> qt_;
};

void registerTypes()
{
  static const bool registered = [] {
    qDBusRegisterMetaType<Reference>();
    qDBusRegisterMetaType<QList<Reference>>();
    qDBusRegisterMetaType<Relation>();
    qDBusRegisterMetaType<QList<Relation>>();
    qDBusRegisterMetaType<QMap<QString, QString>>();
    return true;
  }();
  (void)registered;
}

// Qt's bridge registers its adaptor once, when it first becomes active; the
// extension takes its place and hands it what it does not answer.
void stepIn()
{
  QDBusConnection bus = AtspiSignals::bridgeConnection();
  if (!bus.isConnected())
    return;
  static QPointer<QObject> current;
  QObject* registered = bus.objectRegisteredAt(accessiblesPath);
  auto* qt = qobject_cast<QDBusVirtualObject*>(registered);
  if (!qt || registered == current)
    return;
  registerTypes();
  bus.unregisterObject(accessiblesPath);
  auto* extension = new Extension(qt);
  if (!bus.registerVirtualObject(accessiblesPath, extension, QDBusConnection::SubPath)) {
    delete extension;
    bus.registerVirtualObject(accessiblesPath, qt, QDBusConnection::SubPath);
    return;
  }
  current = extension;
}

class BridgeStart : public QAccessible::ActivationObserver {
public:
  // Qt registers its adaptor right after telling observers: step in once it has.
  void accessibilityActiveChanged(bool active) override
  {
    if (active)
      QTimer::singleShot(0, &stepIn);
  }
};

} // namespace

void followBridge()
{
  static BridgeStart start;
  static const bool installed = [] {
    QAccessible::installActivationObserver(&start);
    return true;
  }();
  (void)installed;
  if (QAccessible::isActive())
    QTimer::singleShot(0, &stepIn);
}

std::optional<unsigned> roleOf(QAccessibleInterface* element)
{
  // Qt calls a tree item a table cell; the bridge's rows of outlines are tree items.
  if (element && element->isValid() && element->role() == QAccessible::TreeItem &&
      AccessibleBridge::extrasOf(element).level > 0)
    return treeItemRole;
  return std::nullopt;
}

QMap<QString, QString> attributesOf(QAccessibleInterface* element)
{
  QMap<QString, QString> attributes;
  const auto extras = AccessibleBridge::extrasOf(element);
  if (extras.level > 0)
    attributes.insert(QStringLiteral("level"), QString::number(extras.level));
  if (extras.position > 0) {
    attributes.insert(QStringLiteral("posinset"), QString::number(extras.position));
    attributes.insert(QStringLiteral("setsize"), QString::number(extras.setSize));
  }
  if (!extras.placeholder.isEmpty())
    attributes.insert(QStringLiteral("placeholder-text"), extras.placeholder);
  return attributes;
}

} // namespace detail::AtspiAdaptorExtension
