#include "platform/foundation/CharacterSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CharacterSet, AlphanumericsAreLettersMarksAndNumbers)
{
  struct Case {
    char32_t character;
    bool alphanumeric;
  };
  const Case cases[] = {
      {U'a', true},
      {U'Z', true},
      {U'7', true},
      {U'é', true},
      {U'\u0301', true} /* combining acute */,
      {U'٣', true} /* Arabic-Indic three */,
      {U'Ⅻ', true} /* Roman numeral, Nl */,
      {U'½', true} /* No */,
      {U'#', false},
      {U' ', false},
      {U'-', false},
      {U'€', false},
      {U'\u00A0', false},
      {U'_', false},
      {U'\uFFFD', false},
  };
  const auto alphanumerics = CharacterSet::alphanumerics();
  for (const auto& c : cases) {
    EXPECT_EQ(alphanumerics.contains(c.character), c.alphanumeric) << std::hex << unsigned(c.character);
    EXPECT_EQ(alphanumerics.inverted().contains(c.character), !c.alphanumeric) << std::hex << unsigned(c.character);
  }
}

TEST(CharacterSet, TrimmingKeepsWhatIsInsideAndCountsCharacters)
{
  struct Case {
    std::string text;
    std::string trimmed;
    std::size_t count;
  };
  const Case cases[] = {
      {"#FF8800", "FF8800", 6},
      {"  FF8800\t\n", "FF8800", 6},
      {"#FF 8800;", "FF 8800", 7},
      {"€FF8800€", "FF8800", 6},
      {"FF8800é", "FF8800é", 7},
      {"FF8800e\u0301", "FF8800e\u0301", 7},
      {"###", "", 0},
      {"", "", 0},
      {"\xFF"
       "ABC",
       "ABC", 3},
  };
  const auto notAlphanumeric = CharacterSet::alphanumerics().inverted();
  for (const auto& c : cases) {
    const std::string trimmed = String::trimmingCharacters(c.text, notAlphanumeric);
    EXPECT_EQ(trimmed, c.trimmed) << c.text;
    EXPECT_EQ(String::count(trimmed), c.count) << c.text;
  }
}

TEST(CharacterSet, WhitespacesAreSpaceSeparatorsAndTheTabButNoLineBreaks)
{
  struct Case {
    char32_t character;
    bool whitespace;
  };
  const Case cases[] = {
      {U' ', true},       {U'\t', true},      {U'\u00A0', true} /* no-break space */,
      {U'\u2003', true} /* em space */,       {U'\u3000', true} /* ideographic space */,
      {U'\n', false},     {U'\r', false},     {U'\u2028', false} /* line separator */,
      {U'\u200B', false} /* zero width space, Cf */, {U'a', false},     {U'_', false},
  };
  const auto whitespaces = CharacterSet::whitespaces();
  for (const auto& c : cases) {
    EXPECT_EQ(whitespaces.contains(c.character), c.whitespace) << std::hex << unsigned(c.character);
    EXPECT_EQ(whitespaces.inverted().contains(c.character), !c.whitespace) << std::hex << unsigned(c.character);
  }
  EXPECT_EQ(String::trimmingCharacters(" \t\u00A0note\u3000\t", whitespaces), "note");
  EXPECT_EQ(String::trimmingCharacters("\n\n", whitespaces), "\n\n") << "line breaks stay";
  EXPECT_TRUE(String::containsOnly(" \t\u00A0\u3000", whitespaces));
  EXPECT_TRUE(String::containsOnly("", whitespaces));
  EXPECT_FALSE(String::containsOnly(" \n", whitespaces));
  EXPECT_FALSE(String::containsOnly("\u3000x", whitespaces));
}

TEST(CharacterSet, SplittingAtWhitespacesKeepsEmptyPieces)
{
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"\u00A0\u3000\t\na\u2003b", {"", "", "", "\na", "b"}},
      {"one", {"one"}},
      {"", {""}},
      {"two words", {"two", "words"}},
      {"a  b ", {"a", "", "b", ""}},
      {"\u00E9t\u00E9\u2003\u6771\u4EAC", {"\u00E9t\u00E9", "\u6771\u4EAC"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(String::components(c.text, CharacterSet::whitespaces()), c.pieces) << c.text;
}

} // namespace
