#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/DesktopSettings.h"

#include <gtest/gtest.h>

namespace {

using detail::DesktopSettings;

// The change signals as the session bus would deliver them; nothing here reads the
// desktop itself.
TEST(DesktopSettings, ThePortalsColourSchemeChangesTheSystemAppearance)
{
  DesktopSettings settings;
  int changes = 0;
  const int observer = NSPlatformSettings::shared().addObserver([&] { ++changes; });
  struct Case {
    const char* group;
    const char* key;
    QVariant value;
    bool dark;
  };
  const Case cases[] = {
      {"org.freedesktop.appearance", "color-scheme", QVariant(1u), true},
      {"org.freedesktop.appearance", "color-scheme", QVariant(2u), false}, // prefers light
      {"org.freedesktop.appearance", "color-scheme", QVariant(1u), true},
      {"org.freedesktop.appearance", "color-scheme", QVariant(0u), false}, // no preference
      {"org.gnome.desktop.interface", "color-scheme", QVariant(1u), false}, // another group
      {"org.freedesktop.appearance", "contrast", QVariant(1u), false},
  };
  for (const auto& c : cases) {
    settings.portalSettingChanged(c.group, c.key, QDBusVariant(c.value));
    EXPECT_EQ(NSPlatformSettings::shared().systemAppearanceIsDark(), c.dark) << c.group << " " << c.key;
  }
  EXPECT_EQ(changes, 4);
  NSPlatformSettings::shared().removeObserver(observer);
}

TEST(DesktopSettings, TheAccessibilityStatusSaysWhetherAScreenReaderRuns)
{
  DesktopSettings settings;
  settings.accessibilityPropertiesChanged("org.a11y.Status", {{"ScreenReaderEnabled", true}}, {});
  EXPECT_TRUE(NSPlatformSettings::shared().isScreenReaderRunning());
  settings.accessibilityPropertiesChanged("org.a11y.Status", {{"IsEnabled", false}}, {});
  EXPECT_TRUE(NSPlatformSettings::shared().isScreenReaderRunning()) << "another property";
  settings.accessibilityPropertiesChanged("org.a11y.Other", {{"ScreenReaderEnabled", false}}, {});
  EXPECT_TRUE(NSPlatformSettings::shared().isScreenReaderRunning()) << "another interface";
  settings.accessibilityPropertiesChanged("org.a11y.Status", {{"ScreenReaderEnabled", false}}, {});
  EXPECT_FALSE(NSPlatformSettings::shared().isScreenReaderRunning());
}

TEST(DesktopSettings, AnAccentColourOfAnotherFormReadsAsNone)
{
  EXPECT_EQ(DesktopSettings::accentColorFrom(QVariant(1u)), std::nullopt);
  EXPECT_EQ(DesktopSettings::accentColorFrom(QVariant()), std::nullopt);
}

} // namespace
