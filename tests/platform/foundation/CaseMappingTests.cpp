#include "platform/foundation/CaseMapping.h"

#include <gtest/gtest.h>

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
