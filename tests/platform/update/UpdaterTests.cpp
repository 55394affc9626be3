#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/ScriptedURLSession.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/update/Appcast.h"
#include "platform/update/UpdaterController.h"
#include "platform/update/UpdaterDelegate.h"
#include "platform/update/VersionComparison.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }

const char* const feed = R"xml(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:au="http://www.example.org/xml-namespaces/appupdater">
  <channel>
    <title>Lexishelf</title>
    <item>
      <title>Version 2.0</title>
      <pubDate>Mon, 01 Apr 2024 10:00:00 +0000</pubDate>
      <au:version>200</au:version>
      <au:shortVersionString>2.0</au:shortVersionString>
      <link>https://example.org/releases/2.0</link>
    </item>
    <item>
      <title>Version 1.5</title>
      <enclosure url="https://example.org/1.5.tar" au:version="1.5" au:shortVersionString="1.5 (beta)" length="1"/>
      <link>http://example.org/releases/1.5</link>
    </item>
    <item><title>No version</title></item>
  </channel>
</rss>)xml";

class RecordingDelegate : public UpdaterDelegate {
public:
  std::optional<std::string> feed = "https://updates.example.org/appcast.xml";
  std::shared_ptr<VersionComparison> comparator;
  std::vector<std::string> calls;

  std::optional<std::string> feedURLString(Updater&) override
  {
    calls.push_back("feed");
    return feed;
  }
  std::shared_ptr<VersionComparison> versionComparator(Updater&) override { return comparator; }
  void didFinishLoading(Updater&, const Appcast& appcast) override
  {
    calls.push_back("loaded " + std::to_string(appcast.items.size()));
  }
  void didFindValidUpdate(Updater&, const AppcastItem& item) override
  {
    calls.push_back("valid " + item.displayVersionString + " (" + item.versionString + ")");
  }
  void updaterDidNotFindUpdate(Updater&) override { calls.push_back("none"); }
  void updaterDidNotFindUpdate(Updater&, const NSError& error) override
  {
    calls.push_back("none: " + std::to_string(error.code()));
  }
};

// Every version counts as newer than every other.
class AlwaysNewer : public VersionComparison {
public:
  ComparisonResult compareVersion(const std::string&, const std::string&) const override
  {
    return ComparisonResult::orderedAscending;
  }
};

struct UpdaterFixture : testing::Test {
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  UpdaterController controller{true, delegate};
  Updater& updater = controller.updater();

  void script(const std::string& body) { ScriptedURLSession::shared().answer(*URL::parse(*delegate->feed), bytes(body)); }
};

} // namespace

TEST(AppcastTest, ReadsItemsFromElementsAndEnclosures)
{
  const auto appcast = Appcast::parse(bytes(feed));
  ASSERT_TRUE(appcast);
  ASSERT_EQ(appcast->items.size(), 2u);
  EXPECT_EQ(appcast->items[0].displayVersionString, "2.0");
  EXPECT_EQ(appcast->items[0].versionString, "200");
  EXPECT_EQ(appcast->items[0].dateString, "Mon, 01 Apr 2024 10:00:00 +0000");
  EXPECT_EQ(appcast->items[0].infoURL->absoluteString(), "https://example.org/releases/2.0");
  EXPECT_EQ(appcast->items[1].versionString, "1.5");
  EXPECT_EQ(appcast->items[1].displayVersionString, "1.5 (beta)");
  EXPECT_EQ(appcast->items[1].dateString, std::nullopt);
  EXPECT_EQ(appcast->items[1].infoURL, std::nullopt); // plain http is not offered

  for (const char* bad : {"", "<rss><channel><item>", "<html><item/></html>", "not xml",
                          "<!DOCTYPE rss [<!ENTITY x \"y\">]><rss><channel/></rss>"})
    EXPECT_FALSE(Appcast::parse(bytes(bad))) << bad;
  EXPECT_TRUE(Appcast::parse(bytes("<rss><channel/></rss>"))->items.empty());
}

TEST(VersionComparisonTest, StandardOrder)
{
  struct Case {
    const char* a;
    const char* b;
    ComparisonResult result;
  };
  using R = ComparisonResult;
  const Case cases[] = {{"1.9", "1.10", R::orderedAscending}, {"1.10", "1.9", R::orderedDescending},
                        {"1.9", "1.9.1", R::orderedAscending}, {"1.0", "1.0", R::orderedSame},
                        {"1.0b", "1.0", R::orderedAscending},  {"1.0b1", "1.0b2", R::orderedAscending},
                        {"2", "10", R::orderedAscending},      {"1.01", "1.1", R::orderedSame}};
  const StandardVersionComparator comparator;
  for (const auto& c : cases)
    EXPECT_EQ(comparator.compareVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST_F(UpdaterFixture, SettingsStartOffAndLiveInTheUserDefaults)
{
  EXPECT_FALSE(updater.automaticallyChecksForUpdates());
  EXPECT_FALSE(updater.automaticallyDownloadsUpdates());
  EXPECT_EQ(updater.updateCheckInterval(), 86400);
  EXPECT_EQ(updater.lastUpdateCheckDate(), std::nullopt);
  updater.setAutomaticallyDownloadsUpdates(true);
  EXPECT_TRUE(UserDefaults::standard().boolForKey("AppUpdater.automaticallyDownloadsUpdates"));
  UserDefaults::standard().set("https://old.example.org/feed", "AppUpdater.feedURL");
  EXPECT_EQ(updater.clearFeedURLFromUserDefaults()->absoluteString(), "https://old.example.org/feed");
  EXPECT_FALSE(UserDefaults::standard().object("AppUpdater.feedURL"));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(Updater::recordedChecks().empty()); // no automatic check while they are off
}

TEST_F(UpdaterFixture, AUserCheckReportsThroughTheDelegateAndShowsOneAlert)
{
  script(feed);
  updater.setUserAgentString("Lexishelf/1.0 (Linux) AppUpdater/1.0");
  controller.checkForUpdates(nullptr);
  EXPECT_TRUE(updater.sessionInProgress());
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"feed", "loaded 2", "valid 2.0 (200)"}));
  ASSERT_EQ(ScriptedURLSession::shared().requests().size(), 1u);
  EXPECT_EQ(ScriptedURLSession::shared().requests()[0].allHTTPHeaderFields.at("User-Agent"),
            "Lexishelf/1.0 (Linux) AppUpdater/1.0");
  ASSERT_EQ(Updater::recordedAlerts().size(), 1u);
  EXPECT_EQ(Updater::recordedAlerts()[0].kind, UpdateAlert::Kind::available);
  EXPECT_EQ(Updater::recordedAlerts()[0].title, "Version 2.0 is available");
  ASSERT_EQ(Updater::recordedChecks().size(), 1u);
  EXPECT_TRUE(Updater::recordedChecks()[0].userInitiated);
  EXPECT_TRUE(updater.lastUpdateCheckDate());
  EXPECT_TRUE(TestURLOpener::shared().openedURLs().empty()); // the user did not ask for the page
}

TEST_F(UpdaterFixture, TheDelegatesComparatorDecidesAndTheInfoButtonOpensTheHttpsPage)
{
  delegate->comparator = std::make_shared<AlwaysNewer>();
  Updater::setAlertPresenter([](const UpdateAlert&) { return true; });
  script(feed);
  updater.checkForUpdatesInBackground();
  VirtualScheduler::current().runUntilIdle();
  // Every item counts as newer; the best of them is the last that compares newer.
  EXPECT_EQ(delegate->calls.back(), "valid 1.5 (beta) (1.5)");
  ASSERT_EQ(Updater::recordedAlerts().size(), 1u); // a background check shows what is available
  EXPECT_TRUE(TestURLOpener::shared().openedURLs().empty()); // 1.5's page was http: not opened

  delegate->calls.clear();
  script(R"(<rss><channel><item><version>7</version><link>https://example.org/7</link></item></channel></rss>)");
  updater.checkForUpdates();
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(TestURLOpener::shared().openedURLs().size(), 1u);
  EXPECT_EQ(TestURLOpener::shared().openedURLs()[0].absoluteString(), "https://example.org/7");
}

TEST_F(UpdaterFixture, UpToDateIsShownOnlyWhenTheUserAsked)
{
  script(R"(<rss><channel><item><version>1.0</version></item><item><version>0.9</version></item></channel></rss>)");
  updater.checkForUpdatesInBackground();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(delegate->calls.back(), "none");
  EXPECT_TRUE(Updater::recordedAlerts().empty());
  updater.checkForUpdates();
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(Updater::recordedAlerts().size(), 1u);
  EXPECT_EQ(Updater::recordedAlerts()[0].kind, UpdateAlert::Kind::upToDate);
}

TEST_F(UpdaterFixture, FeedsOverPlainHttpAreRefusedWithoutARequest)
{
  for (const char* address : {"http://updates.example.org/appcast.xml", "ftp://updates.example.org/a.xml", "not a url"}) {
    delegate->feed = address;
    delegate->calls.clear();
    updater.checkForUpdates();
    VirtualScheduler::current().runUntilIdle();
    ASSERT_EQ(delegate->calls.size(), 2u) << address;
    EXPECT_EQ(delegate->calls[1].rfind("none: ", 0), 0u) << address;
  }
  EXPECT_EQ(delegate->calls.size(), 2u);
  EXPECT_TRUE(ScriptedURLSession::shared().requests().empty());
  ASSERT_EQ(Updater::recordedAlerts().size(), 3u);
  EXPECT_EQ(Updater::recordedAlerts()[0].kind, UpdateAlert::Kind::failed);
  EXPECT_EQ(Updater::recordedAlerts()[0].title, "Update check failed");
  EXPECT_EQ(Updater::recordedAlerts()[0].message, "Update feeds are only read over https.");
}

TEST_F(UpdaterFixture, FailuresReachTheDelegateAndOnlyAUserCheckShowsThem)
{
  ScriptedURLSession::shared().answer(*URL::parse(*delegate->feed), bytes("gone"), 0, 404);
  updater.checkForUpdatesInBackground();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(delegate->calls.back(), "none: " + std::to_string(NSURLErrorBadServerResponse));
  EXPECT_TRUE(Updater::recordedAlerts().empty());

  ScriptedURLSession::shared().reset(); // unscripted: no network
  updater.checkForUpdates();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(delegate->calls.back(), "none: " + std::to_string(NSURLErrorNotConnectedToInternet));
  ASSERT_EQ(Updater::recordedAlerts().size(), 1u);
  EXPECT_EQ(Updater::recordedAlerts()[0].kind, UpdateAlert::Kind::failed);

  script("<rss><channel><item>");
  updater.checkForUpdates();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(Updater::recordedAlerts().back().message, "The update feed could not be read.");
}

TEST_F(UpdaterFixture, AutomaticChecksRunOnTheSchedulerWhileOn)
{
  script(feed);
  updater.setUpdateCheckInterval(100);
  updater.setAutomaticallyChecksForUpdates(true);
  VirtualScheduler::current().advance(99);
  EXPECT_TRUE(Updater::recordedChecks().empty());
  VirtualScheduler::current().advance(2);
  ASSERT_EQ(Updater::recordedChecks().size(), 1u);
  EXPECT_FALSE(Updater::recordedChecks()[0].userInitiated);
  VirtualScheduler::current().advance(100);
  EXPECT_EQ(Updater::recordedChecks().size(), 2u);
  updater.setAutomaticallyChecksForUpdates(false);
  VirtualScheduler::current().advance(1000);
  EXPECT_EQ(Updater::recordedChecks().size(), 2u);
  EXPECT_FALSE(updater.automaticallyDownloadsUpdates()); // never turned on by checking
}

TEST(UpdaterStartTest, AStartedControllerChecksAtOnceWhenAutomaticChecksAreOnAndNoneWasMade)
{
  UserDefaults::standard().set(true, "AppUpdater.automaticallyChecksForUpdates");
  auto delegate = std::make_shared<RecordingDelegate>();
  UpdaterController controller(true, delegate);
  VirtualScheduler::current().advance(0.1);
  EXPECT_EQ(Updater::recordedChecks().size(), 1u);
}

TEST(UpdaterFileFeedTest, ADemoFeedInsideAnAllowedFolderIsRead)
{
  TemporaryDirectory temporary;
  std::ofstream(temporary.path() / "appcast.xml") << feed;
  URLSession::allowLocalFolder(temporary.path().string());
  auto delegate = std::make_shared<RecordingDelegate>();
  delegate->feed = "file://" + (temporary.path() / "appcast.xml").string();
  UpdaterController controller(true, delegate);
  controller.updater().checkForUpdates();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(delegate->calls.back(), "valid 2.0 (200)");
}
