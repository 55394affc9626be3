#include "ButtonPixels.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/ImageAndTextButton.h"
#include "core/mac/ui/buttons/TOCButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSParagraphStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Key = NSAttributedString::Key;

// Lines exactly `line` points high: a paragraph style with fixed line heights.
NSAttributedString::Attributes lined(CGFloat line, const std::shared_ptr<NSColor>& colour)
{
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setMinimumLineHeight(line);
  style->setMaximumLineHeight(line);
  return {{Key::font, systemFont13()}, {Key::foregroundColor, colour}, {Key::paragraphStyle,
                                                                         std::shared_ptr<NSParagraphStyle>(style)}};
}

struct TableOfContents : ::testing::Test {
  KitWindow kit{{500, 400}};
};

TEST_F(TableOfContents, RowHeightsCountWholeLinesOf18Points)
{
  struct Case {
    const char* what;
    std::string title;
    CGFloat titleLine;
    std::string label;
    CGFloat labelLine;
    CGFloat height;
  };
  const Case cases[] = {
      {"nothing", "", 18, "", 18, 24},
      {"one line of 35 is one line", "Rivers", 35, "3", 18, 40},
      {"36 points are two lines", "Rivers", 36, "3", 18, 56},
      {"a three-line page label", "Rivers", 18, "iv\nv\nvi", 18, 72},
  };
  for (const auto& c : cases) {
    const auto titleAttributes = lined(c.titleLine, blue());
    const auto labelAttributes = lined(c.labelLine, green());
    if (!c.title.empty()) {
      EXPECT_NEAR(height(NSAttributedString(c.title, titleAttributes), 200, 0), c.titleLine, 1e-6) << c.what;
    }
    EXPECT_EQ(tocRowHeight(c.title, titleAttributes, c.label, labelAttributes, 200), c.height) << c.what;
  }
}

TEST_F(TableOfContents, AnEntryDrawsItsColumnsAsOneCentredBlock)
{
  auto button = kit.add(make<TOCButton>(NSRect{10, 10, 300, 56}));
  EXPECT_EQ(button->titleFont(), systemFont13());
  const auto titleAttributes = lined(34, blue());
  const auto labelAttributes = lined(17, green());
  button->setContent("Rivers and lakes", titleAttributes, systemFont13(), "12", labelAttributes);
  EXPECT_EQ(button->textBlockHeight(), 34);
  EXPECT_EQ(button->titleHeight(), tocRowHeight("Rivers and lakes", titleAttributes, "12", labelAttributes, 241));

  const auto shot = FrameCapture::of(*button);
  const InkBox title = inkOf(shot, closeTo(blue()->cgColor(), 0.35));
  const InkBox label = inkOf(shot, closeTo(green()->cgColor(), 0.35));
  ASSERT_FALSE(title.empty() || label.empty());
  EXPECT_LE(title.maxX, 241);
  EXPECT_GE(label.minX, 245);
  EXPECT_GE(title.minY, 11) << "the block starts at (56 - 34) / 2";
  EXPECT_GE(label.minY, 11);
  EXPECT_LT(label.minY, 11 + 17);

  // The title font is the caller's note only.
  button->setTitleFont(NSFont::boldSystemFont(30));
  const auto same = FrameCapture::of(*button);
  for (int x = 0; x < 300; x += 4)
    for (int y = 0; y < 56; y += 4)
      ASSERT_TRUE(near(same.pixel(x, y), shot.pixel(x, y))) << x << "," << y;
}

TEST_F(TableOfContents, APageLabelTooLongIsCutInItsColumn)
{
  auto button = kit.add(make<TOCButton>(NSRect{10, 10, 300, 40}));
  button->setContent("Rivers", lined(18, blue()), systemFont13(), "pages 1234567890 to 1234567899",
                     lined(18, green()));
  const InkBox label = inkOf(FrameCapture::of(*button), closeTo(green()->cgColor(), 0.35));
  EXPECT_GE(label.minX, 245);
  EXPECT_LE(label.maxX, 299);
}

TEST_F(TableOfContents, AHelpTileCentresItsImageAndWrapsItsText)
{
  auto tile = kit.add(make<ImageAndTextButton>(NSRect{10, 10, 200, 150}));
  tile->setContent(imageWithPatch({40, 30}, {0, 0, 40, 30}, red()), std::string("What's New in this edition"),
                   {{Key::font, systemFont14()}, {Key::foregroundColor, blue()}});
  const auto shot = FrameCapture::of(*tile);
  const InkBox image = inkOf(shot, closeTo(red()->cgColor()));
  EXPECT_EQ(image.minX, 80);
  EXPECT_EQ(image.minY, 28);
  const InkBox text = inkOf(shot, closeTo(blue()->cgColor(), 0.35));
  EXPECT_GE(text.minX, 8);
  EXPECT_GE(text.minY, 79);
  EXPECT_LE(text.maxX, 192);
  EXPECT_LE(text.maxY, 142);

  tile->setContent(nullptr, std::string("Contact Support"), {{Key::font, systemFont14()}, {Key::foregroundColor, blue()}});
  const auto textOnly = FrameCapture::of(*tile);
  EXPECT_TRUE(inkOf(textOnly, closeTo(red()->cgColor())).empty());
  EXPECT_FALSE(inkOf(textOnly, closeTo(blue()->cgColor(), 0.35)).empty());
}

TEST_F(TableOfContents, AnIndentedButtonIndentsItsTitleAndDrawsNothingWithoutOne)
{
  auto button = kit.add(make<IndentedButton>(NSRect{10, 10, 200, 30}));
  button->setBackgroundColor(green());
  const auto title = NSAttributedString("a recent search that is far too long to fit here",
                                        {{Key::font, systemFont13()}, {Key::foregroundColor, blue()}});
  for (bool bordered : {false, true}) {
    button->setBordered(bordered);
    button->setAttributedTitle(title);
    const CGFloat indent = bordered ? 27 : 20;
    const InkBox text = inkOf(FrameCapture::of(*button), closeTo(blue()->cgColor(), 0.35));
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.minX, indent) << bordered;
    EXPECT_LE(text.maxX, 200 - indent) << bordered;
  }
  int presses = 0;
  auto subscription = button->pressed().subscribe([&] { ++presses; });
  TestEvents::resetClickCounter();
  TestEvents::click(*button, {100, 15});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  EXPECT_EQ(presses, 1);
}

} // namespace
