#include "KitTestSupport.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/testing/PrintTarget.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/appkit/views/NSPrintInfo.h"
#include "platform/appkit/views/NSPrintOperation.h"
#include "platform/appkit/views/detail/PrintPagination.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace printing_tests {

namespace {

using detail::PrintPagination::Page;

std::shared_ptr<NSPrintInfo> letter(NSPrintingPaginationMode horizontal = NSPrintingPaginationMode::automatic,
                                    NSPrintingPaginationMode vertical = NSPrintingPaginationMode::automatic)
{
  auto info = std::make_shared<NSPrintInfo>(); // US Letter, margins 72 left and right, 90 top and bottom
  info->setHorizontalPagination(horizontal);
  info->setVerticalPagination(vertical);
  return info;
}

struct PaginationCase {
  const char* name;
  NSRect bounds;
  bool flipped;
  NSPrintingPaginationMode horizontal;
  NSPrintingPaginationMode vertical;
  std::vector<Page> pages;
};

TEST(PrintPagination, CutsTheViewIntoPagesInsideTheMargins)
{
  using enum NSPrintingPaginationMode;
  // The paper inside the margins is (72, 90, 468, 612).
  const PaginationCase cases[] = {
      {"a small view is centred on one page", {0, 0, 400, 300}, false, automatic, automatic,
       {{{0, 0, 400, 300}, {106, 246, 400, 300}, 1}}},
      {"two pages tall, unflipped: the top comes first", {0, 0, 468, 1224}, false, automatic, automatic,
       {{{0, 612, 468, 612}, {72, 90, 468, 612}, 1}, {{0, 0, 468, 612}, {72, 90, 468, 612}, 1}}},
      {"flipped: the top is the small y; the last page starts at the top margin", {0, 0, 468, 1300}, true,
       automatic, automatic,
       {{{0, 0, 468, 612}, {72, 90, 468, 612}, 1},
        {{0, 612, 468, 612}, {72, 90, 468, 612}, 1},
        {{0, 1224, 468, 76}, {72, 626, 468, 76}, 1}}},
      {"wide: pages run left to right", {10, 0, 1000, 300}, false, automatic, automatic,
       {{{10, 0, 468, 300}, {72, 246, 468, 300}, 1},
        {{478, 0, 468, 300}, {72, 246, 468, 300}, 1},
        {{946, 0, 64, 300}, {72, 246, 64, 300}, 1}}},
      {"fit shrinks the width onto one page", {0, 0, 936, 612}, false, fit, automatic,
       {{{0, 0, 936, 612}, {72, 243, 468, 306}, 0.5}}},
      {"fit never enlarges", {0, 0, 200, 100}, false, fit, fit, {{{0, 0, 200, 100}, {206, 346, 200, 100}, 1}}},
      {"clip keeps the first page down", {0, 0, 468, 2000}, false, automatic, clip,
       {{{0, 1388, 468, 612}, {72, 90, 468, 612}, 1}}},
      {"an empty view still makes one page", {0, 0, 0, 0}, false, automatic, automatic,
       {{{0, 0, 0, 0}, {306, 396, 0, 0}, 1}}},
  };
  for (const auto& c : cases) {
    auto info = letter(c.horizontal, c.vertical);
    EXPECT_EQ(detail::PrintPagination::automaticPages(c.bounds, c.flipped, *info), c.pages) << c.name;
  }
}

TEST(PrintPagination, APageTheViewChoseIsCentredAtFullSize)
{
  // With the margins symmetric, a page as large as the printable area lands on it.
  auto info = letter();
  const Page page = detail::PrintPagination::viewPage({18, 18, 576, 756}, *info);
  EXPECT_EQ(page.onPaper, NSMakeRect(18, 18, 576, 756));
  EXPECT_EQ(info->imageablePageBounds(), NSMakeRect(18, 18, 576, 756));
}

TEST(NSPrintInfo, TurningThePaperSwapsItsSides)
{
  auto info = letter();
  info->setOrientation(NSPaperOrientation::landscape);
  EXPECT_EQ(info->paperSize(), NSMakeSize(792, 612));
  info->setOrientation(NSPaperOrientation::landscape);
  EXPECT_EQ(info->paperSize(), NSMakeSize(792, 612));
  EXPECT_EQ(info->imageablePageBounds(), NSMakeRect(18, 18, 756, 576));
  NSPrintInfo::shared()->setTopMargin(5);
  EXPECT_NE(NSPrintInfo::shared()->copy(), NSPrintInfo::shared());
  EXPECT_EQ(NSPrintInfo::shared()->copy()->topMargin(), 5);
}

TEST(NSPrintInfo, TheSharedInfoStartsFreshInEveryTest) { EXPECT_EQ(NSPrintInfo::shared()->topMargin(), 90); }

// A view that paginates itself as a page-image printer does: one page per colour,
// each page as large as the printable area, a framed band near its top edge.
class BandView : public NSView {
public:
  using NSView::NSView;

  bool knowsPageRange(NSRange& range) override
  {
    calls.push_back("knowsPageRange");
    auto operation = NSPrintOperation::current();
    if (!operation)
      return false;
    pageRect = operation->printInfo()->imageablePageBounds();
    setFrame(pageRect);
    range = {1, colours.size()};
    return true;
  }
  NSRect rectForPage(long page) override
  {
    calls.push_back("rectForPage " + std::to_string(page));
    currentPage = page;
    return pageRect;
  }
  void draw(NSRect dirtyRect) override
  {
    calls.push_back("draw");
    drawnRects.push_back(dirtyRect);
    sawOperation = sawOperation && NSPrintOperation::current() != nullptr;
    drewFlipped = drewFlipped || NSGraphicsContext::current()->isFlipped();
    const NSRect& p = pageRect;
    NSColor::colorWithSRGBRed(0, 0, 1, 1)->setFill();
    NSRectFill({p.minX() + 10, p.maxY() - 44, p.width() - 20, 30}); // the band
    if (currentPage >= 1 && currentPage <= long(colours.size())) {
      colours[std::size_t(currentPage - 1)]->setFill();
      NSRectFill({p.minX() + 10, p.minY() + 9, p.width() - 20, p.height() - 58}); // the image
    }
    if (nested)
      nestedRan = make<NSPrintOperation>(std::static_pointer_cast<NSView>(shared_from_this()))->run();
  }

  std::vector<std::shared_ptr<NSColor>> colours{NSColor::colorWithSRGBRed(1, 0, 0, 1),
                                                NSColor::colorWithSRGBRed(0, 0.6, 0, 1)};
  NSRect pageRect;
  long currentPage = 0;
  std::vector<std::string> calls;
  std::vector<NSRect> drawnRects;
  bool sawOperation = true;
  bool drewFlipped = false;
  bool nested = false;
  bool nestedRan = true;
};

bool near(const CGColor& a, const CGColor& b) { return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) < 0.1; }

const CGColor white{1, 1, 1, 1};
const CGColor blue{0, 0, 1, 1};
const CGColor red{1, 0, 0, 1};
const CGColor green{0, 0.6, 0, 1};

TEST(NSPrintOperation, AViewThatPaginatesItselfIsAskedPageByPageAndDrawnWhereItsRectanglesSay)
{
  PrintTarget::printToImages();
  PrintTarget::pressPrint();
  auto view = make<BandView>(NSRect{0, 0, 10, 10});
  EXPECT_FALSE(NSPrintOperation::current());
  view->print({});
  EXPECT_FALSE(NSPrintOperation::current()) << "current only while printing";

  EXPECT_EQ(view->calls, (std::vector<std::string>{"knowsPageRange", "rectForPage 1", "draw", "rectForPage 2", "draw"}));
  EXPECT_EQ(view->frame(), NSMakeRect(18, 18, 576, 756));
  EXPECT_EQ(view->drawnRects, (std::vector<NSRect>(2, NSMakeRect(18, 18, 576, 756)))) << "draw gets the page";
  EXPECT_TRUE(view->sawOperation);
  EXPECT_FALSE(view->drewFlipped) << "an unflipped view draws unflipped";

  ASSERT_EQ(PrintTarget::jobs().size(), 1u);
  const auto& job = PrintTarget::jobs()[0];
  EXPECT_TRUE(job.printPanelShown);
  EXPECT_TRUE(job.completed);
  EXPECT_EQ(job.title, "Untitled");
  EXPECT_EQ(job.progressTexts, (std::vector<std::string>{"Printing page 1 of 2…", "Printing page 2 of 2…"}));
  ASSERT_EQ(job.pages.size(), 2u);
  const FrameCapture& first = job.pages[0];
  ASSERT_EQ(first.width(), 612);
  ASSERT_EQ(first.height(), 792);
  // The band (28, 730, 556, 30) is 32 to 62 points below the paper's top edge.
  EXPECT_TRUE(near(first.pixel(30, 34), blue));
  EXPECT_TRUE(near(first.pixel(580, 60), blue));
  EXPECT_TRUE(near(first.pixel(30, 28), white)) << "above the band";
  EXPECT_TRUE(near(first.pixel(26, 40), white)) << "left of the band";
  // The image rectangle (28, 27, 556, 698): 67 to 765 points from the top.
  EXPECT_TRUE(near(first.pixel(300, 400), red));
  EXPECT_TRUE(near(first.pixel(300, 763), red));
  EXPECT_TRUE(near(first.pixel(300, 767), white)) << "below the image";
  EXPECT_TRUE(near(job.pages[1].pixel(300, 400), green)) << "the second page shows the second image";
}

class Filled : public NSView {
public:
  using NSView::NSView;
  void draw(NSRect) override
  {
    NSColor::colorWithSRGBRed(1, 0, 0, 1)->setFill();
    NSRectFill(bounds());
  }
};

TEST(NSPrintOperation, NothingPrintsOutsideThePrintableArea)
{
  PrintTarget::printToImages();
  PrintTarget::setUnprintableEdges({40, 18, 18, 18});
  auto info = letter();
  info->setTopMargin(0);
  info->setBottomMargin(0);
  info->setLeftMargin(0);
  info->setRightMargin(0);
  auto operation = make<NSPrintOperation>(make<Filled>(NSRect{0, 0, 612, 792}), info);
  operation->setShowsPrintPanel(false);
  ASSERT_TRUE(operation->run());
  EXPECT_EQ(info->imageablePageBounds(), NSMakeRect(18, 18, 576, 734));
  const auto& page = PrintTarget::jobs().back().pages[0];
  EXPECT_TRUE(near(page.pixel(300, 42), red));
  EXPECT_TRUE(near(page.pixel(300, 38), white)) << "the printer cannot reach the top 40 points";
  EXPECT_TRUE(near(page.pixel(10, 300), white));
  EXPECT_TRUE(near(page.pixel(20, 300), red));
  EXPECT_TRUE(near(page.pixel(300, 780), white));
  EXPECT_FALSE(PrintTarget::jobs().back().printPanelShown);
}

TEST(NSPrintOperation, CancellingThePrintPanelPrintsNothing)
{
  PrintTarget::printToImages();
  PrintTarget::pressCancel();
  auto view = make<BandView>(NSRect{0, 0, 10, 10});
  auto operation = make<NSPrintOperation>(view);
  EXPECT_FALSE(operation->run());
  EXPECT_EQ(view->calls, std::vector<std::string>{}) << "the view is not paginated";
  ASSERT_EQ(PrintTarget::jobs().size(), 1u);
  EXPECT_EQ(PrintTarget::jobs()[0].pagesPrinted, 0);
  EXPECT_FALSE(PrintTarget::jobs()[0].completed);
}

TEST(NSPrintOperation, AViewWithNoPagesPrintsNothing)
{
  PrintTarget::printToImages();
  auto view = make<BandView>(NSRect{0, 0, 10, 10});
  view->colours.clear();
  auto operation = make<NSPrintOperation>(view);
  operation->setShowsPrintPanel(false);
  EXPECT_FALSE(operation->run());
  EXPECT_TRUE(PrintTarget::jobs().empty()) << "no document was opened";
}

TEST(NSPrintOperation, ThePanelsChoicesGoIntoThePrintInfo)
{
  PrintTarget::printToImages(0.5);
  PrintTarget::answerPrintPanel([](NSPrintInfo& info) {
    info.setOrientation(NSPaperOrientation::landscape);
    return true;
  });
  auto view = make<BandView>(NSRect{0, 0, 10, 10});
  auto window = makeTestWindow();
  window->setTitle("Middlemarch");
  window->contentView()->addSubview(view);
  view->print({});
  EXPECT_EQ(NSPrintInfo::shared()->orientation(), NSPaperOrientation::landscape) << "kept for the next job";
  EXPECT_EQ(view->pageRect, NSMakeRect(18, 18, 756, 576));
  const auto& job = PrintTarget::jobs().back();
  EXPECT_EQ(job.title, "Middlemarch") << "named after the view's window";
  ASSERT_EQ(job.pages.size(), 2u);
  EXPECT_EQ(job.pages[0].width(), 396);
  EXPECT_EQ(job.pages[0].height(), 306);
}

TEST(NSPrintOperation, ThePrintPanelWithoutAnAnswerFailsTheTest)
{
  PrintTarget::printToImages();
  auto operation = make<NSPrintOperation>(make<BandView>(NSRect{0, 0, 10, 10}));
  EXPECT_THROW(operation->run(), FatalErrorRaised);
}

TEST(NSPrintOperation, OneJobAtATime)
{
  PrintTarget::printToImages();
  auto view = make<BandView>(NSRect{0, 0, 10, 10});
  view->nested = true;
  auto operation = make<NSPrintOperation>(view);
  operation->setShowsPrintPanel(false);
  EXPECT_TRUE(operation->run());
  EXPECT_FALSE(view->nestedRan);
  EXPECT_EQ(PrintTarget::jobs().size(), 1u);
}

TEST(NSPrintOperation, AViewPrintedUnderAnotherJobsPanelPrintsAfterIt)
{
  PrintTarget::printToImages();
  auto first = make<BandView>(NSRect{0, 0, 10, 10});
  auto second = make<BandView>(NSRect{0, 0, 10, 10});
  second->colours.pop_back();
  PrintTarget::answerPrintPanel([&](NSPrintInfo&) {
    second->print({});
    return true;
  });
  PrintTarget::pressPrint();
  first->print({});
  ASSERT_EQ(PrintTarget::jobs().size(), 1u) << "the second job waits for the first";
  EXPECT_EQ(PrintTarget::jobs()[0].pages.size(), 2u);
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(PrintTarget::jobs().size(), 2u);
  EXPECT_TRUE(PrintTarget::jobs()[1].completed);
  EXPECT_EQ(PrintTarget::jobs()[1].pages.size(), 1u) << "the second view's one page";
}

TEST(NSPrintOperation, RunModalReportsOnALaterTurn)
{
  PrintTarget::printToImages();
  PrintTarget::pressPrint();
  auto operation = make<NSPrintOperation>(make<BandView>(NSRect{0, 0, 10, 10}));
  std::vector<bool> outcomes;
  operation->runModal(nullptr, [&](NSPrintOperation& ran, bool success) {
    EXPECT_EQ(&ran, operation.get());
    outcomes.push_back(success);
  });
  EXPECT_TRUE(outcomes.empty());
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

// A long flipped view: ten pages of the paper inside the margins, each with its
// number and a block whose colour tells the pages apart.
class TenPages : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
  void draw(NSRect) override
  {
    for (int page = 0; page < 10; ++page) {
      const CGFloat top = page * 612.0;
      NSColor::colorWithSRGBRed(page == 0 ? 0.9 : 0.1, 0.1, page == 0 ? 0.1 : 0.9, 1)->setFill();
      NSRectFill({20, top + 20, 200, 100});
      NSStringDrawing::draw("Page " + std::to_string(page + 1), NSPoint{20, top + 140},
                            {{NSAttributedString::Key::font, NSFont::systemFont(24)}});
    }
  }
};

std::string run(const QString& program, const QStringList& arguments)
{
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    return "failed: " + program.toStdString() + " " + process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

TEST(NSPrintOperation, PrintingATenPageViewWritesATenPagePDFThatShowsTheView)
{
  TemporaryDirectory folder;
  const auto pdf = folder.path() / "ten-pages.pdf";
  PrintTarget::printToPDF(pdf.string());
  PrintTarget::pressPrint();
  auto view = make<TenPages>(NSRect{0, 0, 468, 6120});
  view->print({});
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_FALSE(std::filesystem::exists(pdf.string() + ".part"));
  EXPECT_EQ(PrintTarget::jobs().back().pagesPrinted, 10);

  const std::string info = run("pdfinfo", {QString::fromStdString(pdf.string())});
  EXPECT_NE(info.find("Pages:           10\n"), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;

  // The first page at 36 dpi: half a pixel per point.
  const auto png = folder.path() / "first";
  run("pdftoppm", {"-f", "1", "-l", "1", "-r", "36", "-png", "-singlefile", QString::fromStdString(pdf.string()),
                   QString::fromStdString(png.string())});
  QImage first(QString::fromStdString(png.string() + ".png"));
  ASSERT_FALSE(first.isNull());
  ASSERT_EQ(first.size(), QSize(306, 396));
  const auto keep = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "printed-first-page.png";
  first.save(QString::fromStdString(keep.string()));
  int inked = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x)
      inked += qGray(first.pixel(x, y)) < 200;
  EXPECT_GT(inked, 2000) << "the page is not blank";
  // The first page's block: (20, 20) inside the page, which starts at the margins
  // (72 from the left, 90 from the top), so 46 to 146 and 55 to 105 pixels.
  const QColor block = first.pixelColor(96, 80);
  EXPECT_GT(block.red(), 200);
  EXPECT_LT(block.blue(), 60) << "the first page shows the top of the view";
  EXPECT_EQ(first.pixelColor(40, 80), QColor(Qt::white)) << "the margin stays empty";
  // Its title "Page 1" lies below the block.
  int titleInk = 0;
  for (int y = 115; y < 135; ++y)
    for (int x = 46; x < 110; ++x)
      titleInk += qGray(first.pixel(x, y)) < 128;
  EXPECT_GT(titleInk, 30);
}

TEST(NSPrintOperation, CancellingFromTheProgressPanelLeavesNoFile)
{
  TemporaryDirectory folder;
  const auto pdf = folder.path() / "cancelled.pdf";
  PrintTarget::printToPDF(pdf.string());
  PrintTarget::pressPrint();
  PrintTarget::cancelAfterPage(3);
  auto operation = make<NSPrintOperation>(make<TenPages>(NSRect{0, 0, 468, 6120}));
  operation->setJobTitle("Ten pages");
  EXPECT_FALSE(operation->run());
  const auto& job = PrintTarget::jobs().back();
  EXPECT_EQ(job.title, "Ten pages");
  EXPECT_EQ(job.pagesPrinted, 3);
  EXPECT_FALSE(job.completed);
  EXPECT_EQ(job.progressTexts.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

} // namespace

}  // namespace printing_tests
