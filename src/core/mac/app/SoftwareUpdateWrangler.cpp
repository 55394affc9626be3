#include "core/mac/app/SoftwareUpdateWrangler.h"

#include "core/mac/app/DebugConsole.h"
#include "core/mac/app/SWComparator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/logging/LogDebug.h"
#include "platform/update/UpdaterController.h"
#include "platform/update/UpdaterDelegate.h"

#include <charconv>

namespace {

constexpr const char* fallbackAppName = "Lexishelf";
constexpr const char* fallbackAppVersion = "8.1";
constexpr const char* versionCheckPath = "versions/check";

std::string replacingAll(std::string text, const std::string& what, const std::string& with)
{
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

std::string developmentVariant(const std::string& url) { return replacingAll(url, "api.", "api-dev."); }

std::string decimal(double value)
{
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

} // namespace

// The updater's questions and reports, answered from the wrangler's state; mirrored to
// the debug console so that the test panel shows what the updater did.
class SoftwareUpdateWrangler::Delegate : public UpdaterDelegate {
public:
  explicit Delegate(const SoftwareUpdateWrangler& wrangler) : wrangler_(wrangler) {}

  std::optional<std::string> feedURLString(Updater&) override
  {
    appendToDebugConsole("feedURLString: " + wrangler_.upgradeServer());
    return wrangler_.upgradeServer();
  }

  std::shared_ptr<VersionComparison> versionComparator(Updater&) override
  {
    if (wrangler_.usingGenericAppcast())
      return nullptr;
    return std::make_shared<SWComparator>();
  }

  void didFinishLoading(Updater&, const Appcast& appcast) override
  {
    if (appcast.items.empty()) {
      appendToDebugConsole("No appcast found");
      return;
    }
    appendToDebugConsole("Found " + std::to_string(appcast.items.size()) + " updates:");
    for (const auto& item : appcast.items)
      appendToDebugConsole(item.displayVersionString + " " + item.dateString.value_or("unknown date"));
  }

  void didFindValidUpdate(Updater&, const AppcastItem& item) override
  {
    appendToDebugConsole("Found valid update: " + item.displayVersionString + " (" + item.versionString + ")");
  }

  void updaterDidNotFindUpdate(Updater&) override { appendToDebugConsole("Did not find update"); }

  void updaterDidNotFindUpdate(Updater&, const NSError& error) override
  {
    appendToDebugConsole("Did not find update: " + error.localizedDescription());
  }

private:
  const SoftwareUpdateWrangler& wrangler_;
};

SoftwareUpdateWrangler::SoftwareUpdateWrangler() : SoftwareUpdateWrangler(Bundle::main()) {}

SoftwareUpdateWrangler::SoftwareUpdateWrangler(const Bundle& bundle)
    : bundle_(bundle), delegate_(std::make_shared<Delegate>(*this)),
      nightlyURLBaseString_(DemoService::updateFeedBase(DemoService::shippedDirectory())),
      upgradeProdURLString_(std::string(defaultUpgradeBaseURLString) + versionCheckPath),
      upgradeDevURLString_(developmentVariant(upgradeProdURLString_)), upgradeServer_(upgradeProdURLString_),
      JQServerAppIdentifier_(bundle.infoText("JQServerAppIdentifier").value_or(""))
{
}

SoftwareUpdateWrangler::~SoftwareUpdateWrangler() = default;

void SoftwareUpdateWrangler::setup(const std::string& url)
{
  assertMainThread("SoftwareUpdateWrangler::setup");
  logDebug("setup(" + url + ") '" + bundleAppName() + "' '" + JQServerAppIdentifier_ + "'");
  std::string feed = url;
  if (feed.empty()) {
    logDebug(std::string("defaulting upgrade url to (") + defaultUpgradeBaseURLString + ")");
    feed = defaultUpgradeBaseURLString;
  }
  if (const auto identifier = bundle_.infoText("JQAppcastIdentifier"); identifier && !identifier->empty()) {
    feed = nightlyURLBaseString_ + *identifier + "/appcast.xml";
    usingGenericAppcast_ = true;
    logDebug("overriding upgrade url to (" + feed + ")");
  } else if (feed.find(versionCheckHost) == std::string::npos) {
    usingGenericAppcast_ = true;
  }
  if (usingGenericAppcast_) {
    genericAppcastURLString_ = feed;
  } else {
    upgradeProdURLString_ = feed + versionCheckPath;
    upgradeDevURLString_ = developmentVariant(upgradeProdURLString_);
  }

  updaterController_ = std::make_unique<UpdaterController>(true, delegate_);
  auto& updater = updaterController_->updater();
  updater.setSendsSystemProfile(false);
  updater.clearFeedURLFromUserDefaults();

  logDebug("app: " + bundleAppName());
  const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
  logDebug("automaticallyChecksForUpdates: " + flag(updater.automaticallyChecksForUpdates()));
  logDebug("automaticallyDownloadsUpdates: " + flag(updater.automaticallyDownloadsUpdates()));
  const auto lastCheck = updater.lastUpdateCheckDate();
  logDebug("lastUpdateCheckDate: " + (lastCheck ? lastCheck->iso8601String() : std::string("none")));
  logDebug("updateCheckInterval: " + decimal(updater.updateCheckInterval()));
  // The automatic checks the updater has just scheduled read the same feed, with the same
  // user agent, as a menu check would, not the service's default address.
  useChosenFeed();
}

void SoftwareUpdateWrangler::useChosenFeed()
{
  const std::string feed = usingGenericAppcast_    ? genericAppcastURLString_
                           : usesDevelopmentServer() ? upgradeDevURLString_
                                                     : upgradeProdURLString_;
  const std::string userAgent = generateUserAgent(userAgentLocale(Localization::main()),
                                                 ProcessInfo::processInfo().operatingSystemVersionString(),
                                                 usingGenericAppcast_ ? bundleAppName() : JQServerAppIdentifier_,
                                                 bundleAppVersion());
  setSoftwareUpdateValues(feed, userAgent);
}

void SoftwareUpdateWrangler::setSoftwareUpdateValues(const std::string& upgradeServer, const std::string& userAgent)
{
  assertMainThread("SoftwareUpdateWrangler::setSoftwareUpdateValues");
  if (!updaterController_) {
    logDebug("updateController is nil");
    return;
  }
  upgradeServer_ = upgradeServer;
  appendToDebugConsole("upgradeServer: " + upgradeServer);
  logDebug("upgradeServer: " + upgradeServer);
  updaterController_->updater().setUserAgentString(userAgent);
  appendToDebugConsole("userAgentString: " + userAgent);
}

void SoftwareUpdateWrangler::doUpdateCheck(const std::any& sender)
{
  assertMainThread("SoftwareUpdateWrangler::doUpdateCheck");
  if (!updaterController_) {
    logDebug("updateController is nil");
    return;
  }
  useChosenFeed();
  if (!sender.has_value())
    updaterController_->updater().checkForUpdatesInBackground();
  else
    updaterController_->checkForUpdates(nullptr);
}

void SoftwareUpdateWrangler::doDebugUpdateCheck(const std::any&, const std::string& upgradeServer,
                                                const std::string& userAgent)
{
  assertMainThread("SoftwareUpdateWrangler::doDebugUpdateCheck");
  appendToDebugConsole("doDebugUpdateCheck()");
  if (!updaterController_) {
    logDebug("updateController is nil");
    return;
  }
  setSoftwareUpdateValues(upgradeServer, userAgent);
  updaterController_->checkForUpdates(nullptr);
}

std::string SoftwareUpdateWrangler::generateUserAgent(const std::string& locale, const std::string& osVersion,
                                                      const std::string& appID, const std::string& appVersion) const
{
  const std::string localePart = locale.empty() ? "" : "; " + locale;
  const std::string userAgent = String::format("%@/%@ (Mac OS/%@%@) ", appID, appVersion, osVersion, localePart) +
                                Updater::productName + "/1.0";
  logDebug("userAgent: " + userAgent);
  return userAgent;
}

bool SoftwareUpdateWrangler::usesDevelopmentServer() const
{
  auto& defaults = UserDefaults::standard();
  defaults.synchronize();
  return defaults.string("JQLoginServer") == "1";
}

std::string SoftwareUpdateWrangler::bundleAppVersion() const
{
  return bundle_.infoText("CFBundleShortVersionString").value_or(fallbackAppVersion);
}

std::string SoftwareUpdateWrangler::bundleAppName() const
{
  return bundle_.infoText("CFBundleName").value_or(fallbackAppName);
}

std::string userAgentLocale(const Localization& table)
{
  static const std::string key = "CurrentUserAgentLocale";
  const std::string locale = table.localizedString(key);
  return locale == key ? "" : locale;
}
