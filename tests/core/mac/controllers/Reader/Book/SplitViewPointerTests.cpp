#include "SplitViewFixture.h"

#include "core/mac/ColorTestSupport.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"

#include <filesystem>

namespace {

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

CGColor colorOf(const std::shared_ptr<NSColor>& color) { return color->cgColor(); }

TEST_F(SplitViewTest, DraggingADividerKeepsItsLimitsAndStoresTheWidthAtMostEveryFiveSeconds)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  auto margin = attachMargin(host);
  split->setIndexPanel(std::make_shared<TestIndexPanel>(), "Contents", true);
  ASSERT_EQ(leftWidth(*split), 434);

  TestEvents::drag(*split, {1200 - 85 - 1.5, 400}, {900, 400});
  EXPECT_EQ(rightWidth(*split), 85) << "a closed side cannot be grabbed";

  TestEvents::drag(*split, {434 + 1.5, 400}, {600 + 1.5, 400});
  host->view()->setNeedsLayout(true);
  window->layoutIfNeeded();
  EXPECT_EQ(leftWidth(*split), 600);
  EXPECT_EQ(bookState->tocWidth(), 434) << "within the first 5 s only the first width was stored";
  advance(5);
  EXPECT_EQ(bookState->tocWidth(), 600) << "the latest width of the interval";

  TestEvents::drag(*split, {600 + 1.5, 400}, {1000, 400});
  host->view()->setNeedsLayout(true);
  window->layoutIfNeeded();
  EXPECT_EQ(leftWidth(*split), 1200 - 6 - 85 - 342) << "the book keeps its 342 points";
  advance(5);
  EXPECT_EQ(bookState->tocWidth(), 767);

  auto again = openHost(1200);
  EXPECT_EQ(again->splitView()->lastIndexPanelVisibleSize(), 767) << "a new host gets the width back";
}

TEST_F(SplitViewTest, AWidthAlreadyStoredIsNotStoredAgain)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  split->setIndexPanel(std::make_shared<TestIndexPanel>(), "Contents", true);
  TestEvents::drag(*split, {434 + 1.5, 400}, {600 + 1.5, 400});
  advance(5);
  ASSERT_EQ(bookState->tocWidth(), 600);

  bookState->setTocWidth(500); // as another window of the book would
  for (int layout = 0; layout < 3; ++layout) {
    host->view()->setNeedsLayout(true);
    window->layoutIfNeeded();
    advance(6);
  }
  EXPECT_EQ(leftWidth(*split), 600);
  EXPECT_EQ(bookState->tocWidth(), 500) << "600 was stored once";

  TestEvents::drag(*split, {600 + 1.5, 400}, {650 + 1.5, 400});
  host->view()->setNeedsLayout(true);
  window->layoutIfNeeded();
  advance(5);
  EXPECT_EQ(bookState->tocWidth(), 650) << "a new width is stored";
}

TEST_F(SplitViewTest, AnOpenSidesDividerHighlightsUnderThePointerUntilTheNextResize)
{
  for (const auto& appearance : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua}) {
    const std::string mode = appearance == NSAppearance::Name::aqua ? "light" : "dark";
    SCOPED_TRACE(mode);
    NSApp->setAppearance(NSAppearance::named(appearance));
    VirtualScheduler::current().runUntilIdle();
    auto host = openHost(1200);
    auto split = host->splitView();
    split->setIndexPanel(std::make_shared<TestIndexPanel>(), "Contents", true);
    TestEvents::moveMouse(*split, {434 + 1.5, 400});
    EXPECT_TRUE(split->mouseOverLeft());
    auto picture = FrameCapture::of(*window);
    EXPECT_TRUE(picture.savePNG(picturePath("split-hovered-divider-" + mode + ".png").c_str()));
    EXPECT_TRUE(near(picture.pixel(435, 400), colorOf(fromHex("#0093C4"))));

    TestEvents::moveMouse(*split, {700, 400});
    EXPECT_FALSE(split->mouseOverLeft());
    auto away = FrameCapture::of(*window);
    EXPECT_TRUE(near(away.pixel(435, 400), colorOf(split->dividerColor()))) << "the divider at rest again";
    TestEvents::moveMouse(*split, {1200 - 85 - 1.5, 400});
    EXPECT_FALSE(split->mouseOverRight()) << "a closed side has no strip to hover";
  }
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
}

TEST_F(SplitViewTest, PicturesOfBothPanelsAndTheMarginInLightAndDark)
{
  for (const auto& appearance : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua}) {
    const std::string mode = appearance == NSAppearance::Name::aqua ? "light" : "dark";
    SCOPED_TRACE(mode);
    NSApp->setAppearance(NSAppearance::named(appearance));
    VirtualScheduler::current().runUntilIdle();
    bookState->setBool(false, "gutterExpandedKey");
    auto host = openHost(1200);
    auto split = host->splitView();
    auto margin = attachMargin(host);

    auto strip = FrameCapture::of(*window);
    EXPECT_TRUE(strip.savePNG(picturePath("split-margin-strip-" + mode + ".png").c_str()));
    const auto button = split->gutterDisclosureButton();
    EXPECT_FALSE(button->isHidden());
    const NSRect buttonFrame = button->convertTo(button->bounds(), nullptr);
    EXPECT_GT(buttonFrame.minX(), 1200 - 85) << "the button sits in the strip " << buttonFrame.minX() << " " << buttonFrame.minY() << " " << button->frame().minX() << " " << button->superview().get() << " " << split->panes().rightPanelBox.get() << " " << split->panes().rightPanelBox->frame().minX();

    split->showGutter(false);
    advance(0.35);
    auto expanded = FrameCapture::of(*window);
    EXPECT_TRUE(expanded.savePNG(picturePath("split-margin-expanded-" + mode + ".png").c_str()));

    split->setIndexPanel(std::make_shared<TestIndexPanel>(), "Contents", true);
    split->showInDetailsPanel(std::make_shared<TestPanel>(), "Search", false);
    auto both = FrameCapture::of(*window);
    EXPECT_TRUE(both.savePNG(picturePath("split-both-panels-" + mode + ".png").c_str()));
    const int leftEdge = int(leftWidth(*split));
    EXPECT_TRUE(near(both.pixel(leftEdge + 1, 400), colorOf(split->dividerColor()))) << "the divider at rest";
    EXPECT_TRUE(near(both.pixel(600, 400), colorOf(colorAllOnes()))) << "the book's pane";
  }
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
}

} // namespace
