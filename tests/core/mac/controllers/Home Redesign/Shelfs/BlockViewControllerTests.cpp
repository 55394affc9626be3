// A feature-block tile of the home dashboard: its presses, its icon in both
// appearances, its texts and its place for assistive technologies.
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"

#include "ColorTestSupport.h"
#include "ui/ImagePixels.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class BlockTile : public testing::Test {
protected:
  BlockTile()
  {
    registerLibraryPageScenes();
    const auto storyboard = make<NSStoryboard>("Home");
    tile = instantiateControllerOrFail<BlockViewController>(*storyboard);
    tile->loadViewIfNeeded();
    window->contentView()->addSubview(tile->view());
    window->makeKeyAndOrderFront({});
    tile->pressed().sink([this](const std::optional<FeatureBlocks>& block) { presses.push_back(block); }).store(kept);
  }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

  std::shared_ptr<NSWindow> window = make<NSWindow>(NSRect{0, 0, 400, 300});
  std::shared_ptr<BlockViewController> tile;
  std::vector<std::optional<FeatureBlocks>> presses;
  Cancellables kept;
};

TEST_F(BlockTile, EveryPartOfTheTileReportsItsBlockOnce)
{
  clickButton(*tile->imageButton());
  advance(NSEvent::doubleClickInterval());
  EXPECT_EQ(presses, (std::vector<std::optional<FeatureBlocks>>{std::nullopt})) << "before configure, none";

  tile->configure(FeatureBlocks::favorites);
  presses.clear();
  const std::vector<std::shared_ptr<NSView>> parts{tile->imageButton(), tile->theView(), tile->headerLabel(),
                                                   tile->descriptionLabel()};
  for (const auto& part : parts) {
    const NSRect bounds = part->bounds();
    TestEvents::click(*part, {bounds.midX(), bounds.minY() + 2});
    advance(NSEvent::doubleClickInterval());
  }
  EXPECT_EQ(presses, std::vector<std::optional<FeatureBlocks>>(4, FeatureBlocks::favorites));

  presses.clear();
  TestEvents::click(*tile->headerLabel(), {4, 4}, 1);
  TestEvents::click(*tile->headerLabel(), {4, 4}, 2);
  EXPECT_EQ(presses.size(), 1u) << "a double click counts once, at once";
}

TEST_F(BlockTile, TheIconFollowsTheAppearanceAndTheBlockKeepsItsCircleOrNot)
{
  // The circle shows 5 points in from the left edge, the glyph covers the middle.
  auto circle = [&] { return pixelsOf(*tile->imageButton()->image()).pixel(5, 20); };
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  advance(0);
  EXPECT_TRUE(near(circle(), paletteBrandHomeIconColor()->cgColor())) << "the three dots, circled, before configure";

  tile->configure(FeatureBlocks::studyYourWay);
  EXPECT_FALSE(tile->backgroundCircle());
  EXPECT_LT(circle().alpha, 0.02) << "a reader-help block has no circle";
  tile->configure(FeatureBlocks::favorites);
  EXPECT_TRUE(near(circle(), paletteBrandHomeIconColor()->cgColor())) << "the circle is back, dark";
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
  advance(0);
  EXPECT_TRUE(near(circle(), paletteBrandHomeIconBackground()->cgColor())) << "colours swapped in light";
  NSApp->setAppearance(nullptr);
}

TEST_F(BlockTile, TextsLabelsAndTheWholeTileForAssistiveTechnologies)
{
  tile->configure(FeatureBlocks::search);
  const auto button = tile->imageButton();
  EXPECT_EQ(button->accessibilityLabel(), "Search");
  EXPECT_EQ(button->toolTip(), "Search");
  EXPECT_EQ(button->accessibilityHelp(), body(FeatureBlocks::search));
  EXPECT_EQ(tile->headerLabel()->stringValue(), "Search");
  EXPECT_EQ(tile->descriptionLabel()->stringValue(), body(FeatureBlocks::search));
  EXPECT_FALSE(tile->headerLabel()->acceptsFirstResponder());
  EXPECT_FALSE(tile->descriptionLabel()->acceptsFirstResponder());

  tile->updateAccessibilityFrames();
  const NSRect whole = window->convertToScreen(tile->theView()->convertTo(tile->theView()->bounds(), nullptr));
  EXPECT_EQ(button->accessibilityFrame(), whole);

  tile->view()->removeFromSuperview();
  tile->theView()->setFrameSize({100, 100});
  tile->updateAccessibilityFrames();
  EXPECT_EQ(button->accessibilityFrame(), whole) << "out of a window nothing changes";
}

TEST_F(BlockTile, FocusChangesOfTheButtonAndTheTileArePassedOn)
{
  std::vector<bool> changes;
  tile->focusChange().sink([&changes](bool focused) { changes.push_back(focused); }).store(kept);
  tile->theView()->setAcceptsFirst(true);
  window->makeFirstResponder(tile->imageButton());
  window->makeFirstResponder(tile->theView());
  window->makeFirstResponder(nullptr);
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

} // namespace
