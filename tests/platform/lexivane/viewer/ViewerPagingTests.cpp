#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace viewer_paging_tests {

// Every book paged through from its first page to its last and back, in both flows, at
// sizes a reader uses: no page may be empty, shown twice, skipped or cut.
namespace {

const std::filesystem::path captures = LEXISHELF_TEST_OUTPUT_DIR;
const std::filesystem::path demoBooks = std::filesystem::path(LEXISHELF_RESOURCES_DIR) / "demo-service" / "books";

std::string words(int count, const std::string& seed)
{
  static const char* pool[] = {"tide", "pool", "shore", "rock", "anemone", "kelp", "barnacle", "crab", "limpet", "wrack",
                               "current", "wave", "foam", "sand", "ridge", "channel", "mussel", "urchin", "weed", "spray"};
  std::string text = seed;
  for (int i = 0; i < count; ++i)
    text += std::string(" ") + pool[(i * 7 + seed.size()) % std::size(pool)];
  return text + ".";
}

std::string paragraphs(int count, const std::string& seed)
{
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "<p>" + words(30 + i % 4 * 15, seed + " " + std::to_string(i)) + "</p>";
  return text;
}

// An EPUB 2 book with an NCX, headings three deep, lists and quotations.
ViewerEpub epub2WithNcx()
{
  ViewerEpub epub;
  epub.title = "Survey of the Shore";
  epub.version = "2.0";
  epub.navigation = false;
  epub.ncx = true;
  for (int c = 1; c <= 3; ++c) {
    std::string body = "<h1>Part " + std::to_string(c) + "</h1>";
    for (int s = 1; s <= 3; ++s) {
      body += "<h2>Section " + std::to_string(c) + "." + std::to_string(s) + "</h2>" + paragraphs(2, "section");
      body += "<h3>Notes</h3><ul><li>" + words(12, "first") + "<ul><li>" + words(20, "inner") + "</li><li>" +
              words(8, "inner") + "</li></ul></li><li>" + words(25, "second") + "</li></ul>";
      body += "<blockquote><p>" + words(40, "quoted") + "</p></blockquote><ol><li>" + words(6, "one") + "</li><li>" +
              words(30, "two") + "</li></ol>";
    }
    epub.chapters.push_back({"part" + std::to_string(c), body});
  }
  return epub;
}

// An EPUB 3 book of nested sections with footnotes and their notes.
ViewerEpub epub3WithSections()
{
  ViewerEpub epub;
  epub.title = "Nested Sections";
  for (int c = 1; c <= 3; ++c) {
    std::string body = "<section><h1>Chapter " + std::to_string(c) + "</h1>";
    for (int s = 1; s <= 3; ++s) {
      body += "<section><h2>Section " + std::to_string(s) + "</h2><p>" + words(40, "text") +
              R"(<a epub:type="noteref" href="#n)" + std::to_string(s) + R"("><sup>)" + std::to_string(s) +
              "</sup></a> " + words(30, "more") + "</p>";
      for (int t = 1; t <= 2; ++t)
        body += "<section><h3>Subsection " + std::to_string(t) + "</h3>" + paragraphs(2, "sub") + "</section>";
      body += "</section>";
    }
    for (int s = 1; s <= 3; ++s)
      body += R"(<aside epub:type="footnote" id="n)" + std::to_string(s) + R"("><p>)" + std::to_string(s) + ". " +
              words(25, "note") + "</p></aside>";
    epub.chapters.push_back({"chapter" + std::to_string(c), body + "</section>"});
  }
  return epub;
}

// Code as manuals print it: lines wider than any column, words longer than a line, and
// a listing longer than a page.
ViewerEpub wideCode()
{
  ViewerEpub epub;
  epub.title = "Packaging Manual";
  std::string listing;
  for (int i = 1; i <= 60; ++i)
    listing += "    install -m 0644 build/output/file-" + std::to_string(i) +
               ".conf $(DESTDIR)/etc/package/conf.d/file-" + std::to_string(i) + ".conf  # step " + std::to_string(i) + "\n";
  std::string longWord(260, 'x');
  for (int c = 1; c <= 2; ++c)
    epub.chapters.push_back(
        {"code" + std::to_string(c),
         "<h1>Rules " + std::to_string(c) + "</h1>" + paragraphs(2, "intro") + "<pre>" + listing + "</pre>" +
             paragraphs(1, "between") + "<pre>" + longWord + "\nshort line\n" + std::string(200, '=') + "</pre>" +
             "<p><code>" + std::string(180, 'a') + "</code></p>" + paragraphs(3, "after")});
  return epub;
}

// Tables: short ones, one longer than a page, cells of long text.
ViewerEpub tables()
{
  ViewerEpub epub;
  epub.title = "Tables of Tides";
  std::string rows;
  for (int i = 1; i <= 70; ++i)
    rows += "<tr><td>" + std::to_string(i) + "</td><td>" + words(i % 5 == 0 ? 30 : 3, "high") + "</td><td>" +
            words(i % 7 == 0 ? 25 : 2, "low") + "</td></tr>";
  for (int c = 1; c <= 2; ++c)
    epub.chapters.push_back({"tables" + std::to_string(c),
                             "<h1>Tables " + std::to_string(c) + "</h1>" + paragraphs(2, "before") +
                                 "<table><tr><th>Day</th><th>High</th><th>Low</th></tr>" + rows + "</table>" +
                                 paragraphs(2, "after") + "<table><tr><td>" + words(120, "cell") + "</td><td>" +
                                 words(10, "side") + "</td></tr></table>" + paragraphs(1, "end")});
  return epub;
}

// Figures of every shape with their captions, one after another.
ViewerEpub figures()
{
  ViewerEpub epub;
  epub.title = "Figures";
  epub.extra = {{"OEBPS/images/wide.png", pngOf(900, 200, Qt::darkCyan)},
                {"OEBPS/images/tall.png", pngOf(300, 1400, Qt::darkRed)},
                {"OEBPS/images/small.png", pngOf(60, 40, Qt::darkGreen)}};
  epub.extraManifest = {R"(<item id="wide" href="images/wide.png" media-type="image/png"/>)",
                        R"(<item id="tall" href="images/tall.png" media-type="image/png"/>)",
                        R"(<item id="small" href="images/small.png" media-type="image/png"/>)"};
  std::string body = "<h1>Figures</h1>";
  for (const char* name : {"wide", "tall", "small", "tall", "wide"})
    body += paragraphs(1, name) + R"(<figure><img src="../images/)" + std::string(name) + R"(.png" alt=")" + name +
            R"("/><figcaption>Tide height over one day</figcaption></figure>)";
  epub.chapters = {{"figures", body + paragraphs(2, "end")}};
  return epub;
}

struct Flow {
  const char* name;
  bool paginated;
  bool twoColumns;
  double width, height;
  int textSize;
};

const Flow flows[] = {
    {"pages-small-largest", true, false, 480, 360, 11},
    {"pages", true, false, 800, 600, 4},
    {"double-page", true, true, 1280, 720, 5},
    {"scrolled", false, false, 800, 600, 4},
    {"scrolled-small-largest", false, false, 480, 360, 11},
};

struct Place {
  std::int32_t spine;
  std::int64_t first, end;
  double top; // continuous: offset into the chapter
  friend bool operator==(const Place& a, const Place& b) { return std::tie(a.spine, a.first) == std::tie(b.spine, b.first); }
};

class Paging : public testing::Test {
protected:
  std::shared_ptr<Book> book(const ViewerEpub& epub, const std::string& name)
  {
    const auto file = books.fixture.root() / ("written-" + name);
    epub.write(file);
    return books.sideLoad(file, name);
  }

  // Pages through the whole book and back in one flow, checking every page shown.
  // Up to the end of `lastSpine` when given (a long book at the largest text size).
  void pageThrough(const std::shared_ptr<Book>& opened, const std::string& bookName, const Flow& flow,
                   std::int32_t lastSpine = std::numeric_limits<std::int32_t>::max())
  {
    SCOPED_TRACE(bookName + " " + flow.name);
    const auto text = std::dynamic_pointer_cast<JQBook>(opened)->textNow();
    ASSERT_TRUE(text);
    ViewerDriver driver(opened, flow.width, flow.height);
    driver.show();
    driver.setTextSize(flow.textSize);
    if (flow.paginated) {
      const auto controls = driver.viewer().contentControls();
      ASSERT_TRUE(controls);
      controls->setPaginatedView(true);
      if (flow.twoColumns)
        controls->setPaginationColumnsMode(2);
      driver.settle();
    }
    driver.navigate(*text->location(0, 0));
    std::vector<Place> forward;
    for (;;) {
      forward.push_back(check(driver, *text, flow, forward.empty() ? nullptr : &forward.back(), true));
      if (HasFatalFailure() || !driver.viewer().hasNextPage())
        break;
      ASSERT_LT(forward.size(), 20000u) << "the pages never end";
      if (forward.size() == 4)
        ViewerTestHooks::savePNG(driver.viewer(), (captures / ("paging-" + bookName + "-" + flow.name + ".png")).string());
      driver.nextPage();
      if (driver.spine() > lastSpine) {
        driver.previousPage();
        break;
      }
    }
    const auto& last = forward.back();
    if (flow.paginated && lastSpine >= text->spineCount() - 1) {
      EXPECT_EQ(last.spine, text->spineCount() - 1) << "the last page is in the last chapter";
      EXPECT_EQ(last.end, text->chapters.back()->length() + 1) << "the last page shows the end of the book";
    }
    std::vector<Place> backward = {check(driver, *text, flow, nullptr, false)};
    while (driver.viewer().hasPreviousPage() && backward.size() < forward.size() + 50) {
      driver.previousPage();
      backward.push_back(check(driver, *text, flow, &backward.back(), false));
      if (HasFatalFailure())
        return;
    }
    EXPECT_EQ(backward.back().spine, 0);
    EXPECT_EQ(backward.back().first, 0) << "previous pages lead back to the start";
    if (flow.paginated) {
      std::reverse(backward.begin(), backward.end());
      EXPECT_TRUE(backward == forward) << "previous retraces next: " << forward.size() << " pages forward, "
                                       << backward.size() << " back";
    }
  }

  // What one page, spread or scrolled view shows, checked against the one before it.
  Place check(ViewerDriver& driver, const BookText& text, const Flow& flow, const Place* before, bool forward)
  {
    auto& viewer = driver.viewer();
    const auto [first, end] = ViewerTestHooks::visibleRange(viewer);
    const Place place{driver.spine(), first, end, flow.paginated ? 0 : ViewerTestHooks::scrollOffset(viewer)};
    const auto& chapter = *text.chapters[static_cast<std::size_t>(place.spine)];
    std::ostringstream where;
    where << "chapter " << place.spine << " [" << first << "," << end << ")";
    const auto columns = ViewerTestHooks::columns(viewer);
    if (flow.twoColumns) {
      EXPECT_TRUE(columns.size() == 2 || driver.page() + 1 == driver.pageCount()) << "two pages side by side, " << where.str();
    }
    for (const auto& line : ViewerTestHooks::shownLines(viewer)) {
      const auto column = std::find_if(columns.begin(), columns.end(), [&](const NSRect& c) {
        return line.midX() >= c.minX() && line.midX() <= c.maxX();
      });
      if (column == columns.end()) {
        ADD_FAILURE() << "a line outside the columns at x " << line.minX() << ", " << where.str();
        continue;
      }
      EXPECT_LE(line.maxX(), column->maxX() + 1) << "a line cut at the column's edge, " << where.str();
      if (flow.paginated) {
        EXPECT_GE(line.minY(), column->minY() - 0.5) << "a line cut at the top of the page, " << where.str();
        EXPECT_LE(line.maxY(), column->maxY() + 0.5) << "a line cut at the foot of the page, " << where.str();
      } else {
        EXPECT_FALSE(line.minY() < -0.5 && line.maxY() > 0.5) << "a line cut at the top of the view, " << where.str();
      }
    }
    if (flow.paginated) {
      const auto shown = std::u16string_view(chapter.text).substr(
          static_cast<std::size_t>(first), static_cast<std::size_t>(std::max<std::int64_t>(0, std::min(end, chapter.length()) - first)));
      EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](char16_t c) { return c > u' '; }))
          << "an empty page, " << where.str();
    }
    if (!before)
      return place;
    if (flow.paginated) {
      const auto& [a, b] = forward ? std::pair(before, &place) : std::pair(&place, before);
      const auto& aChapter = *text.chapters[static_cast<std::size_t>(a->spine)];
      const bool follows = (a->spine == b->spine && a->end == b->first) ||
                           (b->spine == a->spine + 1 && a->end == aChapter.length() + 1 && b->first == 0);
      EXPECT_TRUE(follows) << "chapter " << a->spine << " [" << a->first << "," << a->end << ") is followed by chapter "
                           << b->spine << " [" << b->first << "," << b->end << ")";
      return place;
    }
    // Scrolled: a step moves, by no more than the view, so that nothing is skipped.
    const auto& [upper, lower] = place.spine < before->spine || (place.spine == before->spine && place.top < before->top)
                                     ? std::pair(&place, before)
                                     : std::pair(before, &place);
    double moved = lower->top - upper->top;
    for (auto spine = upper->spine; spine < lower->spine; ++spine)
      moved += ViewerTestHooks::chapterHeight(viewer, spine) + ViewerTestHooks::chapterGap(viewer);
    EXPECT_GT(moved, 0) << "the step moved, " << where.str();
    EXPECT_EQ(upper == before, forward) << "the step went the right way, " << where.str();
    EXPECT_LE(moved, flow.height + 0.5) << "a step skipped text, " << where.str();
    return place;
  }

  ViewerBookFixture books;
};

TEST_F(Paging, BooksOfEveryStructurePageThroughInBothFlows)
{
  books.fixture.config->contentControls = true;
  const std::pair<const char*, ViewerEpub> made[] = {{"epub2-ncx", epub2WithNcx()},
                                                     {"epub3-sections", epub3WithSections()},
                                                     {"wide-code", wideCode()},
                                                     {"tables", tables()},
                                                     {"figures", figures()}};
  for (const auto& [name, epub] : made) {
    const auto opened = book(epub, std::string(name) + ".epub");
    for (const auto& flow : flows)
      pageThrough(opened, name, flow);
  }
}

TEST_F(Paging, TheDemoBooksPageThroughInBothFlows)
{
  books.fixture.config->contentControls = true;
  for (const auto& entry : std::filesystem::directory_iterator(demoBooks)) {
    if (entry.path().extension() != ".epub")
      continue;
    const auto name = entry.path().stem().string();
    const auto opened = books.sideLoad(entry.path(), name + ".epub");
    // At the largest text size in a small view a whole book is thousands of pages: its
    // first chapters stand for it.
    for (const auto& flow : flows)
      pageThrough(opened, name, flow, flow.textSize > 8 ? 4 : std::numeric_limits<std::int32_t>::max());
  }
}

} // namespace

}  // namespace viewer_paging_tests
