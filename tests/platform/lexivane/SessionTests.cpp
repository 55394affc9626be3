#include "platform/lexivane/remote/JQNetworkLocations.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/accounts/User.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(SessionTest, CreationRegistersTheSharedSessionOnce)
{
  DemoServiceFixture fixture;
  EXPECT_FALSE(LexivaneSession::shared()) << "no session exists before one is created";
  const auto session = fixture.createSession();
  ASSERT_TRUE(session);
  EXPECT_EQ(LexivaneSession::shared(), session);
  EXPECT_EQ(fixture.createSession(), session) << "a second call answers the same session";
  EXPECT_EQ(LexivaneSession::linkProcessor(), session->linkProcessor());
  EXPECT_TRUE(fs::is_directory(session->libraryFolder()));
  EXPECT_EQ(fs::path(session->libraryFolder()), fixture.dataDirectory() / "Library");
  EXPECT_EQ(fixture.config->analytics->context["lexivane_version"],
            JQSessionConfig(fixture.config).getLexivaneVersion());
}

struct CreationFailure {
  friend void PrintTo(const CreationFailure& entry, std::ostream* out) { *out << entry.name; }
  const char* name;
  std::function<void(DemoServiceFixture&)> damage;
};

class SessionCreationFailureTest : public testing::TestWithParam<CreationFailure> {};

TEST_P(SessionCreationFailureTest, AnswersNoSession)
{
  DemoServiceFixture fixture;
  GetParam().damage(fixture);
  EXPECT_FALSE(fixture.createSession());
  EXPECT_FALSE(LexivaneSession::shared());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionCreationFailureTest,
    testing::Values(
        CreationFailure{"DataFolderUnderAFile",
                        [](DemoServiceFixture& fixture) {
                          std::ofstream(fixture.root() / "plain-file") << "x";
                          auto environment = fixture.environment();
                          environment.dataDirectory = fixture.root() / "plain-file" / "data";
                          fixture.configure(environment);
                        }},
        CreationFailure{"DamagedDatabase",
                        [](DemoServiceFixture& fixture) {
                          fs::create_directories(fixture.dataDirectory());
                          std::ofstream(fixture.dataDirectory() / "lexivane.sqlite") << "not a database at all";
                        }},
        CreationFailure{"MissingDemoService",
                        [](DemoServiceFixture& fixture) { fs::remove(fixture.demoDirectory() / "service.json"); }},
        CreationFailure{"MalformedDemoService",
                        [](DemoServiceFixture& fixture) {
                          fixture.service["accounts"] = nlohmann::json::array();
                          fixture.writeService();
                        }}),
    [](const testing::TestParamInfo<CreationFailure>& info) { return info.param.name; });

TEST(SessionTest, ShutdownTwiceClosesTheStoreAndStorageAnswersDefaults)
{
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  const auto root = session->appStorage();
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->setText("kept", "key"));

  session->applicationShutdown();
  session->applicationShutdown();
  session->applicationStartup();

  EXPECT_FALSE(session->appStorage());
  EXPECT_EQ(root->getText("key"), "");
  EXPECT_FALSE(root->setText("lost", "key"));
  EXPECT_FALSE(root->getOrCreateChild("child"));

  fixture.configure();
  EXPECT_EQ(fixture.createSession()->appStorage()->getText("key"), "kept") << "what was written before survives";
}

TEST(SessionTest, TestsSeeTheApplicationCallsInOrder)
{
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  const auto before = Session::recordedApplicationCalls().size();
  session->applicationDidBecomeFrontmost();
  session->applicationMemoryPressure();
  session->applicationWillResignActive();
  session->applicationShutdown();
  session->applicationShutdown();
  const auto& calls = Session::recordedApplicationCalls();
  EXPECT_EQ(std::vector<std::string>(calls.begin() + long(before), calls.end()),
            (std::vector<std::string>{"applicationDidBecomeFrontmost", "applicationMemoryPressure",
                                      "applicationWillResignActive", "applicationShutdown", "applicationShutdown"}));
}

TEST(SessionTest, DeviceGuidIsMadeOnceAndKept)
{
  DemoServiceFixture fixture;
  const auto first = fixture.createSession()->user()->anonymousUserGuid();
  EXPECT_EQ(first.size(), 36u);
  fixture.configure();
  EXPECT_EQ(fixture.createSession()->user()->anonymousUserGuid(), first);
}

TEST(SessionTest, BrandComesFromTheServiceKeysThenTheTextAsANumber)
{
  const std::pair<const char*, int> cases[] = {{"alt", 7}, {"jqt", 0}, {"12", 12}, {"12abc", 0}, {"other", 0}, {"", 0}};
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  for (const auto& [brand, expected] : cases) {
    fixture.config->brand = brand;
    EXPECT_EQ(static_cast<int>(session->brand()), expected) << brand;
  }
}

TEST(SessionTest, OpenHtmlZipAnswersNone)
{
  DemoServiceFixture fixture;
  EXPECT_FALSE(fixture.createSession()->openHtmlZip("/tmp/package.zip"));
}

TEST(SessionTest, LocationsArriveOnALaterTurn)
{
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  auto handle = spawn([](std::shared_ptr<Session> owner) { return owner->getLocations(); }, session);
  VirtualScheduler::current().runNext();
  EXPECT_FALSE(handle.isFinished());
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(handle.result());
}

TEST(SessionTest, LocationsTable)
{
  DemoServiceFixture fixture;
  const auto locations = awaitTask(fixture.createSession()->getLocations());
  ASSERT_TRUE(locations);
  const auto help = "file://" + (fs::canonical(fixture.demoDirectory()) / "pages/help.html").string();
  const std::pair<std::string, std::string> cases[] = {
      {locations->getUserHelpUrl(), help},
      {locations->getExploreUrl(), help + "?demo=1"},
      {locations->getFavoritesSupportUrl(), help + "#favorites"},
      {locations->getOnlineUrl(), "https://example.org/online"},
      {locations->getSupportEmail(), "help@example.org"},
      {locations->getStoreMainUrl(), ""},
      {locations->getSsoAuthUrl(), "lexivane-demo:signin"},
      {locations->getVestibraUrl("edition://done?a=1&b=2"), "lexivane-demo:signin?redirect=edition://done?a%3D1%26b%3D2"},
      {locations->getMacSoftwareUpgradeUrl(), ""},
      {locations->getMacAppCenterSoftwareUpgradeUrl(), ""},
  };
  for (const auto& [actual, expected] : cases)
    EXPECT_EQ(actual, expected);
}

} // namespace
