#include "platform/analytics/AnalyticsSDK.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/logging/LogDebug.h"
#include "platform/foundation/Paths.h"
#include "platform/logging/Logging.h"

#include "support/FileModes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(AnalyticsSDK, TestsRecordInsteadOfWriting)
{
  EXPECT_EQ(&AnalyticsSDK::shared(), &RecordingAnalyticsSDK::shared());
  AnalyticsSDK::shared().logEvent("toc_show", {});
  EXPECT_EQ(RecordingAnalyticsSDK::shared().events(),
            (std::vector<RecordingAnalyticsSDK::Event>{{"toc_show", {}}}));

  auto replacement = std::make_shared<RecordingAnalyticsSDK>();
  AnalyticsSDK::setShared(replacement);
  EXPECT_EQ(&AnalyticsSDK::shared(), replacement.get());
}

TEST(AnalyticsSDK, ConfiguredCrashReportingTakesEveryDebugLine)
{
  logDebug("before configuring");
  EXPECT_TRUE(RecordingAnalyticsSDK::shared().breadcrumbs().empty());
  AnalyticsSDK::configure();
  const std::string home = std::getenv("HOME");
  const int line = __LINE__ + 1;
  logDebug("opened " + home + "/a.epub?code=42");
  Logging::setBreadcrumbHandler({});
  EXPECT_EQ(RecordingAnalyticsSDK::shared().breadcrumbs(),
            std::vector<std::string>{"AnalyticsSDKTests.cpp:" + std::to_string(line) +
                                     " TestBody() opened /home/USER/a.epub?code=REDACTED"});
}

// The marker of a running process says when the user last used the application.
TEST(AnalyticsSDK, TheRunningMarkerIsTheUsersAlone)
{
  UsualUmask umask;
  AnalyticsSDK::configure();
  Logging::setBreadcrumbHandler({});
  const auto marker = std::filesystem::path(Paths::stateDirectory()) / "running";
  EXPECT_EQ(modeOf(marker), 0600);
  AnalyticsSDK::markCleanExit();
  EXPECT_EQ(modeOf(marker), -1);
}

} // namespace
