// The home screen's feature blocks: texts, icons, identity and the library blocks
// first.
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocks.h"

#include "platform/appkit/graphics/NSImage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr FeatureBlocks all[] = {
    FeatureBlocks::explore,           FeatureBlocks::search,       FeatureBlocks::myLibraryTovarin,
    FeatureBlocks::myLibraryBranded,  FeatureBlocks::favorites,    FeatureBlocks::learnWhileYouListen,
    FeatureBlocks::studyYourWay,      FeatureBlocks::customizeExperience,
};

TEST(FeatureBlocks, EveryBlockHasItsTextsIconAndIdentity)
{
  struct Case {
    FeatureBlocks block;
    const char* title;
    bool library;
  } cases[] = {
      {FeatureBlocks::explore, "Explore", true},
      {FeatureBlocks::search, "Search", true},
      {FeatureBlocks::myLibraryTovarin, "My Library", true},
      {FeatureBlocks::myLibraryBranded, "My Library", true},
      {FeatureBlocks::favorites, "Favorites", true},
      {FeatureBlocks::learnWhileYouListen, "Learn While You Listen", false},
      {FeatureBlocks::studyYourWay, "Study Your Way", false},
      {FeatureBlocks::customizeExperience, "Customize Your Reader Experience", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(title(c.block), c.title);
    EXPECT_EQ(id(c.block), c.title);
    EXPECT_FALSE(body(c.block).empty()) << c.title;
    EXPECT_TRUE(icon(c.block)) << c.title << ": every icon is in the catalogue";
    EXPECT_EQ(isLibraryBlock(c.block), c.library) << c.title;
  }
  EXPECT_NE(body(FeatureBlocks::myLibraryTovarin), body(FeatureBlocks::myLibraryBranded)) << "two variants of one block";
  EXPECT_NE(body(FeatureBlocks::search).find("you\u2019re"), std::string::npos);
  std::set<std::string> bodies;
  for (const auto block : all)
    bodies.insert(body(block));
  EXPECT_EQ(bodies.size(), std::size(all));
}

} // namespace
