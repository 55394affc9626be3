#pragma once

#include "platform/appkit/graphics/CGColor.h"

#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace detail {

// The desktop's settings on the session bus: the appearance portal's colour scheme
// and accent colour, and the accessibility bus's screen-reader status. Reads them on
// request and, once listening, hands their changes to the platform settings.
class DesktopSettings : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

  // None when no portal answers.
  static std::optional<bool> readPrefersDark();
  static std::optional<CGColor> readAccentColor();
  static bool readScreenReaderEnabled();

  // An accent colour as the portal sends it, (ddd) in 0...1; out-of-range components
  // mean that the desktop sets none.
  static std::optional<CGColor> accentColorFrom(const QVariant& value);

  void listen();

public Q_SLOTS:
  void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
  void accessibilityPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                      const QStringList& invalidated);
};

} // namespace detail
