#include "platform/appkit/text/Dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> heads(const std::vector<Dictionary::Sense>& senses)
{
  std::vector<std::string> found;
  for (const auto& sense : senses) {
    const std::string head = sense.lemma + " " + sense.partOfSpeech;
    if (found.empty() || found.back() != head)
      found.push_back(head);
  }
  return found;
}

TEST(Dictionary, FindsWordsByTheirOwnFormOrTheirBaseForm)
{
  auto& dictionary = Dictionary::shared();
  ASSERT_TRUE(dictionary.isAvailable()) << "WordNet's database (wordnet-base) is installed by ./test";
  struct Case {
    const char* word;
    std::vector<std::string> heads;
  };
  const Case cases[] = {
      {"tide", {"tide noun", "tide verb"}},
      {"  Tide ", {"tide noun", "tide verb"}},
      {"geese", {"goose noun"}},                    // irregular plural
      {"ran", {"run verb"}},                        // irregular past
      {"tides", {"tide noun", "tide verb"}},         // regular endings
      {"happier", {"happy adjective"}},
      {"sea anemone", {"sea anemone noun"}},
      {"xyzzyqq", {}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(heads(dictionary.lookup(c.word)), c.heads) << "'" << c.word << "'";
  const auto senses = dictionary.lookup("tide");
  ASSERT_FALSE(senses.empty());
  EXPECT_EQ(senses.back().gloss.find("|"), std::string::npos);
  bool twoTides = false;
  for (const auto& sense : senses)
    twoTides = twoTides || sense.gloss.find("two high and two low tides") != std::string::npos;
  EXPECT_TRUE(twoTides);
}

TEST(Dictionary, AMissingDatabaseFindsNothing)
{
  const Dictionary missing("/nonexistent/wordnet");
  EXPECT_FALSE(missing.isAvailable());
  EXPECT_TRUE(missing.lookup("tide").empty());
}

} // namespace
