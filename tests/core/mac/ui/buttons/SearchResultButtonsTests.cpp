#include "ButtonPixels.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/buttons/SearchTypeAheadButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Key = NSAttributedString::Key;

NSAttributedString text(const std::string& string, const std::shared_ptr<NSColor>& colour,
                        const std::shared_ptr<NSFont>& font = systemFont13())
{
  return NSAttributedString(string, {{Key::font, font}, {Key::foregroundColor, colour}});
}

struct SearchResults : ::testing::Test {
  KitWindow kit{{500, 400}};
};

TEST_F(SearchResults, TheThumbnailIsFittedIntoItsBoxByItsLongerSide)
{
  auto button = kit.add(make<SearchResultsFigureButton>(NSRect{10, 10, 400, 100}));
  EXPECT_EQ(button->scaledImageFrame(), (NSRect{0, 15, 70, 65}));
  struct Case {
    NSSize image;
    NSRect frame;
  };
  const Case cases[] = {
      {{140, 70}, {0, 30, 70, 35}},
      {{50, 100}, {18.75, 15, 32.5, 65}},
      {{100, 100}, {2.5, 15, 65, 65}},
      {{70, 69}, {0, 13, 70, 69}},
  };
  for (const auto& c : cases) {
    button->setFigureImage(imageWithPatch(c.image, {{0, 0}, c.image}, red()));
    const NSRect f = button->scaledImageFrame();
    EXPECT_NEAR(f.minX(), c.frame.minX(), 1e-9) << c.image.width << "x" << c.image.height;
    EXPECT_NEAR(f.minY(), c.frame.minY(), 1e-9) << c.image.width << "x" << c.image.height;
    EXPECT_NEAR(f.width(), c.frame.width(), 1e-9);
    EXPECT_NEAR(f.height(), c.frame.height(), 1e-9);
  }
  // An image without a size (a damaged thumbnail) cannot be fitted: the rectangle stays.
  button->setFigureImage(std::make_shared<NSImage>(NSSize{0, 0}));
  EXPECT_EQ(button->scaledImageFrame(), (NSRect{0, 13, 70, 69}));

  // No image: the last rectangle stays, nothing is drawn, the frame still is.
  button->setResult(nullptr, text("Figure 2", blue()), std::nullopt, std::nullopt, 5);
  EXPECT_EQ(button->scaledImageFrame(), (NSRect{0, 13, 70, 69}));
  const auto shot = FrameCapture::of(*button);
  EXPECT_TRUE(inkOf(shot, closeTo(red()->cgColor())).empty());
  const CGColor edge = shot.pixel(0, 47);
  EXPECT_GT(edge.alpha, 0.3) << "the box frame";
  EXPECT_NEAR(edge.red, paletteHexDADADA()->cgColor().red, 0.03) << "the box frame";
}

TEST_F(SearchResults, LayoutTextAddsTitleAndCaptionHeights)
{
  auto button = kit.add(make<SearchResultsFigureButton>(NSRect{10, 10, 400, 100}));
  const CGFloat width = 400 - 87;
  const auto title = text("Figure 2.1 The water cycle", blue());
  const auto caption = text("Evaporation, condensation and precipitation move water between the sea, the sky and "
                            "the land, over and over, in a cycle that never ends and that every child learns.",
                            green());
  const CGFloat th = height(title, width, 0), ch = height(caption, width, 2);
  struct Case {
    const char* what;
    std::optional<NSAttributedString> title, caption;
    CGFloat bottom;
  };
  const Case cases[] = {
      {"neither", std::nullopt, std::nullopt, 11},
      {"title only", title, std::nullopt, 11 + th},
      {"caption only: no space above it", std::nullopt, caption, 11 + ch},
      {"both", title, caption, 11 + th + 8 + ch},
      {"empty caption is not measured", title, text("", green()), 11 + th},
  };
  for (const auto& c : cases) {
    button->setResult(nullptr, c.title, c.caption, std::nullopt, 2);
    const auto [needed, bottom] = button->layoutText();
    EXPECT_NEAR(bottom, c.bottom, 1e-9) << c.what;
    EXPECT_NEAR(needed, std::max<CGFloat>(80, c.bottom), 1e-9) << c.what;
  }
}

TEST_F(SearchResults, AFigureResultDrawsTitleCaptionAndAFlushRightPageLabel)
{
  auto button = kit.add(make<SearchResultsFigureButton>(NSRect{10, 10, 400, 100}));
  button->setResult(imageWithPatch({140, 70}, {0, 0, 140, 70}, red()), text("Figure 2", blue()),
                    text("A caption", green()), text("p. 12", NSColor::black()), 5);
  const auto shot = FrameCapture::of(*button);
  const InkBox image = inkOf(shot, closeTo(red()->cgColor()));
  EXPECT_EQ(image.minY, 30);
  EXPECT_EQ(image.height(), 35);
  const InkBox title = inkOf(shot, closeTo(blue()->cgColor(), 0.35));
  EXPECT_GE(title.minX, 87);
  EXPECT_GE(title.minY, 11);
  const InkBox caption = inkOf(shot, closeTo(green()->cgColor(), 0.35));
  EXPECT_GT(caption.minY, title.maxY);
  const InkBox label = inkOf(shot, closeTo(NSColor::black()->cgColor(), 0.35));
  EXPECT_GE(label.maxX, 396) << "flush with the right edge";
}

TEST_F(SearchResults, ATextResultReservesAtLeast24PointsForItsPageLabel)
{
  auto button = kit.add(make<SearchResultsTextButton>(NSRect{10, 10, 300, 60}));
  EXPECT_EQ(button->titleHeight(), 28) << "no title";
  const auto line = text("water", blue());
  button->setResult(line, std::nullopt);
  EXPECT_NEAR(button->titleHeight(), height(line, 300, 2) + 28, 1e-9);
  EXPECT_GE(button->titleHeight(), 19);

  // A long title is cut at its second line, short of the label column.
  const auto longTitle = text(std::string(40, 'W') + " " + std::string(40, 'W') + " " + std::string(40, 'W'), blue());
  for (auto [label, reserved] : {std::pair{std::string("7"), 24.0}, std::pair{std::string("p. 1234567"), 0.0}}) {
    const auto pageLabel = text(label, green());
    const CGFloat labelWidth = pageLabel.size().width;
    button->setResult(longTitle, pageLabel);
    const auto shot = FrameCapture::of(*button);
    const InkBox title = inkOf(shot, closeTo(blue()->cgColor(), 0.35));
    EXPECT_LE(title.maxX, 300 - std::max(reserved, labelWidth)) << label;
    EXPECT_GE(title.minY, 14);
    EXPECT_LE(title.height(), height(longTitle, 300 - std::max(reserved, labelWidth), 2));
    const InkBox pageInk = inkOf(shot, closeTo(green()->cgColor(), 0.35));
    EXPECT_GE(pageInk.maxX, 296) << label;
  }
}

TEST_F(SearchResults, ATextResultsTitleHeightFollowsItsWidthAndItsTitle)
{
  auto button = kit.add(make<SearchResultsTextButton>(NSRect{10, 10, 300, 60}));
  const auto words = text("water moves along the shore", blue());
  const auto word = text("water", blue());
  button->setResult(words, std::nullopt);
  EXPECT_NEAR(button->titleHeight(), height(words, 300, 2) + 28, 1e-9);
  button->setFrameSize({60, 60});
  ASSERT_GT(height(words, 60, 2), height(words, 300, 2)) << "two lines when narrow";
  EXPECT_NEAR(button->titleHeight(), height(words, 60, 2) + 28, 1e-9) << "measured again at the new width";
  button->setResult(word, std::nullopt);
  EXPECT_NEAR(button->titleHeight(), height(word, 60, 2) + 28, 1e-9) << "measured again for the new title";
  button->setFrameSize({300, 60});
  EXPECT_NEAR(button->titleHeight(), height(word, 300, 2) + 28, 1e-9);
}

TEST_F(SearchResults, ATypeAheadRowStartsBothStringsAfterTheIconColumn)
{
  auto button = kit.add(make<SearchTypeAheadButton>(NSRect{10, 10, 300, 60}));
  EXPECT_EQ(button->offset(), 12);
  EXPECT_EQ(button->topHeight(), 30);
  button->setContent(imageWithPatch({14, 12}, {0, 0, 14, 12}, red()), text("Chapter 3", blue()),
                     text("Rivers", green()), 30);
  const auto shot = FrameCapture::of(*button);
  const InkBox icon = inkOf(shot, closeTo(red()->cgColor()));
  EXPECT_EQ(icon.minX, 17);
  EXPECT_EQ(icon.minY, 5);
  const InkBox top = inkOf(shot, closeTo(blue()->cgColor(), 0.35));
  EXPECT_GE(top.minX, 43);
  EXPECT_LE(top.minX, 45);
  const InkBox bottom = inkOf(shot, closeTo(green()->cgColor(), 0.35));
  EXPECT_GE(bottom.minY, 40) << "20 points above the bottom";
  EXPECT_GE(bottom.minX, 43);

  // The top box is 62 points narrower than the button: a long top string stays in it.
  button->setContent(nullptr, text(std::string(80, 'W'), blue()), std::nullopt, 30);
  EXPECT_LE(inkOf(FrameCapture::of(*button), closeTo(blue()->cgColor(), 0.35)).maxX, 300 - 19);
}

TEST_F(SearchResults, AResultButtonPressesLikeAnyButton)
{
  auto button = kit.add(make<SearchResultsTextButton>(NSRect{10, 10, 300, 60}));
  button->setResult(text("water", blue()), text("3", green()));
  int presses = 0;
  auto subscription = button->pressed().subscribe([&] { ++presses; });
  TestEvents::resetClickCounter();
  TestEvents::click(*button, {100, 30});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  ASSERT_TRUE(kit.window->makeFirstResponder(button));
  TestEvents::pressKey(*kit.window, NSKeyCode::space);
  EXPECT_EQ(presses, 2);
}

} // namespace
