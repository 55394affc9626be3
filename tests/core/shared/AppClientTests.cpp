#include "core/shared/dependencies/AppClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"
#include "support/InContext.h"

#include <gtest/gtest.h>

namespace {

TEST(AppClient, TestAndPreviewValuesRecordTheURLWithoutReport)
{
  const URL page = *URL::parse("https://example.org/help?topic=1");
  for (RunContext context : {RunContext::test, RunContext::preview}) {
    TestURLOpener::shared().reset();
    InContext in(context);
    withExpectedIssues(0, [&] { app(DependencyValues()).openExternalBrowser(page); });
    ASSERT_EQ(TestURLOpener::shared().openedURLs().size(), 1u);
    EXPECT_EQ(TestURLOpener::shared().openedURLs()[0], page);
  }
}

TEST(AppClient, OpeningKeepsTheOpenersPolicy)
{
  const URL script = *URL::parse("javascript:alert(1)");
  app(DependencyValues()).openExternalBrowser(script);
  EXPECT_TRUE(TestURLOpener::shared().openedURLs().empty());
  EXPECT_EQ(TestURLOpener::shared().refusedURLs().size(), 1u);
}

TEST(AppClient, DefaultEndpointReports)
{
  AppClient client;
  auto issues = withExpectedIssues(1, [&] { client.openExternalBrowser(*URL::parse("https://example.org")); });
  EXPECT_EQ(issues.at(0).message, "Unimplemented: 'AppClient.openExternalBrowser'");
  EXPECT_TRUE(TestURLOpener::shared().openedURLs().empty());
}

} // namespace
