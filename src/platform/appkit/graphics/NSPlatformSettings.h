#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/CGColor.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A display as the kit sees it, in AppKit screen coordinates.
struct PlatformScreen {
  NSRect frame;
  NSRect visibleFrame;
  CGFloat backingScaleFactor = 1;
  friend bool operator==(const PlatformScreen&, const PlatformScreen&) = default;
};

// Global settings the desktop does not express in AppKit terms. The application reads
// them from the desktop where it can (startDesktopReaders); under test they start
// from fixed defaults before each test and change only through the setters.
class NSPlatformSettings {
public:
  static NSPlatformSettings& shared();

  bool isFullKeyboardAccessEnabled() const { return fullKeyboardAccess_; }
  void setFullKeyboardAccessEnabled(bool enabled);
  bool isScreenReaderRunning() const { return screenReader_; }
  void setScreenReaderRunning(bool running);
  // Read afresh at each use: the desktop's direction unless set here.
  NSUserInterfaceLayoutDirection userInterfaceLayoutDirection() const;
  void setUserInterfaceLayoutDirection(std::optional<NSUserInterfaceLayoutDirection> direction);
  bool systemAppearanceIsDark() const;
  void setSystemAppearanceIsDark(bool dark);
  // None when the desktop offers no accent colour of its own.
  std::optional<CGColor> accentColor() const { return accentColor_; }
  void setAccentColor(std::optional<CGColor> color);
  double doubleClickInterval() const { return doubleClickInterval_; }
  void setDoubleClickInterval(double seconds);
  // How much larger than standard the user wants text (declarative screens' scaled
  // metrics); 1.0, the desktop offering no such setting in AppKit's terms.
  double textSizeFactor() const { return textSizeFactor_; }
  void setTextSizeFactor(double factor);
  // The first screen is the primary one.
  std::vector<PlatformScreen> screens() const;
  void setScreens(std::vector<PlatformScreen> screens);
  CGFloat primaryScreenHeight() const;
  const std::string& systemFontFamily() const { return systemFontFamily_; }
  void setSystemFontFamily(std::string family);

  // Called after every change of a setting.
  int addObserver(std::function<void()> changed);
  void removeObserver(int id);

  // The application's start: reads the desktop (appearance portal, AT-SPI status,
  // style hints, screens) and follows its changes. Never called under test.
  void startDesktopReaders();

  void resetToDefaults();

private:
  NSPlatformSettings();
  void changed();

  bool fullKeyboardAccess_ = true;
  bool screenReader_ = false;
  std::optional<NSUserInterfaceLayoutDirection> layoutDirection_;
  std::optional<CGColor> accentColor_;
  double doubleClickInterval_ = 0.5;
  double textSizeFactor_ = 1;
  std::vector<PlatformScreen> screens_;
  std::string systemFontFamily_;
  bool liveScreens_ = false;
  std::vector<std::pair<int, std::function<void()>>> observers_;
  int nextObserver_ = 1;
};
