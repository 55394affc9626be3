#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/AppAnalytics.h"
#include "core/shared/analytics/ServiceAnalyticsLogger.h"
#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/UserServiceClient.h"

#include "platform/analytics/AnalyticsRecordFile.h"
#include "platform/foundation/NSError.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/logging/FileLogger.h"
#include "platform/logging/LogCapture.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/Logging.h"
#include "platform/logging/MyCustomFormatter.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The edition's configuration as the application gives it to Lexivane: its analytics
// sink is the system's.
class AnalyticsAppConfig : public TestAppConfig {
public:
  std::shared_ptr<JQAppAnalytics> getAppAnalytics() override { return sink; }
  std::shared_ptr<AppAnalytics> sink = std::make_shared<AppAnalytics>();
};

std::string contentsOf(const fs::path& directory)
{
  std::ostringstream text;
  for (const auto& entry : fs::recursive_directory_iterator(directory))
    if (entry.is_regular_file())
      text << std::ifstream(entry.path()).rdbuf();
  return text.str();
}

// The diagnostics wired as the application wires them: the rolling log file through its
// formatter, crash reporting and analytics into the local record, the service back-end
// active and Lexivane's own analytics going to the system's sink.
class SignInSecrets : public testing::Test {
public:
  void SetUp() override
  {
    auto logger = std::make_shared<FileLogger>((diagnostics / "logs").string());
    logger->setLogFormatter(std::make_shared<MyCustomFormatter>());
    logger->setMaximumNumberOfLogFiles(2);
    Logging::addFileLogger(logger);
    AnalyticsSDK::setShared(std::make_shared<AnalyticsRecordFile>((diagnostics / "analytics").string()));
    AnalyticsSDK::configure();
    AnalyticsLogger::setActiveLogger(std::make_shared<ServiceAnalyticsLogger>());

    fixture.config = std::make_shared<AnalyticsAppConfig>();
    fixture.configure();
    session = fixture.createSession();
    session->applicationStartup();
  }


  // Signs in as the account subsystem does, logging the callback URL it handles.
  void webSignIn(const std::string& account)
  {
    const std::string token = remember(fixture.tokens().issueSignInToken(account));
    logDebug("AuthCoordinator:handleCallback - " + std::string(DemoSignInPage::scheme) +
             "://libravo?access_token=" + token);
    attempt(users.signIn(token, nullptr));
  }

  std::shared_ptr<JQLink> linkFor(const std::string& account, bool authorised)
  {
    const std::string text = fixture.tokens().issueSSOLink(account, authorised);
    const auto link = session->createLink(text);
    remember(link->ssoToken());
    logDebug("handleZPXLink(" + text + ")");
    return link;
  }

  // Runs a call; a failure is reported as the application reports one.
  void attempt(Task<> call)
  {
    try {
      awaitTask(std::move(call));
      analytics.setUser(users.getAnalyticsIdentifier());
      if (users.isSignedIn())
        AnalyticsLogger::shared().activeLogger()->logEvent(AnalyticsEvent::user_sign_in, {});
    } catch (const LexivaneError& error) {
      logDebug("UserViewModel:signIn - failed: " + std::string(error.what()));
      analytics.logNonFatalException(NSError("LexivaneError", error.code(), error.localizedDescription()));
      AnalyticsLogger::shared().activeLogger()->logNonFatalException(error);
    }
  }

  void signOut()
  {
    awaitTask(users.signOut());
    analytics.setUser(users.getAnalyticsIdentifier());
    AnalyticsLogger::shared().activeLogger()->logEvent(AnalyticsEvent::user_sign_out, {});
  }

  const std::string& remember(const std::string& secret) { return secrets.emplace_back(secret); }

  DemoServiceFixture fixture;
  fs::path diagnostics = fixture.root() / "diagnostics";
  std::shared_ptr<Session> session;
  UserServiceClient users = DependencyKey<UserServiceClient>::liveValue();
  AnalyticsClient analytics = DependencyKey<AnalyticsClient>::liveValue();
  std::vector<std::string> secrets;
};

TEST_F(SignInSecrets, NoTokenOrEmailAddressReachesTheLogsOrTheAnalyticsRecord)
{
  LogCapture systemLog;

  webSignIn("robin");
  EXPECT_EQ(users.getEmail(), "robin@example.org") << "signed in; the address is shown, not logged";
  webSignIn("sam"); // refused: another account is signed in
  const std::string used = secrets.front();
  signOut();
  attempt(users.signIn(used, nullptr)); // refused: used up
  attempt(users.signIn("not-a-token-but-a-secret", nullptr));
  remember("not-a-token-but-a-secret");

  const auto unauthorised = linkFor("sam", false);
  attempt(users.signInWithLink(unauthorised)); // refused: not validated yet
  awaitTask(users.validateSSO(unauthorised));
  EXPECT_FALSE(users.isLinkForCurrentUser(unauthorised));
  attempt(users.signInWithLink(unauthorised));
  EXPECT_TRUE(users.isLinkForCurrentUser(unauthorised));
  attempt(users.validateSSO(linkFor("robin", true))); // another account's link while signed in
  signOut();
  attempt(users.signInWithLink(linkFor("robin", true)));

  fixture.configure(); // the next start takes the account up again
  session = fixture.createSession();
  session->applicationStartup();
  EXPECT_EQ(users.getEmail(), "robin@example.org");
  signOut();
  Logging::flush();

  const std::string logFile = contentsOf(diagnostics / "logs");
  const std::string record = contentsOf(diagnostics / "analytics");
  std::string systemLines;
  for (const auto& line : systemLog.lines())
    systemLines += line.message + "\n";

  // The diagnostics are there...
  EXPECT_NE(logFile.find("userID set: g-robin"), std::string::npos) << logFile;
  EXPECT_NE(logFile.find("access_token=REDACTED"), std::string::npos) << logFile;
  EXPECT_NE(logFile.find("NonFatalException: "), std::string::npos) << logFile;
  EXPECT_NE(record.find("\"name\":\"user_sign_in\""), std::string::npos) << record;
  EXPECT_NE(record.find("\"call\":\"recordNonFatal\""), std::string::npos) << record;
  EXPECT_NE(record.find("handleZPXLink(zpx://sso?account=sam&token=REDACTED"), std::string::npos) << record;
  EXPECT_NE(record.find("\"key\":\"signed_in\""), std::string::npos) << "Lexivane's crash context arrives";
  // ...and carry no secret.
  const std::regex emailAddress(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})");
  for (const auto& [where, text] : {std::pair{"log file", logFile}, std::pair{"analytics record", record},
                                    std::pair{"system log", systemLines}}) {
    ASSERT_GE(secrets.size(), 6u);
    for (const auto& secret : secrets)
      EXPECT_EQ(text.find(secret), std::string::npos) << where << " holds a token";
    EXPECT_FALSE(std::regex_search(text, emailAddress)) << where << " holds an e-mail address";
    EXPECT_EQ(text.find("password"), std::string::npos) << where;
  }
}

} // namespace
