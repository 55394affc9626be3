// The printer view: its pages, their geometry and what each page shows, printed
// through the test print target.
#include "core/mac/controllers/Reader/Print/PrinterView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/PrintTarget.h"
#include "platform/appkit/views/NSPrintInfo.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double k = 2; // pixels per point of the printed pages

std::shared_ptr<NSImage> filled(NSSize size, std::shared_ptr<NSColor> left, std::shared_ptr<NSColor> right = nullptr)
{
  auto image = std::make_shared<NSImage>(size);
  image->lockFocus();
  left->setFill();
  NSRectFill({0, 0, size.width, size.height});
  if (right) {
    right->setFill();
    NSRectFill({size.width / 2, 0, size.width / 2, size.height});
  }
  image->unlockFocus();
  return image;
}

const auto red = [] { return NSColor::colorWithSRGBRed(1, 0, 0, 1); };
const auto blue = [] { return NSColor::colorWithSRGBRed(0, 0, 1, 1); };

// A point of the paper (x from the left, y from the top, in points).
CGColor at(const FrameCapture& page, double x, double y) { return page.pixel(int(x * k), int(y * k)); }
bool isWhite(const CGColor& c) { return c.red > 0.97 && c.green > 0.97 && c.blue > 0.97; }
bool isRed(const CGColor& c) { return c.red > 0.9 && c.green < 0.1 && c.blue < 0.1; }
bool isBlue(const CGColor& c) { return c.blue > 0.9 && c.red < 0.1 && c.green < 0.1; }
// Anything drawn on the row, across the given span of x.
bool inked(const FrameCapture& page, double y, double fromX, double toX)
{
  for (double x = fromX; x < toX; x += 0.5)
    if (!isWhite(at(page, x, y)))
      return true;
  return false;
}

bool inkedBetween(const FrameCapture& page, double fromY, double toY, double fromX, double toX)
{
  for (double y = fromY; y < toY; y += 0.5)
    if (inked(page, y, fromX, toX))
      return true;
  return false;
}

// The pages a printer view gives for these images and this disclaimer.
const std::vector<FrameCapture>& printed(const std::shared_ptr<PrinterView>& view,
                                         std::vector<std::shared_ptr<NSImage>> images, std::string disclaimer)
{
  PrintTarget::printToImages(k);
  PrintTarget::pressPrint();
  view->configure(std::move(images), std::move(disclaimer));
  view->print({});
  return PrintTarget::jobs().back().pages;
}

TEST(PrinterView, EachPageHasItsBandAndItsImageWhereTheGeometrySays)
{
  const struct {
    const char* name;
    NSEdgeInsets unprintable;
    NSRect page, band, text, image;
  } cases[] = {
      {"US Letter, a quarter inch out of reach", {18, 18, 18, 18},
       {18, 18, 576, 756}, {28, 730, 556, 30}, {33, 732, 546, 26}, {28, 27, 556, 698}},
      {"a printer that reaches less at the top", {40, 10, 18, 10},
       {10, 18, 592, 734}, {20, 708, 572, 30}, {25, 710, 562, 26}, {20, 27, 572, 676}},
  };
  for (const auto& c : cases) {
    PrintTarget::setUnprintableEdges(c.unprintable);
    auto view = make<PrinterView>(NSRect{0, 0, 10, 10});
    const auto& pages = printed(view, {filled({100, 130}, red()), filled({100, 130}, blue())}, "Printed for Robin");
    EXPECT_EQ(view->pageRect(), c.page) << c.name;
    EXPECT_EQ(view->frame(), c.page) << c.name << ": the view takes the printable area";
    EXPECT_EQ(view->bandRect(), c.band) << c.name;
    EXPECT_EQ(view->disclaimerRect(), c.text) << c.name;
    EXPECT_EQ(view->imageRect(), c.image) << c.name;
    ASSERT_EQ(pages.size(), 2u) << c.name;
    if (c.page != NSRect{18, 18, 576, 756})
      continue; // the printed pixels of the worked example are enough
    const NSRect& band = c.band;
    const NSRect& image = c.image;
    const double bandTop = 792 - band.maxY(), bandBottom = 792 - band.minY();
    EXPECT_TRUE(inked(pages[0], bandTop, band.minX() + 20, band.maxX() - 20)) << c.name << ": the band's outline";
    EXPECT_TRUE(isWhite(at(pages[0], band.midX(), bandTop - 2))) << c.name << ": nothing above the band";
    EXPECT_TRUE(inkedBetween(pages[0], bandTop + 3, bandTop + 12, band.minX() + 4, band.minX() + 120))
        << c.name << ": the disclaimer";
    EXPECT_TRUE(isWhite(at(pages[0], band.midX(), bandBottom + 2.5))) << c.name << ": the gap under the band";
    EXPECT_TRUE(isRed(at(pages[0], image.minX() + 2, 792 - image.maxY() + 2))) << c.name;
    EXPECT_TRUE(isRed(at(pages[0], image.maxX() - 2, 792 - image.minY() - 2))) << c.name << ": stretched to fill";
    EXPECT_TRUE(isWhite(at(pages[0], image.midX(), 792 - image.minY() + 2))) << c.name << ": nothing below";
    EXPECT_TRUE(isBlue(at(pages[1], image.midX(), 792 - image.midY()))) << c.name << ": the second image";
  }
}

TEST(PrinterView, WithoutARunningOperationItKnowsNoPagesAndKeepsItsFrame)
{
  auto view = make<PrinterView>(NSRect{0, 0, 10, 10});
  view->configure({filled({10, 10}, red())}, "x");
  NSRange range{7, 7};
  EXPECT_FALSE(view->knowsPageRange(range));
  EXPECT_EQ(range.location, 7u);
  EXPECT_EQ(range.length, 7u);
  EXPECT_EQ(view->frame(), (NSRect{0, 0, 10, 10}));
}

TEST(PrinterView, WithoutImagesThereIsNothingToPrint)
{
  auto view = make<PrinterView>(NSRect{0, 0, 10, 10});
  printed(view, {}, "x");
  EXPECT_EQ(PrintTarget::jobs().back().pagesPrinted, 0);
  EXPECT_FALSE(PrintTarget::jobs().back().completed);
}

// Pages asked for by numbers outside the images: 0 and one past the last.
class OutOfRange : public PrinterView {
public:
  using PrinterView::PrinterView;
  NSRect rectForPage(long page) override { return PrinterView::rectForPage(page == 1 ? 0 : 3); }
};

TEST(PrinterView, APageWithoutItsImageShowsTheBandOnly)
{
  auto view = make<OutOfRange>(NSRect{0, 0, 10, 10});
  const auto& pages = printed(view, {filled({10, 10}, red()), filled({10, 10}, red())}, "Printed for Robin");
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) {
    EXPECT_TRUE(inked(page, 32, 100, 300)) << "the band";
    EXPECT_FALSE(inked(page, 400, 28, 584)) << "no image";
  }
}

TEST(PrinterView, ALandscapeImageIsStretchedNotLetterboxed)
{
  auto view = make<PrinterView>(NSRect{0, 0, 10, 10});
  const auto& pages = printed(view, {filled({400, 100}, red(), blue())}, "Printed for Robin");
  ASSERT_EQ(pages.size(), 1u);
  // The image rectangle runs from 67 to 765 points below the paper's top edge.
  EXPECT_TRUE(isRed(at(pages[0], 100, 70)));
  EXPECT_TRUE(isRed(at(pages[0], 100, 762)));
  EXPECT_TRUE(isBlue(at(pages[0], 500, 70)));
  EXPECT_TRUE(isBlue(at(pages[0], 500, 762)));
}

TEST(PrinterView, TheDisclaimerIsCutAtTheBandAndAnEmptyOneStillHasItsOutline)
{
  std::string longText;
  for (int i = 0; i < 60; ++i)
    longText += "Printed for personal study only; not for sharing. ";
  auto view = make<PrinterView>(NSRect{0, 0, 10, 10});
  const auto& pages = printed(view, {filled({10, 10}, red())}, longText);
  EXPECT_TRUE(inkedBetween(pages[0], 35, 44, 33, 300)) << "the first line";
  EXPECT_TRUE(inkedBetween(pages[0], 50, 60, 33, 300)) << "a later line inside the band";
  for (double y = 63; y < 66.6; y += 0.5)
    EXPECT_FALSE(inked(pages[0], y, 30, 582)) << "nothing below the band's inner height, at " << y;

  auto empty = make<PrinterView>(NSRect{0, 0, 10, 10});
  const auto& plain = printed(empty, {filled({10, 10}, red())}, "");
  EXPECT_TRUE(inked(plain[0], 32, 100, 300)) << "the top of the outline";
  EXPECT_TRUE(inked(plain[0], 62, 100, 300)) << "the bottom of the outline";
  EXPECT_FALSE(inked(plain[0], 47, 100, 300)) << "no text inside";
}

} // namespace
