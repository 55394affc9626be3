#include "ColorTestSupport.h"
#include "ui/ImagePixels.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/NoBorderVerticallyCenteredTextFieldCell.h"
#include "core/mac/ui/text/UnderlinedTextFieldCell.h"
#include "core/mac/ui/text/VerticallyCenteredTextFieldCell.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the platform's own cell answers for the same text and bounds.
NSRect platformTitleRect(const std::string& text, NSRect bounds)
{
  NSTextFieldCell plain;
  plain.setWraps(true);
  plain.setStringValue(text);
  return plain.titleRect(bounds);
}

TEST(CentringCells, TheTitleRectangleStartsAtTheBoundsPlusHalfOfWhatTheTextLeavesFree)
{
  const NSRect bounds{0, 5, 200, 60};
  VerticallyCenteredTextFieldCell natural;
  natural.setStringValue("One line");
  const NSRect t = platformTitleRect("One line", bounds);
  const CGFloat h = natural.attributedStringValue().size().height;
  const NSRect r = natural.titleRect(bounds);
  EXPECT_DOUBLE_EQ(r.origin.x, t.origin.x);
  EXPECT_DOUBLE_EQ(r.width(), t.width());
  EXPECT_DOUBLE_EQ(r.origin.y, bounds.origin.y + (t.height() - h) / 2) << "from the bounds' origin";
  EXPECT_DOUBLE_EQ(r.height(), t.height() - (t.height() - h) / 2);

  const std::string longText = "A text long enough to wrap onto four lines in a column this narrow, or more";
  NoBorderVerticallyCenteredTextFieldCell capped;
  capped.setWraps(true);
  capped.setStringValue(longText);
  EXPECT_EQ(capped.maxRows(), 2);
  const NSRect narrow{0, 0, 90, 120};
  const NSRect tc = platformTitleRect(longText, narrow);
  const CGFloat twoLines = height(capped.attributedStringValue(), 90, 2);
  EXPECT_LT(twoLines, height(capped.attributedStringValue(), 90, 0));
  EXPECT_DOUBLE_EQ(capped.titleRect(narrow).origin.y, (tc.height() - twoLines) / 2) << "centred by two lines";
}

// The bars an underlining cell fills, drawn into an image: the rows (top down) where
// the underline colour shows in column x.
std::vector<int> barRows(UnderlinedTextFieldCell& cell, const std::string& text, int x)
{
  auto field = make<NSTextField>(NSRect{0, 0, 160, 80});
  auto image = std::make_shared<NSImage>(NSSize{160, 80});
  image->lockFocus();
  fromHex("#FF0000")->setFill();
  cell.drawUnderline(NSAttributedString(text), systemFont14(), NSRect{0, 0, 160, 80});
  image->unlockFocus();
  const auto pixels = pixelsOf(*image);
  std::vector<int> rows;
  for (int y = 0; y < 80; ++y)
    if (near(pixels.pixel(x, y), rgb(0xFF0000)))
      rows.push_back(y);
  return rows;
}

TEST(UnderlinedTextFieldCell, OneThreePointBarUnderEachOfTheFirstTwoLines)
{
  UnderlinedTextFieldCell cell;
  EXPECT_FALSE(cell.underlineColor());
  EXPECT_TRUE(barRows(cell, "", 5).empty()) << "an empty text";
  const auto one = barRows(cell, "Short", 5);
  EXPECT_EQ(one.size(), 3u) << "3 points high";
  EXPECT_TRUE(barRows(cell, "Short", 150).empty()) << "only as wide as the text";
  const auto three = barRows(cell, "A text that runs on over three lines in this narrow field of text", 5);
  EXPECT_EQ(three.size(), 6u) << "two bars, none for the third line";
  if (three.size() == 6u) {
    EXPECT_GT(three[3] - three[0], 10) << "the second bar one line lower";
  }
}

} // namespace
