#include "platform/foundation/Localization.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string table(const std::string& name)
{
  return std::string(LEXISHELF_TEST_SOURCE_DIR) + "/fixtures/localisation/" + name;
}

TEST(Localization, LooksUpKeysAndAnswersMissingKeysThemselves)
{
  const Localization localization(table("table.json"));
  EXPECT_EQ(localization.loadIssue(), std::nullopt);
  EXPECT_EQ(localization.localizedString("print_title"), "Print");
  EXPECT_EQ(localization.localizedString("Open"), "Ouvrir");
  EXPECT_EQ(localization.localizedString("Close"), "Close");
}

TEST(Localization, BrokenTablesAreReportedAndAnswerKeys)
{
  const std::pair<const char*, const char*> cases[] = {
      {"malformed.json", "not a JSON object"},
      {"missing.json", "cannot be read"},
  };
  for (const auto& [name, problem] : cases) {
    const Localization localization(table(name));
    ASSERT_TRUE(localization.loadIssue()) << name;
    EXPECT_NE(localization.loadIssue()->find(problem), std::string::npos) << *localization.loadIssue();
    EXPECT_EQ(localization.localizedString("print_title"), "print_title");
  }
}

TEST(Localization, NonTextEntriesAreReportedAndTheRestKept)
{
  const Localization localization(table("mixed.json"));
  ASSERT_TRUE(localization.loadIssue());
  EXPECT_NE(localization.loadIssue()->find("\"count\", \"list\""), std::string::npos) << *localization.loadIssue();
  EXPECT_EQ(localization.localizedString("print_title"), "Print");
  EXPECT_EQ(localization.localizedString("count"), "count");
}

TEST(Localization, MainTableIsTheApplicationsOwn)
{
  EXPECT_EQ(Localization::main().loadIssue(), std::nullopt);
  EXPECT_EQ(NSLocalizedString("Some English text", "a comment"), "Some English text");
}

} // namespace
