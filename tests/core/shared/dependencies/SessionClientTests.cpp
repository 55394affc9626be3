#include "core/shared/dependencies/SessionClient.h"

#include "core/mac/configuration/MockAppConfiguration.h"
#include "dependencies/UnreachableLocations.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/remote/JQNetworkLocations.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogCapture.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> generalLines(const LogCapture& capture)
{
  std::vector<std::string> lines;
  for (const auto& line : capture.lines())
    if (line.logger == Log::subsystem() + ".general")
      lines.push_back(line.level + ": " + line.message);
  return lines;
}

class SessionClientLive : public testing::Test {
protected:
  SessionClient live = DependencyKey<SessionClient>::liveValue();
  DemoServiceFixture fixture;
};

TEST_F(SessionClientLive, AnswersTheConfigurationOnlyWhenItIsTheEditionsOwn)
{
  const auto edition = std::make_shared<MockAppConfiguration>();
  LexivaneSession::configure(edition, true);
  {
    LogCapture capture;
    EXPECT_EQ(live.getAppConfig(), edition);
    EXPECT_EQ(generalLines(capture), std::vector<std::string>{});
  }
  EXPECT_EQ(live.getAppVersion(), edition->getAppVersion());

  LexivaneSession::configure(fixture.config, true); // the framework's interface, not an AppConfiguration
  {
    LogCapture capture;
    EXPECT_EQ(live.getAppConfig(), nullptr);
    EXPECT_EQ(generalLines(capture),
              std::vector<std::string>{"error: Failed to cast AppConfiguration from LexivaneSession.appConfig"});
  }
  EXPECT_EQ(live.getAppVersion(), "1.0"); // read afresh from whatever is configured
  EXPECT_EQ(live.getLexivaneVersion(), JQSessionConfig(fixture.config).getLexivaneVersion());
}

TEST_F(SessionClientLive, KeepsTheFirstSessionItMeets)
{
  EXPECT_EQ(live.getUser(), nullptr); // none yet: the next call looks again
  const auto first = fixture.createSession();
  EXPECT_EQ(live.getUser(), first->user());

  fixture.configure();
  const auto second = fixture.createSession();
  ASSERT_EQ(LexivaneSession::shared(), second);
  EXPECT_EQ(live.getUser(), first->user());
  EXPECT_NE(live.getUser(), second->user());
  EXPECT_EQ(live.getLibraryFolder(), first->libraryFolder());
}

TEST_F(SessionClientLive, ForwardsTheLifeCycleToTheSession)
{
  // An account signed in during an earlier run is taken up at start-up.
  {
    const auto earlier = fixture.createSession();
    earlier->applicationStartup();
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
    fixture.configure();
  }
  const auto session = fixture.createSession();
  EXPECT_FALSE(LexivaneUserService().isSignedIn());
  live.applicationStartup();
  EXPECT_TRUE(LexivaneUserService().isSignedIn());

  // Resigning writes the journal back into the database file.
  const auto journal = fixture.dataDirectory() / "lexivane.sqlite-wal";
  session->appStorage()->setText("written", "key");
  ASSERT_GT(std::filesystem::file_size(journal), 0u);
  live.applicationWillResignActive();
  EXPECT_EQ(std::filesystem::file_size(journal), 0u);

  live.applicationDidBecomeActive();
  live.applicationMemoryPressure();
  EXPECT_EQ(session->appStorage()->getText("key"), "written");
  live.applicationShutdown();
  EXPECT_EQ(session->appStorage(), nullptr);
}

TEST_F(SessionClientLive, HandsLinksBrandAndLibraryFolderOnUnchanged)
{
  fixture.config->brand = "alt";
  const auto session = fixture.createSession();
  EXPECT_EQ(live.getBrand(), JQBrandKeyEnum{7});
  EXPECT_EQ(live.getLibraryFolder(), (fixture.dataDirectory() / "Library").string());
  const auto link = live.createLink("zpx://library/search?q=cells");
  ASSERT_TRUE(link);
  EXPECT_TRUE(link->isSearchRequest());
  EXPECT_EQ(link->getSearchTerms(), "cells");
  EXPECT_EQ(live.createLink("ftp://example.org/book"), nullptr);
  EXPECT_EQ(live.openHtmlZip("/tmp/package.zip"), nullptr);
}

TEST_F(SessionClientLive, GivesTheSessionsLocationsOrItsError)
{
  fixture.createSession();
  const auto locations = awaitTask(live.getLocations());
  ASSERT_TRUE(locations);
  EXPECT_EQ(locations->getOnlineUrl(), "https://example.org/online");
}

TEST_F(SessionClientLive, LocationsFailureReachesTheCallerUnchanged)
{
  auto environment = fixture.environment();
  environment.remoteService = UnreachableLocations::factory(fixture.demoDirectory().string());
  fixture.configure(environment);
  fixture.createSession();
  LogCapture capture;
  try {
    awaitTask(live.getLocations());
    ADD_FAILURE() << "no error";
  } catch (const LexivaneError& error) {
    EXPECT_EQ(error.localizedDescription(), UnreachableLocations::failure().localizedDescription());
    EXPECT_EQ(error.code(), 503);
  }
  EXPECT_EQ(capture.lines().size(), 0u);
}

TEST_F(SessionClientLive, WithoutASessionAnswersNothing)
{
  live.applicationStartup();
  live.applicationShutdown();
  EXPECT_EQ(live.getUser(), nullptr);
  EXPECT_EQ(live.getLibraryFolder(), "");
  EXPECT_EQ(live.createLink("zpx://library"), nullptr);
  EXPECT_EQ(live.getBrand(), JQBrandKeyEnum{0});
  EXPECT_EQ(awaitTask(live.getLocations()), nullptr);
}

} // namespace
