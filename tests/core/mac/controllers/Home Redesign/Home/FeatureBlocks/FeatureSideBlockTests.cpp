// The study-feature side block in both forms: what opens the product page and the help
// pages, focus reports, and the button's place for assistive technologies.
#include "../HomeSections.h"
#include "ColorTestSupport.h"
#include "ui/dialogs/QuestionSheetTestSupport.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockView.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BackgroundImageView.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace HomeSections;

constexpr const char* product = "https://example.org/askwyn";

struct SideBlock {
  explicit SideBlock(LocationsClient client = helpPages()) : host(std::move(client))
  {
    registerLibraryPageScenes();
    block = instantiateControllerOrFail<FeatureSideBlockViewController>(*make<NSStoryboard>("Home"));
    block->loadViewIfNeeded();
    block->view()->setFrame({0, 0, 1000, 640});
    host.kit.add(block->view());
    block->configure(host.library);
    block->view()->layoutSubtreeIfNeeded();
  }
  void click(NSView& view)
  {
    TestEvents::click(view, {view.bounds().midX(), view.bounds().midY()}, 1);
  }

  Host host;
  std::shared_ptr<FeatureSideBlockViewController> block;
};

TEST(FeatureSideBlockViewController, EveryPartOfThePanelButTheLogoOpensTheProductPageOnce)
{
  SideBlock side;
  side.block->configure(side.host.library);
  const std::vector<std::function<void()>> presses{
      [&] { side.block->sideBlockInnerView()->takeAction(); }, [&] { side.block->sideBlockOverlayView()->takeAction(); },
      [&] { side.block->sideBlockView()->takeAction(); }, [&] { side.block->sideHeaderLabel()->takeAction(); },
      [&] { side.block->sideDescriptionLabel()->takeAction(); }};
  for (const auto& press : presses) {
    TestURLOpener::shared().reset();
    press();
    settle();
    EXPECT_EQ(opened(), std::vector<std::string>{product});
  }
  TestURLOpener::shared().reset();
  side.click(*side.block->sideButton());
  settle(NSEvent::doubleClickInterval() / 2);
  EXPECT_TRUE(opened().empty()) << "a single click waits for the double-click interval";
  settle(NSEvent::doubleClickInterval());
  EXPECT_EQ(opened(), std::vector<std::string>{product}) << "configured twice, opened once";
  TestURLOpener::shared().reset();
  side.block->logoImageView()->takeAction();
  settle(1);
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(side.block->sideButton()->title(), "Learn More");
}

TEST(FeatureSideBlockViewController, WithoutAProductAddressNothingOpensAndTilesNeedNoCoordinator)
{
  for (const auto& address : {std::optional<std::string>(), std::optional<std::string>(""),
                              std::optional<std::string>("not an address")}) {
    auto client = helpPages();
    client.getAskwynProductUrl = answering(address);
    SideBlock side(client);
    side.block->sideButton()->takeAction();
    settle(1);
    EXPECT_TRUE(opened().empty()) << address.value_or("none");
  }
  SideBlock side;
  side.block->configure(nullptr);
  side.block->blockVC(0).imageButton()->takeAction();
  settle(1);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://help.example.org/read-aloud"});
}

TEST(FeatureSideBlockViewController, OnlyTheFirstTileAndTheRootReportFocus)
{
  SideBlock side;
  std::vector<bool> changes;
  Cancellables kept;
  side.block->focusChange().sink([&](bool f) { changes.push_back(f); }).store(kept);
  const auto& window = side.host.kit.window;
  window->makeFirstResponder(side.block->blockVC(1).imageButton());
  window->makeFirstResponder(side.block->blockVC(2).imageButton());
  EXPECT_TRUE(changes.empty()) << "the second and third tiles say nothing";
  window->makeFirstResponder(side.block->blockVC(0).imageButton());
  window->makeFirstResponder(nullptr);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(side.block->headerLabel()->accessibilityRole(), "heading level 1");
  EXPECT_EQ(side.block->headerLabel()->accessibilityLabel(), "Read & Study");
}

TEST(FeatureSideBlockViewController, TheButtonStandsForTheWholePanel)
{
  SideBlock side;
  side.block->updateAccessibilityFrames();
  const auto panel = side.block->sideBlockView();
  const NSRect whole = side.host.kit.window->convertToScreen(panel->convertTo(panel->bounds(), nullptr));
  EXPECT_EQ(side.block->sideButton()->accessibilityFrame(), whole);
  EXPECT_EQ(side.block->sideButton()->accessibilityHelp().value_or(""),
            "Libravo + Askwyn, Studying Just Got a Whole Lot Easier with Libravo\u00AE Askwyn\u2122");
  side.block->view()->removeFromSuperview();
  side.block->view()->setFrameSize({600, 600});
  side.block->updateAccessibilityFrames();
  EXPECT_EQ(side.block->sideButton()->accessibilityFrame(), whole) << "out of a window nothing changes";
}

struct DeclarativeSide {
  DeclarativeSide()
  {
    hosting->setFrame({0, 0, 1000, 700});
    host.kit.add(hosting);
    settle();
  }
  Host host;
  std::vector<UUID> focused;
  std::shared_ptr<NSHostingView> hosting = make<NSHostingView>(
      std::make_shared<FeatureSideBlockView>(nullptr, [this](const UUID& id) { focused.push_back(id); }));
};

TEST(FeatureSideBlockView, OnlyTheButtonOpensTheProductPageAndTheTilesTheirHelp)
{
  DeclarativeSide side;
  const auto learnMore = viewsOf<BorderedButton>(side.hosting).at(0);
  for (const auto& field : viewsOf<NSTextField>(side.hosting))
    if (field != learnMore->titleLabel())
      TestEvents::click(*field, {field->bounds().midX(), field->bounds().midY()});
  settle(1);
  EXPECT_TRUE(opened().empty()) << "texts and pictures are inert";
  EXPECT_EQ(learnMore->title(), "Learn More");
  TestEvents::click(*learnMore->button(), {20, 20});
  settle();
  EXPECT_EQ(opened(), std::vector<std::string>{product});

  const auto tiles = viewsOf<MouseCircleButton>(side.hosting);
  ASSERT_EQ(tiles.size(), 3u);
  TestEvents::click(*tiles[1]->button(), {12, 12});
  settle();
  EXPECT_EQ(opened(), (std::vector<std::string>{product, "https://help.example.org/notes"}));
  ASSERT_TRUE(side.host.kit.window->makeFirstResponder(tiles[2]->focusBridge()));
  EXPECT_EQ(side.focused.size(), 1u) << "any tile hands on its identity";
}

} // namespace
