#include "platform/foundation/CaseMapping.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(CaseMapping, LowersEveryScriptAndLeavesTheRest)
{
  EXPECT_EQ(String::lowercased("Chapter 12: ÄRGER"), "chapter 12: ärger");
  EXPECT_EQ(String::lowercased("ΣΟΦΊΑ"), "σοφία");
  EXPECT_EQ(String::lowercased(""), "");
  EXPECT_EQ(String::lowercased("already lower 123 — ok"), "already lower 123 — ok");
}

TEST(CaseMapping, AsciiLoweringKeepsEveryOtherByte)
{
  EXPECT_EQ(String::asciiLowercased("Image/SVG+XML"), "image/svg+xml");
  EXPECT_EQ(String::asciiLowercased("ÄRGER"), "Ärger");
  EXPECT_EQ(String::asciiLowercased("@[`{"), "@[`{");
  EXPECT_EQ(String::asciiLowercased(""), "");
}

TEST(CaseMapping, OccurrencesAreFoundInAnyCaseOfAnyScriptAsRangesOfTheText)
{
  using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
  struct Case {
    const char* text;
    const char* term;
    Ranges ranges;
  } cases[] = {
      {"Tides and tIDES", "tides", {{0, 5}, {10, 5}}},
      {"Война и мир, ВОЙНА", "война", {{0, 10}, {22, 10}}},
      {"Σοφία — ΣΟΦΊΑ", "σοφία", {{0, 10}, {15, 10}}},
      {"Élan, ÉLAN", "élan", {{0, 5}, {7, 5}}},
      {"Die Straße", "STRASSE", {{4, 7}}},
      {"Die Straße", "ss", {{8, 2}}},
      {"Straße", "s", {{0, 1}}}, // never half of a character
      {"aaaa", "aa", {{0, 2}, {2, 2}}},
      {"Tides", "", {}},
      {"", "x", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(String::caseInsensitiveOccurrences(c.text, c.term), c.ranges) << c.text << " / " << c.term;
}
