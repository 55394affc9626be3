#include "platform/appkit/graphics/detail/DesktopSettings.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>

namespace detail {

namespace {

const char* const portalService = "org.freedesktop.portal.Desktop";
const char* const portalPath = "/org/freedesktop/portal/desktop";
const char* const portalInterface = "org.freedesktop.portal.Settings";
const char* const appearanceGroup = "org.freedesktop.appearance";
const char* const a11yService = "org.a11y.Bus";
const char* const a11yPath = "/org/a11y/bus";
const char* const propertiesInterface = "org.freedesktop.DBus.Properties";
const char* const statusInterface = "org.a11y.Status";
const char* const screenReaderProperty = "ScreenReaderEnabled";

QVariant unwrap(QVariant value)
{
  while (value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  return value;
}

std::optional<QVariant> readPortal(const char* key)
{
  QDBusInterface portal(portalService, portalPath, portalInterface, QDBusConnection::sessionBus());
  if (!portal.isValid())
    return std::nullopt;
  QDBusMessage reply = portal.call("Read", appearanceGroup, key);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return std::nullopt;
  return unwrap(reply.arguments().first());
}

bool prefersDark(const QVariant& colorScheme) { return unwrap(colorScheme).toUInt() == 1; }

} // namespace

std::optional<bool> DesktopSettings::readPrefersDark()
{
  auto value = readPortal("color-scheme");
  return value ? std::optional(prefersDark(*value)) : std::nullopt;
}

std::optional<CGColor> DesktopSettings::readAccentColor()
{
  auto value = readPortal("accent-color");
  return value ? accentColorFrom(*value) : std::nullopt;
}

bool DesktopSettings::readScreenReaderEnabled()
{
  QDBusInterface properties(a11yService, a11yPath, propertiesInterface, QDBusConnection::sessionBus());
  if (!properties.isValid())
    return false;
  QDBusMessage reply = properties.call("Get", statusInterface, screenReaderProperty);
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         unwrap(reply.arguments().first()).toBool();
}

std::optional<CGColor> DesktopSettings::accentColorFrom(const QVariant& value)
{
  const QVariant inner = unwrap(value);
  if (inner.userType() != qMetaTypeId<QDBusArgument>())
    return std::nullopt;
  const QDBusArgument argument = inner.value<QDBusArgument>();
  if (argument.currentSignature() != "(ddd)")
    return std::nullopt;
  double r = -1, g = -1, b = -1;
  argument.beginStructure();
  argument >> r >> g >> b;
  argument.endStructure();
  if (r < 0 || r > 1 || g < 0 || g > 1 || b < 0 || b > 1)
    return std::nullopt;
  return CGColor{r, g, b, 1};
}

void DesktopSettings::listen()
{
  auto bus = QDBusConnection::sessionBus();
  bus.connect(portalService, portalPath, portalInterface, "SettingChanged", this,
              SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
  bus.connect(a11yService, a11yPath, propertiesInterface, "PropertiesChanged", this,
              SLOT(accessibilityPropertiesChanged(QString, QVariantMap, QStringList)));
}

void DesktopSettings::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
  if (group != appearanceGroup)
    return;
  if (key == "color-scheme")
    NSPlatformSettings::shared().setSystemAppearanceIsDark(prefersDark(value.variant()));
  else if (key == "accent-color")
    NSPlatformSettings::shared().setAccentColor(accentColorFrom(value.variant()));
}

void DesktopSettings::accessibilityPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                     const QStringList& invalidated)
{
  if (interface != statusInterface)
    return;
  if (changed.contains(screenReaderProperty))
    NSPlatformSettings::shared().setScreenReaderRunning(unwrap(changed.value(screenReaderProperty)).toBool());
  else if (invalidated.contains(screenReaderProperty))
    NSPlatformSettings::shared().setScreenReaderRunning(readScreenReaderEnabled());
}

} // namespace detail
