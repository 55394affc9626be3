// The feature-block rows in both forms: header and blocks chosen from the library's
// state, presses that run one action, and focus reports.
#include "../HomeSections.h"
#include "ui/dialogs/QuestionSheetTestSupport.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlockRows.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksView.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

namespace {

using namespace HomeSections;
using enum FeatureBlocks;

struct AppKitRow {
  AppKitRow()
  {
    registerLibraryPageScenes();
    row = instantiateControllerOrFail<FeatureBlocksViewController>(*make<NSStoryboard>("Home"));
    row->loadViewIfNeeded();
    row->view()->setFrame({0, 0, 1000, 290});
    host.kit.add(row->view());
  }
  std::vector<FeatureBlocks> blocks()
  {
    std::vector<FeatureBlocks> shown;
    for (std::size_t i = 0; i < 3; ++i)
      shown.push_back(*row->blockVC(i).featureBlock());
    return shown;
  }

  Host host;
  std::shared_ptr<FeatureBlocksViewController> row;
};

struct DeclarativeRow {
  explicit DeclarativeRow(const FeatureBlockRowInputs& inputs, bool withLibrary = false)
  {
    hosting = make<NSHostingView>(std::make_shared<FeatureBlocksView>(
        withLibrary ? host.library : nullptr, inputs.readAndStudy, inputs.haveBooks, inputs.hasExplore, inputs.showTovarinStore,
        [this](const UUID& id) { focused.push_back(id); }));
    hosting->setFrame({0, 0, 1000, 260});
    host.kit.add(hosting);
    settle();
  }
  std::vector<std::string> texts() const
  {
    std::vector<std::string> strings;
    for (const auto& field : viewsOf<NSTextField>(hosting))
      strings.push_back(field->stringValue());
    return strings;
  }
  std::vector<std::string> tileTitles() const
  {
    std::vector<std::string> titles;
    for (const auto& button : viewsOf<MouseCircleButton>(hosting))
      titles.push_back(button->button()->toolTip().value_or(""));
    return titles;
  }

  Host host;
  std::vector<UUID> focused;
  std::shared_ptr<NSHostingView> hosting;
};

std::vector<std::string> titles(const std::vector<FeatureBlocks>& blocks)
{
  std::vector<std::string> strings;
  for (const auto block : blocks)
    strings.push_back(title(block));
  return strings;
}

TEST(FeatureBlockRows, BothFormsChooseTheirHeaderAndBlocksFromTheLibrarysState)
{
  const std::optional<bool> none;
  struct Case {
    FeatureBlockRowInputs inputs;
    const char* header;
    std::vector<FeatureBlocks> appKit;
    std::vector<FeatureBlocks> declarative;
  } cases[] = {
      {{false, true, true, true}, "Enhance Your Experience", {myLibraryTovarin, explore, favorites}, {explore, favorites}},
      {{false, false, true, false}, "Get Started", {myLibraryBranded, explore, search}, {explore, search}},
      {{false, true, false, none}, "Enhance Your Experience", {myLibraryBranded, search, favorites}, {search, favorites}},
      {{false, none, none, none}, "Get Started", {favorites, myLibraryBranded, search}, {myLibraryBranded, search}},
      {{false, false, false, true}, "Get Started", {favorites, myLibraryTovarin, search}, {myLibraryTovarin, search}},
      {{true, true, true, true}, "Read & Study", {learnWhileYouListen, studyYourWay, customizeExperience},
       {learnWhileYouListen, studyYourWay, customizeExperience}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header + std::string(" ") + title(c.appKit[0]));
    const auto& in = c.inputs;
    AppKitRow appKit;
    appKit.row->configure(appKit.host.library, in.readAndStudy, in.haveBooks, in.hasExplore, in.showTovarinStore);
    EXPECT_EQ(appKit.row->headerLabel()->stringValue(), c.header);
    EXPECT_EQ(appKit.row->descriptionLabel()->stringValue(), rowDescription(in));
    EXPECT_EQ(appKit.blocks(), c.appKit);

    DeclarativeRow declarative(in);
    const auto texts = declarative.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], c.header);
    EXPECT_EQ(texts[1], rowDescription(in));
    EXPECT_EQ(declarative.tileTitles(), titles(c.declarative));
  }
}

TEST(FeatureBlocksViewController, ConfiguredTwiceOneTilePerContainerAndOneActionPerPress)
{
  AppKitRow row;
  row.row->configure(row.host.library, false, true, true, false);
  row.row->configure(row.host.library, false, true, true, false);
  for (const auto& container : row.row->blockViews())
    EXPECT_EQ(container->subviews().size(), 1u);
  int selections = 0;
  Cancellables kept;
  row.host.model->selectedTab.publisher().sink([&](Tab) { ++selections; }).store(kept);
  row.row->blockVC(1).imageButton()->takeAction();
  EXPECT_EQ(row.host.model->selectedTab.value(), Tab::home) << "never within the press";
  settle(1);
  EXPECT_EQ(row.host.model->selectedTab.value(), Tab::explore);
  EXPECT_EQ(selections, 2) << "the current tab, then one selection";
}

TEST(FeatureBlocksViewController, ReaderHelpTilesOpenTheirPagesAndNothingFailsWithoutACoordinator)
{
  AppKitRow row;
  row.row->configure(nullptr, true, std::nullopt, std::nullopt, std::nullopt);
  row.row->blockVC(2).imageButton()->takeAction();
  settle(1);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://help.example.org/preferences"});

  row.row->configure(nullptr, false, true, true, false);
  row.row->blockVC(0).imageButton()->takeAction();
  settle(1);
  EXPECT_EQ(row.host.model->selectedTab.value(), Tab::home);
  EXPECT_EQ(opened().size(), 1u);
}

TEST(FeatureBlocksViewController, TheTilesFocusChangesComeThroughInOrder)
{
  AppKitRow row;
  row.row->configure(row.host.library, false, true, true, false);
  std::vector<bool> changes;
  Cancellables kept;
  row.row->focusChange().sink([&](bool f) { changes.push_back(f); }).store(kept);
  const auto& window = row.host.kit.window;
  window->makeFirstResponder(row.row->blockVC(0).imageButton());
  window->makeFirstResponder(row.row->blockVC(1).imageButton());
  window->makeFirstResponder(nullptr);
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(row.row->headerLabel()->accessibilityRole(), "heading level 1");
  EXPECT_FALSE(row.row->headerLabel()->acceptsFirstResponder());
}

TEST(FeatureBlocksView, ATilesPressActsAndItsFocusHandsOnAFreshIdentity)
{
  DeclarativeRow row({false, true, true, false}, true);
  const auto first = viewsOf<MouseCircleButton>(row.hosting).at(0);
  TestEvents::click(*first->button(), {12, 12});
  settle();
  EXPECT_EQ(row.host.model->selectedTab.value(), Tab::explore);

  ASSERT_TRUE(row.host.kit.window->makeFirstResponder(first->focusBridge()));
  ASSERT_EQ(row.focused.size(), 1u);
  const UUID earlier = row.focused[0];
  row.hosting->setRootView(std::make_shared<FeatureBlocksView>(row.host.library, false, true, true, false,
                                                               [&](const UUID& id) { row.focused.push_back(id); }));
  settle();
  const auto again = viewsOf<MouseCircleButton>(row.hosting).at(0);
  ASSERT_TRUE(row.host.kit.window->makeFirstResponder(again->focusBridge()));
  ASSERT_EQ(row.focused.size(), 2u);
  EXPECT_NE(row.focused[1], earlier) << "each evaluation draws new identities";
}

} // namespace
