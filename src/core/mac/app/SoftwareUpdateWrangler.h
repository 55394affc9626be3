#pragma once

#include <any>
#include <memory>
#include <string>

class Bundle;
class Localization;
class UpdaterController;

// Puts the updater behind the application: chooses the feed it reads (the version-check
// service, or a plain appcast), builds the user agent sent with feed requests, answers
// the updater's requests for the feed and the version order, and mirrors what it finds
// to the log and the debug console. Main thread.
class SoftwareUpdateWrangler {
public:
  // Reads the application's Info.json.
  SoftwareUpdateWrangler();
  // Reads the given bundle's Info.json instead (tests); the bundle must outlive this.
  explicit SoftwareUpdateWrangler(const Bundle& bundle);
  ~SoftwareUpdateWrangler();
  SoftwareUpdateWrangler(const SoftwareUpdateWrangler&) = delete;
  SoftwareUpdateWrangler& operator=(const SoftwareUpdateWrangler&) = delete;

  // Chooses the feed from the edition's update location (empty: the service's default
  // address; the bundle's appcast identifier wins over both), creates the updater
  // controller, which starts the automatic checks the updater's settings ask for, and
  // sets the feed and user agent those checks use.
  void setup(const std::string& url);
  // None until setup(_:) has run.
  UpdaterController* updaterController() const { return updaterController_.get(); }

  // The menu command: with a sender a user-initiated check, without one a background
  // check, each with the feed and user agent chosen from this object's state.
  void doUpdateCheck(const std::any& sender);
  // The test panel's check: a user-initiated check with the given feed and user agent,
  // which stay in force until the next menu check.
  void doDebugUpdateCheck(const std::any& sender, const std::string& upgradeServer, const std::string& userAgent);
  void setSoftwareUpdateValues(const std::string& upgradeServer, const std::string& userAgent);

  // "appID/appVersion (Mac OS/osVersion; locale) AppUpdater/1.0", without "; locale"
  // when the locale is empty.
  std::string generateUserAgent(const std::string& locale, const std::string& osVersion, const std::string& appID,
                                const std::string& appVersion) const;

  // True when the developer override JQLoginServer is "1".
  bool usesDevelopmentServer() const;
  std::string bundleAppVersion() const;
  std::string bundleAppName() const;

  const std::string& nightlyURLBaseString() const { return nightlyURLBaseString_; }
  const std::string& upgradeProdURLString() const { return upgradeProdURLString_; }
  const std::string& upgradeDevURLString() const { return upgradeDevURLString_; }
  const std::string& upgradeServer() const { return upgradeServer_; }
  bool usingGenericAppcast() const { return usingGenericAppcast_; }
  const std::string& genericAppcastURLString() const { return genericAppcastURLString_; }
  const std::string& JQServerAppIdentifier() const { return JQServerAppIdentifier_; }

  // The update service the feeds are on when the edition names none, and the host that
  // tells its addresses from those of plain appcasts.
  static constexpr const char* defaultUpgradeBaseURLString = "https://api.lexishelf.example/v3/";
  static constexpr const char* versionCheckHost = "api.lexishelf.example";

private:
  class Delegate;

  // The feed and user agent of a menu check: the plain appcast, else the service's
  // development or production address; the bundle name or the service's identifier.
  void useChosenFeed();

  const Bundle& bundle_;
  std::shared_ptr<Delegate> delegate_;
  std::unique_ptr<UpdaterController> updaterController_;
  std::string nightlyURLBaseString_;
  std::string upgradeProdURLString_;
  std::string upgradeDevURLString_;
  std::string upgradeServer_;
  bool usingGenericAppcast_ = false;
  std::string genericAppcastURLString_;
  std::string JQServerAppIdentifier_;
};

// The locale code the user agent names: the table's text for "CurrentUserAgentLocale",
// empty when the table has none.
std::string userAgentLocale(const Localization& table);
