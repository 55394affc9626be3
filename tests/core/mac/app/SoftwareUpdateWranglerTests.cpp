#include "core/mac/app/DebugConsole.h"
#include "core/mac/app/SWComparator.h"
#include "core/mac/app/SoftwareUpdateWrangler.h"
#include "platform/appkit/controls/NSTextView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/ScriptedURLSession.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/logging/LogCapture.h"
#include "platform/update/UpdaterController.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace {

Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }

// A bundle whose Info.json holds the given entries besides an identifier and a name.
class InfoBundle {
public:
  explicit InfoBundle(const std::string& extraEntries = "")
  {
    std::ofstream(folder_.path() / "Info.json")
        << R"({"CFBundleIdentifier": "org.example.reader", "CFBundleName": "Reader")" << extraEntries << "}";
  }
  const Bundle& bundle() const { return bundle_; }

private:
  TemporaryDirectory folder_;
  Bundle bundle_{folder_.path().string()};
};

// The debug console as the test panel registers it.
struct Console {
  std::shared_ptr<NSTextView> view = make<NSTextView>();
  Console() { debugConsoleTextView = view; }
  ~Console() { debugConsoleTextView.reset(); }
  std::string text() const
  {
    VirtualScheduler::current().runUntilIdle();
    return view->string();
  }
};

std::vector<std::string> debugLines(const LogCapture& capture)
{
  std::vector<std::string> lines;
  for (const auto& line : capture.lines())
    if (line.logger == "shared")
      lines.push_back(line.message);
  return lines;
}

const std::string base = SoftwareUpdateWrangler::defaultUpgradeBaseURLString;

} // namespace

TEST(DebugConsole, AppendsEachLineWithOneLineFeedOnALaterTurnWhileAViewIsRegistered)
{
  appendToDebugConsole("before any console");
  VirtualScheduler::current().runUntilIdle(); // dropped, and nothing fails

  Console console;
  console.view->setString("earlier\n");
  appendToDebugConsole("first");
  EXPECT_EQ(console.view->string(), "earlier\n") << "the line arrives on a later main-thread turn";
  std::thread([] { appendToDebugConsole("from a worker"); }).join();
  EXPECT_EQ(console.text(), "earlier\nfirst\nfrom a worker\n");

  appendToDebugConsole("after the panel went");
  console.view.reset();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_FALSE(debugConsoleTextView);
}

TEST(SWComparator, EveryPairIsAscendingButOneThatHolds10)
{
  struct Case {
    const char* a;
    const char* b;
    ComparisonResult result;
    const char* line;
  };
  using R = ComparisonResult;
  const Case cases[] = {
      {"2.3", "2.2", R::orderedAscending, "SWComparator versionA: 2.3 versionB: 2.2 result: false"},
      {"2.2", "2.3", R::orderedAscending, "SWComparator versionA: 2.2 versionB: 2.3 result: false"},
      {"2.2", "2.2", R::orderedAscending, "SWComparator versionA: 2.2 versionB: 2.2 result: false"},
      {"1.0", "9.9", R::orderedSame, "SWComparator versionA: 1.0 versionB: 9.9 result: true"},
      {"3", "1.0", R::orderedSame, "SWComparator versionA: 3 versionB: 1.0 result: true"},
      {"1.0.0", "1.00", R::orderedAscending, "SWComparator versionA: 1.0.0 versionB: 1.00 result: false"},
      {"", "", R::orderedAscending, "SWComparator versionA:  versionB:  result: false"},
  };
  Console console;
  std::string expected;
  for (const auto& c : cases) {
    EXPECT_EQ(SWComparator().compareVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
    expected += std::string(c.line) + "\n";
  }
  EXPECT_EQ(console.text(), expected);
}

TEST(SoftwareUpdateWrangler, StartsWithoutAnUpdaterOnTheServicesDefaultFeed)
{
  const InfoBundle info;
  SoftwareUpdateWrangler wrangler(info.bundle());
  EXPECT_EQ(wrangler.updaterController(), nullptr);
  EXPECT_EQ(wrangler.upgradeProdURLString(), base + "versions/check");
  EXPECT_EQ(wrangler.upgradeServer(), wrangler.upgradeProdURLString());
  EXPECT_EQ(wrangler.upgradeDevURLString(), "https://api-dev.lexishelf.example/v3/versions/check");
  EXPECT_FALSE(wrangler.usingGenericAppcast());
  EXPECT_EQ(wrangler.genericAppcastURLString(), "");
  EXPECT_EQ(wrangler.JQServerAppIdentifier(), "");
  EXPECT_EQ(wrangler.nightlyURLBaseString(), DemoService::updateFeedBase(DemoService::shippedDirectory()));

  const LogCapture capture;
  wrangler.doUpdateCheck(std::any(1));
  wrangler.doUpdateCheck({});
  wrangler.setSoftwareUpdateValues("https://elsewhere.example/feed.xml", "agent");
  EXPECT_EQ(debugLines(capture), std::vector<std::string>(3, "updateController is nil"));
  EXPECT_TRUE(Updater::recordedChecks().empty());
  EXPECT_EQ(wrangler.upgradeServer(), wrangler.upgradeProdURLString());
}

TEST(SoftwareUpdateWrangler, SetupChoosesTheFeed)
{
  struct Case {
    const char* name;
    std::string info;
    std::string url;
    bool generic;
    std::string genericURL;
    std::string production;
    std::string development;
  };
  const std::string nightly = DemoService::updateFeedBase(DemoService::shippedDirectory());
  const Case cases[] = {
      {"no location: the service's default", "", "", false, "", base + "versions/check",
       "https://api-dev.lexishelf.example/v3/versions/check"},
      {"another address on the service", "", "https://api.lexishelf.example/v4/", false, "",
       "https://api.lexishelf.example/v4/versions/check", "https://api-dev.lexishelf.example/v4/versions/check"},
      {"an address on another host: a plain appcast", "", "https://updates.example.org/reader/appcast.xml", true,
       "https://updates.example.org/reader/appcast.xml", base + "versions/check",
       "https://api-dev.lexishelf.example/v3/versions/check"},
      {"the appcast identifier wins", R"(, "JQAppcastIdentifier": "reader")", "https://api.lexishelf.example/v4/",
       true, nightly + "reader/appcast.xml", base + "versions/check",
       "https://api-dev.lexishelf.example/v3/versions/check"},
      {"an empty identifier counts for none", R"(, "JQAppcastIdentifier": "")", "", false, "",
       base + "versions/check", "https://api-dev.lexishelf.example/v3/versions/check"},
      {"an identifier that is not text counts for none", R"(, "JQAppcastIdentifier": 7)", "", false, "",
       base + "versions/check", "https://api-dev.lexishelf.example/v3/versions/check"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const InfoBundle info(c.info);
    SoftwareUpdateWrangler wrangler(info.bundle());
    wrangler.setup(c.url);
    ASSERT_NE(wrangler.updaterController(), nullptr);
    EXPECT_EQ(wrangler.usingGenericAppcast(), c.generic);
    EXPECT_EQ(wrangler.genericAppcastURLString(), c.genericURL);
    EXPECT_EQ(wrangler.upgradeProdURLString(), c.production);
    EXPECT_EQ(wrangler.upgradeDevURLString(), c.development);
    EXPECT_EQ(wrangler.upgradeServer(), c.generic ? c.genericURL : c.production) << "what automatic checks read";
  }
}

TEST(SoftwareUpdateWrangler, SetupTurnsOffTheSystemProfileDropsAnOldFeedLogsTheSettingsAndAimsAutomaticChecks)
{
  const InfoBundle info(R"(, "JQServerAppIdentifier": "reader-linux")");
  UserDefaults::standard().set(std::string("https://old.example/feed.xml"), "AppUpdater.feedURL");
  UserDefaults::standard().set(true, "AppUpdater.automaticallyChecksForUpdates");
  UserDefaults::standard().set(3600.0, "AppUpdater.updateCheckInterval");
  const LogCapture capture;
  SoftwareUpdateWrangler wrangler(info.bundle());
  wrangler.setup("");
  const std::string feed = base + "versions/check";
  const std::string os = ProcessInfo::processInfo().operatingSystemVersionString();
  const std::string userAgent = "reader-linux/8.1 (Mac OS/" + os + "; en) AppUpdater/1.0";

  auto& updater = wrangler.updaterController()->updater();
  EXPECT_FALSE(updater.sendsSystemProfile());
  EXPECT_EQ(UserDefaults::standard().object("AppUpdater.feedURL"), std::nullopt);
  EXPECT_TRUE(updater.automaticallyChecksForUpdates()) << "the updater's own settings stay";
  EXPECT_EQ(debugLines(capture), (std::vector<std::string>{
                                     "setup() 'Reader' 'reader-linux'",
                                     "defaulting upgrade url to (" + base + ")",
                                     "app: Reader",
                                     "automaticallyChecksForUpdates: true",
                                     "automaticallyDownloadsUpdates: false",
                                     "lastUpdateCheckDate: none",
                                     "updateCheckInterval: 3600",
                                     "userAgent: " + userAgent,
                                     "upgradeServer: " + feed,
                                 }));

  VirtualScheduler::current().advance(1);
  ASSERT_EQ(Updater::recordedChecks().size(), 1u) << "the automatic check, due at once";
  EXPECT_FALSE(Updater::recordedChecks()[0].userInitiated);
  EXPECT_EQ(Updater::recordedChecks()[0].feedURLString, feed);
  EXPECT_EQ(Updater::recordedChecks()[0].userAgent, userAgent);
  updater.setAutomaticallyChecksForUpdates(false);
}

TEST(SoftwareUpdateWrangler, UserAgentNamesTheApplicationTheSystemAndTheLocale)
{
  const InfoBundle info;
  const SoftwareUpdateWrangler wrangler(info.bundle());
  struct Case {
    const char* locale;
    const char* os;
    const char* app;
    const char* version;
    const char* userAgent;
  };
  const Case cases[] = {
      {"en", "Debian 12 (kernel 6.1)", "reader-linux", "2.4",
       "reader-linux/2.4 (Mac OS/Debian 12 (kernel 6.1); en) AppUpdater/1.0"},
      {"", "Debian 12", "Reader", "1.0", "Reader/1.0 (Mac OS/Debian 12) AppUpdater/1.0"},
      {"fr_CA", "", "", "", "/ (Mac OS/; fr_CA) AppUpdater/1.0"},
      {"%@", "%d", "a%@", "%%", "a%@/%% (Mac OS/%d; %@) AppUpdater/1.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wrangler.generateUserAgent(c.locale, c.os, c.app, c.version), c.userAgent);
}

TEST(SoftwareUpdateWrangler, UserAgentLocaleIsTheTablesTextOrNothing)
{
  EXPECT_EQ(userAgentLocale(Localization::main()), "en");
  const TemporaryDirectory folder;
  const auto write = [&](const std::string& name, const std::string& json) {
    std::ofstream(folder.path() / name) << json;
    return Localization((folder.path() / name).string());
  };
  EXPECT_EQ(userAgentLocale(write("fr.json", R"({"CurrentUserAgentLocale": "fr"})")), "fr");
  EXPECT_EQ(userAgentLocale(write("none.json", R"({"Cancel": "Annuler"})")), "");
}

TEST(SoftwareUpdateWrangler, BundleValuesFallBack)
{
  const InfoBundle bare;
  const SoftwareUpdateWrangler plain(bare.bundle());
  EXPECT_EQ(plain.bundleAppVersion(), "8.1");
  EXPECT_EQ(plain.bundleAppName(), "Reader");
  const InfoBundle versioned(R"(, "CFBundleShortVersionString": "2.5", "JQServerAppIdentifier": 3)");
  const SoftwareUpdateWrangler full(versioned.bundle());
  EXPECT_EQ(full.bundleAppVersion(), "2.5");
  EXPECT_EQ(full.JQServerAppIdentifier(), "");
}

namespace {

const char* const serviceFeed = R"xml(<rss version="2.0"><channel>
  <item><title>3.0</title><pubDate>Tue, 02 Apr 2024 10:00:00 +0000</pubDate>
        <version>300</version><shortVersionString>3.0</shortVersionString></item>
  <item><title>2.5</title><version>250</version><shortVersionString>2.5</shortVersionString></item>
</channel></rss>)xml";

struct CheckFixture : testing::Test {
  Console console;

  static std::vector<std::string> consoleLines(const Console& console)
  {
    std::vector<std::string> lines;
    std::string text = console.text();
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  static std::string os() { return ProcessInfo::processInfo().operatingSystemVersionString(); }
  // Lets the lines written so far arrive, then empties the console.
  void clearConsole()
  {
    VirtualScheduler::current().runUntilIdle();
    console.view->setString("");
  }
};

} // namespace

TEST_F(CheckFixture, AMenuCheckOfTheServiceFeedIsUserInitiatedAndComparedByTheServicesOrder)
{
  const InfoBundle info(R"(, "JQServerAppIdentifier": "reader-linux", "CFBundleShortVersionString": "2.0")");
  SoftwareUpdateWrangler wrangler(info.bundle());
  wrangler.setup("");
  clearConsole();
  const std::string feed = base + "versions/check";
  ScriptedURLSession::shared().answer(*URL::parse(feed), bytes(serviceFeed));

  wrangler.doUpdateCheck(std::any(std::string("Check for Updates…")));
  const std::string userAgent = "reader-linux/2.0 (Mac OS/" + os() + "; en) AppUpdater/1.0";
  const auto lines = consoleLines(console);

  ASSERT_EQ(Updater::recordedChecks().size(), 1u);
  EXPECT_TRUE(Updater::recordedChecks()[0].userInitiated);
  EXPECT_EQ(Updater::recordedChecks()[0].feedURLString, feed);
  EXPECT_EQ(Updater::recordedChecks()[0].userAgent, userAgent);
  ASSERT_EQ(ScriptedURLSession::shared().requests().size(), 1u);
  EXPECT_EQ(ScriptedURLSession::shared().requests()[0].allHTTPHeaderFields.at("User-Agent"), userAgent);
  // This build is version 1.0, which the service's order holds the same as any other.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "upgradeServer: " + feed,
                       "userAgentString: " + userAgent,
                       "feedURLString: " + feed,
                       "Found 2 updates:",
                       "3.0 Tue, 02 Apr 2024 10:00:00 +0000",
                       "2.5 unknown date",
                       "SWComparator versionA: 1.0 versionB: 300 result: true",
                       "SWComparator versionA: 1.0 versionB: 250 result: true",
                       "Did not find update",
                   }));
  ASSERT_EQ(Updater::recordedAlerts().size(), 1u);
  EXPECT_EQ(Updater::recordedAlerts()[0].kind, UpdateAlert::Kind::upToDate);
}

TEST_F(CheckFixture, ABackgroundCheckOfAPlainAppcastUsesTheUpdatersOwnOrderAndTheBundleName)
{
  const InfoBundle info(R"(, "JQServerAppIdentifier": "reader-linux")");
  UserDefaults::standard().set(std::string("1"), "JQLoginServer"); // not for plain appcasts
  SoftwareUpdateWrangler wrangler(info.bundle());
  const std::string feed = "https://updates.example.org/reader/appcast.xml";
  wrangler.setup(feed);
  clearConsole();
  ScriptedURLSession::shared().answer(*URL::parse(feed), bytes(serviceFeed));

  wrangler.doUpdateCheck({});
  const std::string userAgent = "Reader/8.1 (Mac OS/" + os() + "; en) AppUpdater/1.0";
  const auto lines = consoleLines(console);

  ASSERT_EQ(Updater::recordedChecks().size(), 1u);
  EXPECT_FALSE(Updater::recordedChecks()[0].userInitiated);
  EXPECT_EQ(Updater::recordedChecks()[0].feedURLString, feed);
  EXPECT_EQ(Updater::recordedChecks()[0].userAgent, userAgent);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "upgradeServer: " + feed,
                       "userAgentString: " + userAgent,
                       "feedURLString: " + feed,
                       "Found 2 updates:",
                       "3.0 Tue, 02 Apr 2024 10:00:00 +0000",
                       "2.5 unknown date",
                       "Found valid update: 3.0 (300)",
                   }));
  ASSERT_EQ(Updater::recordedAlerts().size(), 1u) << "a quiet check tells only of a newer version";
  EXPECT_EQ(Updater::recordedAlerts()[0].kind, UpdateAlert::Kind::available);
}

TEST_F(CheckFixture, TheDevelopmentOverrideSendsServiceChecksToTheDevelopmentFeed)
{
  struct Case {
    std::optional<DefaultsValue> loginServer;
    bool development;
  };
  const Case cases[] = {{std::nullopt, false},
                        {DefaultsValue(std::string("1")), true},
                        {DefaultsValue(std::string("0")), false},
                        {DefaultsValue(std::string("1 ")), false},
                        {DefaultsValue(std::int64_t{1}), false}};
  const InfoBundle info;
  SoftwareUpdateWrangler wrangler(info.bundle());
  wrangler.setup("https://api.lexishelf.example/v4/");
  for (const auto& c : cases) {
    UserDefaults::standard().set(c.loginServer, "JQLoginServer");
    EXPECT_EQ(wrangler.usesDevelopmentServer(), c.development);
    wrangler.doUpdateCheck({});
    VirtualScheduler::current().runUntilIdle();
    EXPECT_EQ(Updater::recordedChecks().back().feedURLString,
              c.development ? "https://api-dev.lexishelf.example/v4/versions/check"
                            : "https://api.lexishelf.example/v4/versions/check");
  }
  // Nothing answers these feeds here: each check reports why it found nothing.
  const auto lines = consoleLines(console);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Did not find update: The test session reaches no network."),
            std::ssize(cases));
}

TEST_F(CheckFixture, ThePanelsCheckUsesItsOwnValuesUntilTheNextMenuCheck)
{
  const InfoBundle info(R"(, "JQServerAppIdentifier": "reader-linux")");
  SoftwareUpdateWrangler wrangler(info.bundle());
  wrangler.doDebugUpdateCheck({}, "https://panel.example/feed.xml", "hand-made agent");
  EXPECT_EQ(consoleLines(console), std::vector<std::string>{"doDebugUpdateCheck()"}) << "no updater yet";
  EXPECT_TRUE(Updater::recordedChecks().empty());

  wrangler.setup("");
  clearConsole();
  wrangler.doDebugUpdateCheck({}, "https://panel.example/feed.xml", "hand-made agent");
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(Updater::recordedChecks().size(), 1u);
  EXPECT_TRUE(Updater::recordedChecks()[0].userInitiated);
  EXPECT_EQ(Updater::recordedChecks()[0].feedURLString, "https://panel.example/feed.xml");
  EXPECT_EQ(Updater::recordedChecks()[0].userAgent, "hand-made agent");
  const auto lines = consoleLines(console);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"doDebugUpdateCheck()", "upgradeServer: https://panel.example/feed.xml",
                                      "userAgentString: hand-made agent",
                                      "feedURLString: https://panel.example/feed.xml"}));
  EXPECT_EQ(wrangler.upgradeServer(), "https://panel.example/feed.xml");

  wrangler.doUpdateCheck({});
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(Updater::recordedChecks().back().feedURLString, base + "versions/check");
  EXPECT_EQ(Updater::recordedChecks().back().userAgent.rfind("reader-linux/8.1 (", 0), 0u);
}

// The edition as shipped: its appcast identifier picks the demo service's own feed, which
// lists the version being built.
TEST_F(CheckFixture, TheEditionsMenuCheckReadsItsFeedUnderTheNightlyBaseAndFindsItUpToDate)
{
  const auto demo = DemoRemoteService::factory(DemoService::shippedDirectory())({{}, [] { return Date(0); }});
  SoftwareUpdateWrangler wrangler;
  wrangler.setup("");
  const std::string feed = wrangler.nightlyURLBaseString() + "lexishelf/appcast.xml";
  EXPECT_TRUE(wrangler.usingGenericAppcast());
  EXPECT_EQ(wrangler.genericAppcastURLString(), feed);

  wrangler.doUpdateCheck(std::any(std::string("Check for Updates…")));
  const auto lines = consoleLines(console);
  ASSERT_EQ(Updater::recordedChecks().size(), 1u);
  EXPECT_EQ(Updater::recordedChecks()[0].feedURLString, feed);
  EXPECT_EQ(Updater::recordedChecks()[0].userAgent, "Lexishelf/1.0 (Mac OS/" + os() + "; en) AppUpdater/1.0");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Did not find update");
  ASSERT_EQ(Updater::recordedAlerts().size(), 1u);
  EXPECT_EQ(Updater::recordedAlerts()[0].kind, UpdateAlert::Kind::upToDate);
}
