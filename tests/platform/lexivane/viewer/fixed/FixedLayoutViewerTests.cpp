#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/content/PdfText.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutViewer.h"
#include "platform/lexivane/viewer/fixed/detail/FixedLayoutViewerWidget.h"

#include "platform/lexivane/StorageTestDirectory.h"
#include "platform/lexivane/TestEpub.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string bookId = "9780000000064";

std::string demoPdf()
{
  return std::string(LEXISHELF_RESOURCES_DIR) + "/demo-service/books/9780000000064.pdf";
}

void writeBytes(const fs::path& file, const std::string& bytes)
{
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// How much of a region is dark ink rather than white paper.
double inkIn(const QImage& image, const QRect& region)
{
  int inked = 0;
  int total = 0;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) {
      ++total;
      if (qGray(image.pixel(x, y)) < 128)
        ++inked;
    }
  return total ? static_cast<double>(inked) / total : 0;
}

// A pre-paginated EPUB: each page a document with its own viewport.
struct PrePaginatedEpub {
  struct Page {
    std::string id;
    int width;
    int height;
    std::string body;
  };
  std::vector<Page> pages = {
      {"p1", 600, 800, "<h1>Harbour Lights</h1><p>The first page.</p>"},
      {"p2", 600, 800, "<p>The second page.</p>"},
      {"p3", 1000, 500, "<p>A wide page.</p>"},
  };
  std::string layout = "pre-paginated";
  std::set<std::string> missing; // pages listed but not in the container

  void write(const fs::path& file) const
  {
    std::string manifest;
    std::string spine;
    std::vector<ZipEntry> entries = {
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml",
         R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">)"
         R"(<rootfiles><rootfile full-path="OEBPS/package.opf" media-type="application/oebps-package+xml"/>)"
         R"(</rootfiles></container>)"},
    };
    for (const auto& page : pages) {
      manifest += R"(<item id=")" + page.id + R"(" href=")" + page.id + R"(.xhtml" media-type="application/xhtml+xml"/>)";
      spine += R"(<itemref idref=")" + page.id + R"("/>)";
      if (!missing.contains(page.id))
        entries.push_back({"OEBPS/" + page.id + ".xhtml",
                         R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml"><head>)"
                         R"(<title>)" + page.id + R"(</title><meta name="viewport" content="width=)" +
                             std::to_string(page.width) + ", height=" + std::to_string(page.height) +
                             R"("/></head><body>)" + page.body + "</body></html>"});
    }
    entries.push_back({"OEBPS/package.opf",
                       R"(<?xml version="1.0" encoding="UTF-8"?><package xmlns="http://www.idpf.org/2007/opf" )"
                       R"(version="3.0" unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">)"
                       R"(<dc:identifier id="id">urn:uuid:1</dc:identifier><dc:title>Charts</dc:title>)"
                       R"(<dc:language>en</dc:language><meta property="dcterms:modified">2024-01-01T00:00:00Z</meta>)"
                       R"(<meta property="rendition:layout">)" + layout + R"(</meta></metadata><manifest>)" +
                           manifest + "</manifest><spine>" + spine + "</spine></package>"});
    writeZip(file, entries);
  }
};

class FixedLayoutViewerTest : public ::testing::Test {
protected:
  std::shared_ptr<FixedLayoutBook> openPdf()
  {
    return FixedLayoutBook::open(bookId, demoPdf(), FixedLayoutBook::Format::pdf);
  }
  FixedLayoutViewer::Callbacks recording()
  {
    FixedLayoutViewer::Callbacks callbacks;
    callbacks.didNavigate = [this](const JQBookLocation& location) { events.push_back("navigate " + location.getCFI()); };
    callbacks.didBlockNavigation = [this](const JQBookLocation& location) {
      events.push_back("blocked " + location.getCFI());
    };
    callbacks.fixedLayoutScaleDidChange = [this](double scale, bool zoomedOut) {
      events.push_back("scale " + std::to_string(scale) + (zoomedOut ? " out" : " in"));
    };
    callbacks.onPageLoadFailed = [this](const JQBookLocation& location) {
      events.push_back("failed " + location.getCFI());
    };
    callbacks.pageLoadComplete = [this] { events.push_back("complete"); };
    return callbacks;
  }

  StorageTestDirectory directory;
  std::vector<std::string> events;
};

TEST_F(FixedLayoutViewerTest, PdfPagesHaveLocationsThatRoundTripAndOrder)
{
  const auto book = openPdf();
  ASSERT_EQ(book->pageCount(), 7);
  EXPECT_DOUBLE_EQ(book->pageSize(0).width, 432);
  EXPECT_DOUBLE_EQ(book->pageSize(0).height, 648);

  for (std::int32_t page = 0; page < book->pageCount(); ++page) {
    const auto location = book->location(page);
    EXPECT_EQ(location, FixedLayoutBook::pdfPageLocation(bookId, page));
    const auto parsed = book->createLocation(location.getCFI());
    ASSERT_TRUE(parsed) << location.getCFI();
    EXPECT_EQ(*parsed, location);
    EXPECT_EQ(parsed->getCFI(), location.getCFI());
    EXPECT_EQ(location.compare(*parsed), 1);
    EXPECT_EQ(book->pageIndex(*parsed), page);
    if (page > 0) {
      EXPECT_EQ(book->location(page - 1).compare(location), 0);
      EXPECT_EQ(location.compare(book->location(page - 1)), 2);
    }
  }
  EXPECT_EQ(book->location(2).getCFI(), "epubcfi(/6/6[page3]!/4:0)");
  // A page has no text: an offset reads as the page's start.
  EXPECT_EQ(book->createLocation("epubcfi(/6/6[page3]!/4:120)"), book->location(2));

  for (const std::string text : {"epubcfi(/6/16[page8]!/4:0)", "epubcfi(/6/6[page4]!/4:0)", "epubcfi(/6/5[page3]!/4:0)",
                                 "epubcfi(/6/6[chap03]!/4:0)", "epubcfi(/6/0[page0]!/4:0)", "page 3", ""})
    EXPECT_FALSE(book->createLocation(text)) << text;
  EXPECT_FALSE(book->pageIndex(JQBookLocation("another-book", 0, "page1", 0)));
  EXPECT_FALSE(book->pageIndex(JQBookLocation()));
}

TEST_F(FixedLayoutViewerTest, DamagedPdfIsRefusedAsUnreadable)
{
  const auto whole = readFile(demoPdf());
  const auto truncated = directory.path() / "truncated.pdf";
  writeBytes(truncated, whole.substr(0, whole.size() / 3));
  const auto garbage = directory.path() / "garbage.pdf";
  writeBytes(garbage, "%PDF-1.4\n" + std::string(4000, '\x7f'));
  const auto empty = directory.path() / "empty.pdf";
  writeBytes(empty, "");
  const auto hollow = directory.path() / "hollow.pdf";
  writeBytes(hollow, "%PDF-1.4\n%%EOF\n");
  const auto epub = directory.path() / "book.pdf";
  PrePaginatedEpub().write(epub);

  // Inputs the fuzzer found: a page tree of 1.5 kB that names 70098 pages, each of which
  // would be read in vain, and one whose node is its own child, on which the PDF
  // library loops for ever.
  const auto found = std::filesystem::path(LEXISHELF_SOURCE_DIR) / "fuzz" / "seeds" / "pdf";
  const auto claimsTooMuch = found / "page-tree-claims-70098-pages.pdf";
  const auto cyclic = found / "page-tree-contains-itself.pdf";

  for (const auto& file :
       {truncated, garbage, empty, hollow, epub, directory.path() / "missing.pdf", claimsTooMuch, cyclic}) {
    EXPECT_THROW(FixedLayoutBook::open(bookId, file.string(), FixedLayoutBook::Format::pdf),
                 FixedLayoutBook::Unreadable)
        << file;
    EXPECT_THROW(PdfText::read(file.string(), bookId), FixedLayoutBook::Unreadable) << file;
  }
}

TEST_F(FixedLayoutViewerTest, FirstPdfPageIsDrawnWithItsTitleOnWhitePaper)
{
  FixedLayoutViewer viewer(openPdf(), recording());
  viewer.setViewSize({864, 1200});
  viewer.fitToWidth();
  EXPECT_DOUBLE_EQ(viewer.scale(), 2.0);
  viewer.drawVisiblePages();
  const auto page = FixedLayoutViewerWidget::pageImage(viewer, 0);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.size(), QSize(864, 1296));
  fs::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  page.save((fs::path(LEXISHELF_TEST_OUTPUT_DIR) / "fixed-layout-pdf-page1.png").string().c_str());

  // The title "Star Charts for Beginners" in large type at the top left, the page number
  // at the bottom centre, white paper elsewhere.
  EXPECT_GT(inkIn(page, QRect(100, 125, 450, 40)), 0.08);
  EXPECT_GT(inkIn(page, QRect(400, 1200, 50, 45)), 0.005);
  EXPECT_EQ(inkIn(page, QRect(60, 500, 740, 600)), 0.0);
  EXPECT_EQ(page.pixel(5, 5), QColor(Qt::white).rgb());
  EXPECT_EQ(page.pixel(860, 1290), QColor(Qt::white).rgb());
  // The first layout tells the reader the page shows whole; the fit then zooms in.
  EXPECT_EQ(events, (std::vector<std::string>{"scale 1.000000 out", "scale 2.000000 in", "complete"}));
}

TEST_F(FixedLayoutViewerTest, PageTurnsVisitEveryPageOnceEachWay)
{
  for (const bool facing : {false, true}) {
    SCOPED_TRACE(facing ? "facing pages" : "single pages");
    FixedLayoutViewer viewer(openPdf(), recording());
    viewer.setViewSize({1200, 800});
    viewer.setPreferFacingPages(facing);
    EXPECT_EQ(viewer.showsFacingPages(), facing);

    std::vector<std::int32_t> seen = viewer.visiblePages();
    EXPECT_FALSE(viewer.hasPreviousPage());
    while (viewer.hasNextPage()) {
      viewer.nextPage();
      const auto pages = viewer.visiblePages();
      seen.insert(seen.end(), pages.begin(), pages.end());
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(viewer.visiblePages().back(), 6);
    viewer.nextPage(); // past the end: nothing
    EXPECT_EQ(viewer.visiblePages().back(), 6);

    std::vector<std::int32_t> back = viewer.visiblePages();
    while (viewer.hasPreviousPage()) {
      viewer.previousPage();
      const auto pages = viewer.visiblePages();
      back.insert(back.end(), pages.rbegin(), pages.rend());
    }
    std::ranges::sort(back);
    EXPECT_EQ(back, seen);
    EXPECT_EQ(viewer.currentLocation(), FixedLayoutBook::pdfPageLocation(bookId, 0));
  }
}

TEST_F(FixedLayoutViewerTest, FacingPagesNeedAWideViewAndFitTheSpread)
{
  FixedLayoutViewer viewer(openPdf(), recording());
  viewer.setPreferFacingPages(true);
  viewer.setViewSize({999, 800});
  EXPECT_FALSE(viewer.canSetFacingPages());
  EXPECT_FALSE(viewer.showsFacingPages());
  viewer.navigate(FixedLayoutBook::pdfPageLocation(bookId, 3));
  EXPECT_EQ(viewer.visiblePages(), (std::vector<std::int32_t>{3}));
  viewer.fitToWidth();
  EXPECT_DOUBLE_EQ(viewer.scale(), 999.0 / 432);

  // Widening shows the spread that holds the page, and the fit now takes in both pages.
  viewer.setViewSize({1744, 800});
  EXPECT_TRUE(viewer.showsFacingPages());
  EXPECT_EQ(viewer.visiblePages(), (std::vector<std::int32_t>{2, 3}));
  EXPECT_DOUBLE_EQ(viewer.scale(), 2.0);
  EXPECT_TRUE(viewer.isFitToWidth());
  EXPECT_FALSE(viewer.isZoomedOut());
  viewer.fitToHeight();
  EXPECT_DOUBLE_EQ(viewer.scale(), 800.0 / 648);
  EXPECT_TRUE(viewer.isZoomedOut());
}

TEST_F(FixedLayoutViewerTest, NavigationReportsArrivalAndRefusesOtherBooksAndMissingPages)
{
  FixedLayoutViewer viewer(openPdf(), recording());
  viewer.setViewSize({800, 800});
  events.clear();
  EXPECT_TRUE(viewer.navigate(FixedLayoutBook::pdfPageLocation(bookId, 4)));
  EXPECT_FALSE(viewer.navigate(FixedLayoutBook::pdfPageLocation(bookId, 7)));
  EXPECT_FALSE(viewer.navigate(FixedLayoutBook::pdfPageLocation("9780000000057", 1)));
  viewer.nextPage();
  EXPECT_EQ(events, (std::vector<std::string>{
                        "navigate epubcfi(/6/10[page5]!/4:0)",
                        "blocked epubcfi(/6/16[page8]!/4:0)",
                        "blocked epubcfi(/6/4[page2]!/4:0)",
                        "navigate epubcfi(/6/12[page6]!/4:0)",
                    }));
  EXPECT_EQ(viewer.currentLocation(), FixedLayoutBook::pdfPageLocation(bookId, 5));
}

TEST_F(FixedLayoutViewerTest, OnlyVisiblePagesAndTheNextAreDrawnAndDrawingsAreKept)
{
  FixedLayoutViewer viewer(openPdf(), recording());
  viewer.setViewSize({800, 800});
  viewer.drawVisiblePages();
  EXPECT_EQ(viewer.drawingsMade(), 1);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(viewer.drawingsMade(), 2); // the next page, ahead of the turn
  viewer.nextPage();
  viewer.drawVisiblePages();
  EXPECT_EQ(viewer.drawingsMade(), 2); // it was ready
  viewer.previousPage();
  viewer.drawVisiblePages();
  EXPECT_EQ(viewer.drawingsMade(), 2); // still kept
  viewer.setScale(1.5);
  viewer.drawVisiblePages();
  EXPECT_EQ(viewer.drawingsMade(), 3); // a new size is a new drawing
}

TEST_F(FixedLayoutViewerTest, PrePaginatedEpubPagesTakeTheirViewportSizes)
{
  const auto file = directory.path() / "charts.epub";
  PrePaginatedEpub epub;
  epub.write(file);
  EXPECT_TRUE(FixedLayoutBook::isPrePaginated(file.string()));
  PrePaginatedEpub reflowable;
  reflowable.layout = "reflowable";
  const auto reflowableFile = directory.path() / "reflowable.epub";
  reflowable.write(reflowableFile);
  EXPECT_FALSE(FixedLayoutBook::isPrePaginated(reflowableFile.string()));
  EXPECT_FALSE(FixedLayoutBook::isPrePaginated((directory.path() / "missing.epub").string()));

  const auto book = FixedLayoutBook::open("charts", file.string(), FixedLayoutBook::Format::prePaginatedEpub);
  ASSERT_EQ(book->pageCount(), 3);
  EXPECT_DOUBLE_EQ(book->pageSize(0).width, 600);
  EXPECT_DOUBLE_EQ(book->pageSize(0).height, 800);
  EXPECT_DOUBLE_EQ(book->pageSize(2).width, 1000);
  EXPECT_DOUBLE_EQ(book->pageSize(2).height, 500);
  EXPECT_EQ(book->location(1).getCFI(), "epubcfi(/6/4[p2]!/4:0)");
  EXPECT_EQ(book->createLocation("epubcfi(/6/4[p2]!/4:5)")->offset(), 5);
  EXPECT_FALSE(book->createLocation("epubcfi(/6/4[p3]!/4:0)"));

  FixedLayoutViewer viewer(book, recording());
  viewer.setViewSize({600, 800});
  viewer.fitToWidth();
  const auto page = FixedLayoutViewerWidget::pageImage(viewer, 0);
  ASSERT_EQ(page.size(), QSize(600, 800));
  fs::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  page.save((fs::path(LEXISHELF_TEST_OUTPUT_DIR) / "fixed-layout-epub-page1.png").string().c_str());
  EXPECT_GT(inkIn(page, QRect(0, 0, 600, 80)), 0.01); // the heading
  EXPECT_EQ(inkIn(page, QRect(0, 300, 600, 500)), 0.0);

  // The wide page is fitted anew when it comes into view.
  viewer.navigate(book->location(2));
  EXPECT_DOUBLE_EQ(viewer.scale(), 0.6);
  EXPECT_TRUE(viewer.isZoomedOut());
}

TEST_F(FixedLayoutViewerTest, DamagedPrePaginatedEpubIsUnreadableAndAMissingPageFailsAlone)
{
  const auto damaged = directory.path() / "damaged.epub";
  writeBytes(damaged, "PK\x03\x04 not really a zip");
  EXPECT_THROW(FixedLayoutBook::open("x", damaged.string(), FixedLayoutBook::Format::prePaginatedEpub),
               FixedLayoutBook::Unreadable);

  // A spine item whose document is missing: a blank page of its neighbour's size,
  // reported once; the other pages draw.
  const auto file = directory.path() / "missing-page.epub";
  PrePaginatedEpub epub;
  epub.pages[1].width = 300; // never read
  epub.missing = {"p2"};
  epub.write(file);
  const auto book = FixedLayoutBook::open("charts", file.string(), FixedLayoutBook::Format::prePaginatedEpub);
  ASSERT_EQ(book->pageCount(), 3);
  EXPECT_DOUBLE_EQ(book->pageSize(1).width, 600);
  FixedLayoutViewer viewer(book, recording());
  viewer.setViewSize({600, 800});
  viewer.drawVisiblePages();
  viewer.nextPage();
  viewer.drawVisiblePages();
  viewer.setScale(2);
  viewer.drawVisiblePages();
  viewer.nextPage();
  viewer.drawVisiblePages();
  EXPECT_FALSE(FixedLayoutViewerWidget::pageImage(viewer, 2).isNull());
  EXPECT_EQ(std::ranges::count(events, "failed epubcfi(/6/4[p2]!/4:0)"), 1);
  EXPECT_EQ(std::ranges::count(events, "complete"), 1);
}

TEST_F(FixedLayoutViewerTest, WidgetFollowsItsSizeWhileFitted)
{
  FixedLayoutViewer viewer(openPdf(), recording());
  auto* widget = FixedLayoutViewerWidget::widget(viewer);
  widget->resize(432, 700);
  widget->show();
  viewer.fitToWidth();
  EXPECT_NEAR(viewer.scale(), viewer.viewSize().width / 432, 1e-9);
  widget->resize(864, 700);
  EXPECT_DOUBLE_EQ(viewer.viewSize().width, 864);
  EXPECT_DOUBLE_EQ(viewer.scale(), 2.0);
  const auto grabbed = widget->grab().toImage();
  fs::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  grabbed.save((fs::path(LEXISHELF_TEST_OUTPUT_DIR) / "fixed-layout-widget.png").string().c_str());
  EXPECT_EQ(grabbed.size().width(), 864 * grabbed.devicePixelRatio());
  // Zoomed in past the view, the page scrolls: its top left (white paper, then the title) shows.
  EXPECT_EQ(QColor(grabbed.pixel(5, 5)), QColor(Qt::white));
  EXPECT_GT(inkIn(grabbed, QRect(100, 125, 450, 40)), 0.08);
}

TEST_F(FixedLayoutViewerTest, FacingPagesFittedToTheHeightShowSideBySideOnTheSurround)
{
  FixedLayoutViewer viewer(openPdf(), recording());
  viewer.setPreferFacingPages(true);
  auto* widget = FixedLayoutViewerWidget::widget(viewer);
  widget->resize(1200, 700);
  widget->show();
  viewer.fitToHeight();
  viewer.navigate(FixedLayoutBook::pdfPageLocation(bookId, 1));
  ASSERT_EQ(viewer.visiblePages(), (std::vector<std::int32_t>{0, 1}));
  ASSERT_TRUE(viewer.isZoomedOut());
  const auto grabbed = widget->grab().toImage();
  fs::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  grabbed.save((fs::path(LEXISHELF_TEST_OUTPUT_DIR) / "fixed-layout-facing.png").string().c_str());

  // Two pages of 432 x 648 points at 700/648, with the gap between: about 941 pixels
  // wide in all, centred.
  const double scale = 700.0 / 648;
  const int spread = static_cast<int>((2 * 432 + FixedLayoutViewer::pageGap) * scale);
  const int left = (1200 - spread) / 2;
  const QColor surround(0xE6, 0xE6, 0xE6);
  EXPECT_EQ(QColor(grabbed.pixel(left / 2, 350)), surround);
  EXPECT_EQ(QColor(grabbed.pixel(1200 - left / 2, 350)), surround);
  EXPECT_EQ(QColor(grabbed.pixel(left + 10, 10)), QColor(Qt::white));
  EXPECT_EQ(QColor(grabbed.pixel(left + static_cast<int>(436 * scale), 350)), surround); // the gap
  EXPECT_EQ(QColor(grabbed.pixel(1200 - left - 10, 690)), QColor(Qt::white));
  // Each page's heading, left and right of the gap.
  EXPECT_GT(inkIn(grabbed, QRect(left + static_cast<int>(50 * scale), static_cast<int>(62 * scale), 200, 15)), 0.05);
  EXPECT_GT(inkIn(grabbed, QRect(left + static_cast<int>(490 * scale), static_cast<int>(62 * scale), 200, 15)), 0.05);
}

TEST(FixedLayoutViewer, DrawingsOfHugePagesAreBoundedAndKeepTheirShape)
{
  struct Case {
    FixedLayoutScale::Size page;
    double scale;
    double ratio;
    FixedLayoutViewer::Pixels expected;
  };
  const std::vector<Case> cases = {
      {{432, 648}, 2.0, 1.0, {864, 1296}},
      {{432, 648}, 4.0, 2.0, {3456, 5184}},       // 17.9 million pixels: as asked
      {{14400, 14400}, 4.0, 1.0, {4898, 4898}},   // 3.3 billion asked: the largest drawing
      {{10000, 500}, 4.0, 1.0, {21908, 1095}},    // a long strip keeps its shape
      {{0.1, 0.1}, 0.5, 1.0, {1, 1}},
  };
  for (const auto& c : cases) {
    const auto pixels = FixedLayoutViewer::drawingPixels(c.page, c.scale, c.ratio);
    EXPECT_EQ(pixels.width, c.expected.width) << c.page.width << "x" << c.page.height << " at " << c.scale;
    EXPECT_EQ(pixels.height, c.expected.height) << c.page.width << "x" << c.page.height << " at " << c.scale;
    EXPECT_LE(static_cast<std::int64_t>(pixels.width) * pixels.height, FixedLayoutViewer::largestDrawing);
  }
}

} // namespace
