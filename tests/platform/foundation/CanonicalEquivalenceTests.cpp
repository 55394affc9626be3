#include "platform/foundation/CanonicalEquivalence.h"

#include <gtest/gtest.h>

TEST(CanonicalEquivalence, EqualOnlyWhereUnicodeCallsTheTextsTheSame)
{
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"1", "1", true},
      {"\xC3\xA9", "e\xCC\x81", true},                // composed and decomposed é
      {"x\xC3\xA9vi", "xe\xCC\x81vi", true},          // inside a longer label
      {"\xE2\x84\xAA", "K", true},                    // the Kelvin sign is a K
      {"i", "I", false},                              // no case folding
      {" 1", "1", false},                             // no trimming
      {"1 ", "1", false},
      {"\xEF\xAC\x81", "fi", false},                  // a ligature is only a compatibility form
      {"\xC3\xA9", "e", false},
      {"", "", true},
      {"", " ", false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(String::canonicallyEqual(each.a, each.b), each.equal) << '"' << each.a << "\" / \"" << each.b << '"';
    EXPECT_EQ(String::canonicallyEqual(each.b, each.a), each.equal) << "either way round";
  }
}
