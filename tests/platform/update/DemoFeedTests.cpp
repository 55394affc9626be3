// The demo edition's own update feed: shipped with the demo service, readable by the URL
// session once the demo service is open, and answered by a user-initiated check.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/URLSession.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/update/UpdaterController.h"
#include "platform/update/UpdaterDelegate.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class FeedDelegate : public UpdaterDelegate {
public:
  explicit FeedDelegate(std::string feed) : feed(std::move(feed)) {}
  std::optional<std::string> feedURLString(Updater&) override { return feed; }
  void didFinishLoading(Updater&, const Appcast& loaded) override { appcast = loaded; }
  void didFindValidUpdate(Updater&, const AppcastItem& item) override { found = item.displayVersionString; }
  void updaterDidNotFindUpdate(Updater&) override { notFound = true; }
  void updaterDidNotFindUpdate(Updater&, const NSError& failure) override { error = failure.localizedDescription(); }

  std::string feed;
  std::optional<Appcast> appcast;
  std::optional<std::string> found;
  bool notFound = false;
  std::optional<std::string> error;
};

std::shared_ptr<RemoteService> openDemo(const std::string& directory)
{
  return DemoRemoteService::factory(directory)({{}, [] { return Date(0); }});
}

TEST(DemoFeedTest, OpeningTheDemoServiceLetsTheSessionReadItsUpdatesFolderOnly)
{
  TemporaryDirectory root("demo-feed");
  const auto demo = root.path() / "demo";
  std::filesystem::create_directories(demo / "updates");
  std::ofstream(demo / "service.json")
      << R"({"formatVersion": 1, "service": {}, "books": [],
             "accounts": [{"id": "a", "guid": "g-a", "email": "a@example.org"}]})";
  std::ofstream(demo / "updates" / "appcast.xml") << "<rss><channel/></rss>";
  const auto feed = *URL::parse(DemoService::updateFeedBase(demo.string()) + "appcast.xml");
  const auto outside = *URL::parse("file://" + (demo / "service.json").string());
  EXPECT_TRUE(URLSession::refusal(feed)) << "not before the demo service is open";

  const auto remote = openDemo(demo.string());
  EXPECT_FALSE(URLSession::refusal(feed));
  EXPECT_TRUE(URLSession::refusal(outside)) << "the rest of the demo folder stays closed";
  EXPECT_TRUE(URLSession::refusal(*URL::parse(DemoService::updateFeedBase(demo.string()) + "../service.json")));
}

TEST(DemoFeedTest, AUserCheckOfTheEditionsFeedSaysItIsUpToDate)
{
  const auto remote = openDemo(DemoService::shippedDirectory());
  const auto identifier = Bundle::main().infoText("JQAppcastIdentifier");
  ASSERT_TRUE(identifier && !identifier->empty());
  const auto feed = DemoService::updateFeedBase(DemoService::shippedDirectory()) + *identifier + "/appcast.xml";
  ASSERT_EQ(feed.rfind("file:///", 0), 0u) << feed;
  auto delegate = std::make_shared<FeedDelegate>(feed);
  UpdaterController controller(true, delegate);
  controller.checkForUpdates(nullptr);
  VirtualScheduler::current().runUntilIdle();

  EXPECT_EQ(delegate->error, std::nullopt);
  ASSERT_TRUE(delegate->appcast);
  ASSERT_FALSE(delegate->appcast->items.empty());
  const auto& newest = delegate->appcast->items.front();
  EXPECT_EQ(newest.versionString, Bundle::main().shortVersionString()) << "the feed lists the version being built";
  EXPECT_TRUE(newest.dateString);
  ASSERT_TRUE(newest.infoURL);
  EXPECT_EQ(newest.infoURL->scheme(), "https");
  EXPECT_TRUE(delegate->notFound);
  EXPECT_EQ(delegate->found, std::nullopt);
  ASSERT_EQ(Updater::recordedAlerts().size(), 1u);
  EXPECT_EQ(Updater::recordedAlerts()[0].kind, UpdateAlert::Kind::upToDate);
  EXPECT_EQ(Updater::recordedAlerts()[0].title, "You’re up to date");
  EXPECT_EQ(Updater::recordedAlerts()[0].message,
            Bundle::main().bundleName() + " " + *Bundle::main().shortVersionString() +
                " is the newest version available.");
}

} // namespace
