#include "platform/foundation/TruncateGraphemes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TruncateGraphemes, CountsUserPerceivedCharactersAndNeverSplitsOne)
{
  const std::string flag = "\U0001F1F3\U0001F1F4";                          // two regional indicators
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467"; // joined by zero-width joiners
  const std::string accented = "e\u0301";                                     // e and a combining acute
  const std::string hangul = "\u1100\u1161\u11A8";                            // one syllable of three jamo
  struct Case {
    std::string text;
    std::size_t count;
    std::string expected;
  };
  const Case cases[] = {
      {"", 3, ""},
      {"abc", 0, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"añb", 2, "añ"},
      {"日本語テキスト", 3, "日本語"},
      {flag + flag + "x", 1, flag},
      {family + "x", 1, family},
      {accented + accented + "x", 2, accented + accented},
      {hangul + "x", 1, hangul},
      {"a\r\nb", 2, "a\r\n"},
      {"\xFF\xFE" "abc", 3, "\xFF\xFE" "a"}, // damaged bytes count one each and are kept as they are
      {"ab\xE2\x82", 3, "ab\xE2\x82"},      // a cut-off sequence at the end stays
  };
  for (const auto& c : cases)
    EXPECT_EQ(truncateGraphemes(c.text, c.count), c.expected) << c.text << " / " << c.count;
}

} // namespace
