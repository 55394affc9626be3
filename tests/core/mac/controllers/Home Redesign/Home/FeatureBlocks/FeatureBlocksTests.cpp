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

// What a block does when activated, and its declarative tile.
#include "../HomeSections.h"

#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlock.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/TaskHandle.h"

namespace {

using namespace HomeSections;

void act(FeatureBlocks block, std::shared_ptr<LibraryCoordinator> library, LocationsClient locations)
{
  spawn(&performAction, block, std::move(library), std::move(locations));
  settle();
}

TEST(FeatureBlocks, LibraryBlocksSelectTheirPageOfTheLibraryWindow)
{
  const std::pair<FeatureBlocks, Tab> cases[] = {
      {FeatureBlocks::explore, Tab::explore},
      {FeatureBlocks::search, Tab::search},
      {FeatureBlocks::myLibraryTovarin, Tab::myLibrary},
      {FeatureBlocks::myLibraryBranded, Tab::myLibrary},
      {FeatureBlocks::favorites, Tab::favorites},
  };
  Host host;
  for (const auto& [block, tab] : cases) {
    host.model->selectedTab = Tab::home;
    act(block, host.library, helpPages());
    EXPECT_EQ(host.model->selectedTab.value(), tab) << title(block);
  }
  EXPECT_TRUE(opened().empty());
}

TEST(FeatureBlocks, WithoutCoordinatorOrLibraryModelALibraryBlockChangesNothing)
{
  Host host;
  act(FeatureBlocks::favorites, nullptr, helpPages());
  auto orphan = libraryCoordinator(libraryModel());
  act(FeatureBlocks::favorites, orphan, helpPages());
  EXPECT_EQ(host.model->selectedTab.value(), Tab::home);
  EXPECT_TRUE(opened().empty());
}

TEST(FeatureBlocks, ReaderHelpBlocksOpenTheirPageWhenTheAddressIsAUrl)
{
  const std::pair<FeatureBlocks, const char*> pages[] = {
      {FeatureBlocks::learnWhileYouListen, "https://help.example.org/read-aloud"},
      {FeatureBlocks::studyYourWay, "https://help.example.org/notes"},
      {FeatureBlocks::customizeExperience, "https://help.example.org/preferences"},
  };
  for (const auto& [block, page] : pages) {
    Host host;
    act(block, nullptr, helpPages());
    EXPECT_EQ(opened(), std::vector<std::string>{page}) << "no coordinator needed";
    EXPECT_EQ(host.model->selectedTab.value(), Tab::home);
  }
  for (const auto& address : {std::optional<std::string>(), std::optional<std::string>(""),
                                                   std::optional<std::string>("not an address")}) {
    Host host;
    auto client = helpPages();
    client.getMarginNotesSupportUrl = answering(address);
    act(FeatureBlocks::studyYourWay, host.library, client);
    EXPECT_TRUE(opened().empty()) << address.value_or("none");
  }
}

struct Tile {
  Tile()
  {
    host.kit.add(hosting);
    hosting->setFrame({0, 0, 400, 160});
    settle();
  }
  std::shared_ptr<MouseCircleButton> button() const { return viewsOf<MouseCircleButton>(hosting).at(0); }

  Host host;
  std::vector<FeatureBlocks> actions;
  std::vector<UUID> focused;
  UUID id;
  std::shared_ptr<NSHostingView> hosting = make<NSHostingView>(std::make_shared<FeatureBlock>(
      FeatureBlocks::studyYourWay, [this](FeatureBlocks b) { actions.push_back(b); },
      [this](const UUID& u) { focused.push_back(u); }, id));
};

TEST(FeatureBlock, OnlyTheRoundButtonActsWithItsBlockByClickReturnOrSpace)
{
  Tile tile;
  const auto button = tile.button();
  EXPECT_EQ(button->button()->toolTip(), "Study Your Way");
  std::vector<std::string> texts;
  for (const auto& field : viewsOf<NSTextField>(tile.hosting))
    texts.push_back(field->stringValue());
  EXPECT_EQ(texts, (std::vector<std::string>{"Study Your Way", body(FeatureBlocks::studyYourWay)}));

  for (const auto& field : viewsOf<NSTextField>(tile.hosting))
    TestEvents::click(*field, {4, 4});
  settle(1);
  EXPECT_TRUE(tile.actions.empty()) << "texts and card are inert";

  TestEvents::click(*button->button(), {12, 12});
  settle();
  ASSERT_TRUE(tile.host.kit.window->makeFirstResponder(button->focusBridge()));
  EXPECT_EQ(tile.focused, std::vector<UUID>{tile.id});
  for (const std::uint16_t key : {36, 49}) {
    TestEvents::keyDown(*tile.host.kit.window, key);
    TestEvents::keyUp(*tile.host.kit.window, key);
  }
  settle();
  EXPECT_EQ(tile.actions, std::vector<FeatureBlocks>(3, FeatureBlocks::studyYourWay));
}

} // namespace
