#include "platform/foundation/CaseMapping.h"

#include <gtest/gtest.h>

TEST(CaseMapping, LowersEveryScriptAndLeavesTheRest)
{
  EXPECT_EQ(String::lowercased("Chapter 12: ÄRGER"), "chapter 12: ärger");
  EXPECT_EQ(String::lowercased("ΣΟΦΊΑ"), "σοφία");
  EXPECT_EQ(String::lowercased(""), "");
  EXPECT_EQ(String::lowercased("already lower 123 — ok"), "already lower 123 — ok");
}
