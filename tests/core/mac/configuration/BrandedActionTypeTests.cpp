#include "core/mac/configuration/BrandedActionType.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(BrandedActionType, IsMadeFromItsExactRawText)
{
  struct Case {
    std::string text;
    std::optional<BrandedActionType> type;
  };
  const Case cases[] = {
      {"reader", BrandedActionType::readerRequest},
      {"contents", BrandedActionType::tocRequest},
      {"notebook", BrandedActionType::notebookRequest},
      {"bookmarks", BrandedActionType::bookmarksRequest},
      {"figures", BrandedActionType::figuresRequest},
      {"flashcards", BrandedActionType::flashcardRequest},
      {"Contents", std::nullopt},
      {"tocRequest", std::nullopt},
      {"flashcard", std::nullopt},
      {" reader", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(brandedActionType(c.text), c.type) << c.text;
    if (c.type) {
      EXPECT_EQ(rawValue(*c.type), c.text);
    }
  }
}

} // namespace
