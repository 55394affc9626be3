#include "platform/foundation/CharacterSet.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
