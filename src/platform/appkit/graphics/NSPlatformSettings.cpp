#include "platform/appkit/graphics/NSPlatformSettings.h"

#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/detail/DesktopSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyleHints>

#include <cstdlib>
#include <cstring>

namespace {

bool paletteLooksDark()
{
  const QColor window = QGuiApplication::palette().color(QPalette::Window);
  return window.lightnessF() < 0.5;
}

std::vector<PlatformScreen> desktopScreens()
{
  std::vector<PlatformScreen> result;
  const auto screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary)
    return result;
  const CGFloat height = primary->geometry().height();
  auto add = [&](QScreen* screen) {
    result.push_back({detail::Geometry::screenRect(screen->geometry(), height),
                      detail::Geometry::screenRect(screen->availableGeometry(), height), screen->devicePixelRatio()});
  };
  add(primary);
  for (QScreen* screen : screens)
    if (screen != primary)
      add(screen);
  return result;
}

std::string installedSystemFontFamily()
{
  if (QFontDatabase::families().contains("Roboto"))
    return "Roboto";
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString();
}

// Qt's own widgets (menus, editors, dialogs) take the application font: it carries
// the same family as the system font, so that one family shows everywhere.
void useFamilyForQtWidgets(const std::string& family)
{
  if (!qApp)
    return;
  QFont font = QApplication::font();
  font.setFamilies({QString::fromStdString(family)});
  QApplication::setFont(font);
}

// Follows desktop changes that reach Qt as application events.
class DesktopWatcher : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == qApp && (event->type() == QEvent::ApplicationPaletteChange ||
                            event->type() == QEvent::ThemeChange))
      NSPlatformSettings::shared().setSystemAppearanceIsDark(
          detail::DesktopSettings::readPrefersDark().value_or(paletteLooksDark()));
    return false;
  }
};

} // namespace

NSPlatformSettings& NSPlatformSettings::shared()
{
  static auto& settings =
      TestHooks::clearedBeforeEachTest(*new NSPlatformSettings, [](NSPlatformSettings& s) { s.resetToDefaults(); });
  return settings;
}

NSPlatformSettings::NSPlatformSettings() { resetToDefaults(); }

void NSPlatformSettings::resetToDefaults()
{
  fullKeyboardAccess_ = true;
  screenReader_ = false;
  layoutDirection_.reset();
  accentColor_.reset();
  doubleClickInterval_ = 0.5;
  textSizeFactor_ = 1;
  screens_ = {PlatformScreen{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}, 1}};
  systemFontFamily_ = "Roboto";
  useFamilyForQtWidgets(systemFontFamily_);
  liveScreens_ = false;
  ApplicationAppearance::setSystemIsDark(false);
}

void NSPlatformSettings::setFullKeyboardAccessEnabled(bool enabled)
{
  fullKeyboardAccess_ = enabled;
  changed();
}

void NSPlatformSettings::setScreenReaderRunning(bool running)
{
  screenReader_ = running;
  changed();
}

NSUserInterfaceLayoutDirection NSPlatformSettings::userInterfaceLayoutDirection() const
{
  if (layoutDirection_)
    return *layoutDirection_;
  if (runContext() == RunContext::live && qApp)
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? NSUserInterfaceLayoutDirection::rightToLeft
                                                                  : NSUserInterfaceLayoutDirection::leftToRight;
  return NSUserInterfaceLayoutDirection::leftToRight;
}

void NSPlatformSettings::setUserInterfaceLayoutDirection(std::optional<NSUserInterfaceLayoutDirection> direction)
{
  layoutDirection_ = direction;
  changed();
}

bool NSPlatformSettings::systemAppearanceIsDark() const { return ApplicationAppearance::systemIsDark(); }

void NSPlatformSettings::setSystemAppearanceIsDark(bool dark)
{
  assertMainThread("NSPlatformSettings::setSystemAppearanceIsDark");
  if (dark == systemAppearanceIsDark())
    return;
  ApplicationAppearance::setSystemIsDark(dark);
  changed();
}

void NSPlatformSettings::setAccentColor(std::optional<CGColor> color)
{
  accentColor_ = color;
  NSColor::setSystemAccentColor(color);
  changed();
}

void NSPlatformSettings::setDoubleClickInterval(double seconds)
{
  doubleClickInterval_ = seconds;
  changed();
}

void NSPlatformSettings::setTextSizeFactor(double factor)
{
  textSizeFactor_ = factor > 0 ? factor : 1;
  changed();
}

std::vector<PlatformScreen> NSPlatformSettings::screens() const
{
  return liveScreens_ ? desktopScreens() : screens_;
}

void NSPlatformSettings::setScreens(std::vector<PlatformScreen> screens)
{
  screens_ = std::move(screens);
  liveScreens_ = false;
  changed();
}

CGFloat NSPlatformSettings::primaryScreenHeight() const
{
  auto all = screens();
  return all.empty() ? 0 : all.front().frame.height();
}

void NSPlatformSettings::setSystemFontFamily(std::string family)
{
  systemFontFamily_ = std::move(family);
  useFamilyForQtWidgets(systemFontFamily_);
  changed();
}

int NSPlatformSettings::addObserver(std::function<void()> changed)
{
  observers_.emplace_back(nextObserver_, std::move(changed));
  return nextObserver_++;
}

void NSPlatformSettings::removeObserver(int id)
{
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void NSPlatformSettings::changed()
{
  auto copy = observers_;
  for (auto& [id, observer] : copy)
    observer();
}

void NSPlatformSettings::startDesktopReaders()
{
  assertMainThread("NSPlatformSettings::startDesktopReaders");
  if (runContext() != RunContext::live)
    return;
  if (const char* access = std::getenv("LEXISHELF_FULL_KEYBOARD_ACCESS"))
    fullKeyboardAccess_ = std::strcmp(access, "0") != 0;
  screenReader_ = detail::DesktopSettings::readScreenReaderEnabled();
  doubleClickInterval_ = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
  liveScreens_ = true;
  systemFontFamily_ = installedSystemFontFamily();
  useFamilyForQtWidgets(systemFontFamily_);
  accentColor_ = detail::DesktopSettings::readAccentColor();
  NSColor::setSystemAccentColor(accentColor_);
  ApplicationAppearance::setSystemIsDark(detail::DesktopSettings::readPrefersDark().value_or(paletteLooksDark()));
  qApp->installEventFilter(new DesktopWatcher(qApp));
  (new detail::DesktopSettings(qApp))->listen();
  changed();
}
