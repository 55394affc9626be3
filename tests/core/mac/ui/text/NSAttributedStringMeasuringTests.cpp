#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSStringDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

NSAttributedString measuredText(const std::string& string, CGFloat size)
{
  return NSAttributedString(string, {{NSAttributedString::Key::font, NSFont::systemFont(size)}});
}

const std::string longText =
    "A sentence long enough to wrap onto many lines when it is measured in a narrow column of text.";

CGFloat box(CGFloat size) { return NSFont::systemFont(size)->boundingRectForFont().height(); }

TEST(AttributedStringMeasuring, UncappedHeightIsThePlatformsAndLinesCountByTheLastFont)
{
  const auto string = measuredText(longText, 13);
  const CGFloat platform = string.boundingRect({120, 0}, NSStringDrawingUsesLineFragmentOrigin).height();
  EXPECT_DOUBLE_EQ(height(string, 120, 0), platform);
  EXPECT_DOUBLE_EQ(height(string, 120, -3), platform) << "a negative cap is no cap";
  EXPECT_EQ(numberOfLines(string, 120), static_cast<long>(platform / box(13)));
  EXPECT_GT(numberOfLines(string, 120), 3);

  // A 12-point run then a 20-point run: L is the 20-point box.
  NSMutableAttributedString mixed(measuredText("Small ", 12));
  mixed.append(measuredText("Large", 20));
  const CGFloat oneLine = height(mixed, 400, 0);
  EXPECT_EQ(numberOfLines(mixed, 400), static_cast<long>(oneLine / box(20)));
  EXPECT_EQ(numberOfLines(mixed, 400), 1);

  const NSAttributedString empty;
  EXPECT_DOUBLE_EQ(height(empty, 100, 0), empty.boundingRect({100, 0}, NSStringDrawingUsesLineFragmentOrigin).height())
      << "the platform's height for empty text";
}

TEST(AttributedStringMeasuring, EmptyTextHasNoHeightAndNoLines)
{
  for (const auto& empty : {NSAttributedString(), measuredText("", 20)}) {
    for (CGFloat cap : {0.0, 1.0, 3.0}) {
      EXPECT_EQ(height(empty, 100, cap), 0) << cap;
      EXPECT_EQ(height(empty, 0, cap), 0) << cap;
    }
    EXPECT_EQ(numberOfLines(empty, 100), 0);
  }
}

TEST(AttributedStringMeasuring, ACapMeasuresTheLinesThatFitWithinItsLimit)
{
  const auto string = measuredText(longText, 13);
  const CGFloat limitPerLine = std::round(box(13)) + 1;
  for (CGFloat cap : {1.0, 1.5, 2.0, 3.0}) {
    const CGFloat capped = height(string, 120, cap);
    EXPECT_LE(capped, limitPerLine * cap) << cap;
    EXPECT_DOUBLE_EQ(capped, string.boundingRect({120, limitPerLine * cap}, NSStringDrawingUsesLineFragmentOrigin)
                                 .height())
        << cap << ": the fractional cap enters the product unchanged";
    EXPECT_GT(capped, 0) << cap;
  }
  EXPECT_LT(height(string, 120, 2), height(string, 120, 3));
  const auto shortText = measuredText("Short", 13);
  EXPECT_DOUBLE_EQ(height(shortText, 400, 5), height(shortText, 400, 0)) << "shorter than the cap: its own height";
}

TEST(AttributedStringMeasuring, WithoutAFontTheLineHeightIsTheSixteenPointBox)
{
  const NSAttributedString plain(longText);
  const CGFloat uncapped = height(plain, 120, 0);
  EXPECT_DOUBLE_EQ(uncapped, plain.boundingRect({120, 0}, NSStringDrawingUsesLineFragmentOrigin).height())
      << "measured with the platform's default font";
  EXPECT_EQ(numberOfLines(plain, 120), static_cast<long>(uncapped / systemFont16()->boundingRectForFont().height()));
}

} // namespace
