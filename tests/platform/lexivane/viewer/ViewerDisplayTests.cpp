#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/viewer/JQAppearance.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

bool near(const CGColor& color, int red, int green, int blue)
{
  const auto close = [](double value, int wanted) { return std::abs(value * 255 - wanted) < 3; };
  return close(color.red, red) && close(color.green, green) && close(color.blue, blue);
}

class ViewerDisplay : public testing::Test {
protected:
  std::shared_ptr<Book> book(const ViewerEpub& epub, const std::string& name = "display.epub")
  {
    const auto file = books.fixture.root() / ("written-" + name);
    epub.write(file);
    return books.sideLoad(file, name);
  }

  ViewerBookFixture books;
};

TEST_F(ViewerDisplay, TextSizeStepsFromOneToElevenStartAtFourAndAreClamped)
{
  ViewerDriver driver(book(ViewerEpub::withChapters(2, 6)));
  driver.show();
  auto& viewer = driver.viewer();
  EXPECT_TRUE(viewer.isBookReflowable());
  EXPECT_TRUE(viewer.canResizeText());
  EXPECT_EQ(viewer.textSize(), 4);
  EXPECT_EQ(viewer.minTextSize(), 1);
  EXPECT_EQ(viewer.maxTextSize(), 11);
  EXPECT_EQ((viewer.maxTextSize() - viewer.minTextSize()) / 10, 1);
  driver.setTextSize(0);
  EXPECT_EQ(viewer.textSize(), 1);
  driver.setTextSize(99);
  EXPECT_EQ(viewer.textSize(), 11);
  EXPECT_FALSE(viewer.canScale());
  EXPECT_EQ(viewer.scale(), 1.0);
  EXPECT_EQ(viewer.minScale(), 1.0);
  EXPECT_EQ(viewer.maxScale(), 1.0);
  EXPECT_FALSE(viewer.canFitToWidth());
  EXPECT_TRUE(viewer.canSetFacingPages());
  EXPECT_TRUE(viewer.canSetContinuousScroll());
}

TEST_F(ViewerDisplay, EveryDisplayChangeLetsTheDelegateCustomiseTheAppearanceAndUsesItsColours)
{
  books.fixture.config->contentControls = true;
  ViewerDriver driver(book(ViewerEpub::withChapters(2, 6)), 1600, 700);
  driver.delegate().appearanceColors = {{JQAppearance::searchMarkColorKey, "#f4ed75"},
                                        {JQAppearance::pageGapColorKey, "#FF0000"},
                                        {JQAppearance::surroundColorKey, "#00FF00"}};
  driver.show();
  EXPECT_EQ(driver.delegate().only("customizeAppearance").size(), 1u) << "once after opening";
  driver.delegate().clear();
  driver.setTextSize(5);
  driver.setContinuous(false);
  driver.viewer().setPreferFacingPages(true);
  driver.viewer().contentControls()->setMode(2);
  driver.viewer().contentControls()->setLineHeight(1.5);
  driver.settle();
  EXPECT_EQ(driver.delegate().only("customizeAppearance").size(), 5u) << "after each change";

  // Facing pages on a wide view: the rule between the pages in the page-gap colour on a
  // day page; a sepia page keeps a shade of its own text there.
  auto frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_FALSE(near(frame.pixel(800, 350), 0xFF, 0, 0)) << "the rule between sepia pages";
  EXPECT_TRUE(near(frame.pixel(400, 5), 0xE7, 0xDC, 0xD1)) << "sepia pages";
  driver.viewer().contentControls()->setMode(0);
  driver.settle();
  frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(near(frame.pixel(800, 350), 0xFF, 0, 0)) << "the rule between day pages";

  // One page on a wide view: a sheet, with the area around it in the delegate's colour
  // beside a day page, and in the page's own beside a night or sepia one.
  driver.viewer().setPreferFacingPages(false);
  driver.settle();
  frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(near(frame.pixel(5, 350), 0, 0xFF, 0)) << "the area around a day page";
  for (const auto& [mode, red, green, blue] : {std::tuple{2, 0xE7, 0xDC, 0xD1}, std::tuple{1, -1, -1, -1}}) {
    driver.viewer().contentControls()->setMode(mode);
    driver.settle();
    frame = ViewerTestHooks::capture(driver.viewer());
    const auto page = frame.pixel(800, 5);
    EXPECT_EQ(frame.pixel(5, 350), page) << "mode " << mode << ": the page's colour reaches the edge";
    if (red >= 0) {
      EXPECT_TRUE(near(page, red, green, blue)) << "mode " << mode;
    }
  }

  // Search marks in the colour of key 8.
  driver.viewer().contentControls()->setMode(0);
  driver.viewer().search("Chapter 1");
  driver.navigate(JQBookLocation(driver.location()->bookId(), 0, "ch1", 0));
  frame = ViewerTestHooks::capture(driver.viewer());
  int marked = 0;
  for (int y = 0; y < frame.height(); y += 2)
    for (int x = 0; x < frame.width(); x += 2)
      if (near(frame.pixel(x, y), 0xF4, 0xED, 0x75))
        ++marked;
  EXPECT_GT(marked, 50) << "the heading's words are marked";
  EXPECT_EQ(ViewerTestHooks::searchTerm(driver.viewer()), "Chapter 1");

  // A night page's light letters would vanish on the light mark: the marked ones turn
  // dark, the others keep the page's text colour.
  const auto letters = [&](int red, int green, int blue) {
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x)
        if (near(frame.pixel(x, y), red, green, blue))
          ++count;
    return count;
  };
  driver.viewer().contentControls()->setMode(1);
  driver.settle();
  frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_GT(letters(0xF4, 0xED, 0x75), 50) << "the night page keeps the marks";
  EXPECT_GT(letters(0x1B, 0x1B, 0x1B), 20) << "the marked letters are dark";
  EXPECT_GT(letters(0xE2, 0xE2, 0xE6), 20) << "the other letters stay light";
  driver.viewer().contentControls()->setMode(0);
  driver.settle();
  driver.viewer().search("");
  EXPECT_EQ(ViewerTestHooks::searchTerm(driver.viewer()), "");
  frame = ViewerTestHooks::capture(driver.viewer());
  marked = 0;
  for (int y = 0; y < frame.height(); y += 2)
    for (int x = 0; x < frame.width(); x += 2)
      if (near(frame.pixel(x, y), 0xF4, 0xED, 0x75))
        ++marked;
  EXPECT_EQ(marked, 0) << "an empty search clears the marks";
}

TEST_F(ViewerDisplay, TheScrollBarStandsOnThePagesOwnGround)
{
  books.fixture.config->contentControls = true;
  ViewerDriver driver(book(ViewerEpub::withChapters(3, 40)));
  driver.show();
  driver.settle();
  // The page's shade, and the scroll bar's lightest along a row of its track.
  const auto bar = [&] {
    const auto frame = ViewerTestHooks::capture(driver.viewer());
    const auto page = frame.pixel(frame.width() / 2, 5);
    const auto shade = [](const CGColor& c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; };
    const auto drawn = ViewerTestHooks::drawnScrollBar(driver.viewer());
    EXPECT_TRUE(drawn) << "the scroll bar shows";
    double lightest = 0;
    for (int x = 0; drawn && x < drawn->width(); ++x)
      lightest = std::max(lightest, shade(drawn->pixel(x, drawn->height() - 30)));
    return std::pair{shade(page), lightest};
  };
  for (const int mode : {1, 2, 0}) {
    driver.viewer().contentControls()->setMode(mode);
    driver.settle();
    const auto [page, lightest] = bar();
    if (page < 0.5)
      EXPECT_LT(lightest, 0.5) << "mode " << mode << ": no light band beside a night page";
    else
      EXPECT_GT(lightest, 0.5) << "mode " << mode << ": a light bar beside a light page";
  }
}

TEST_F(ViewerDisplay, ContentControlsExistOnlyWhenTheConfigurationEnablesThemAndKeepThePlace)
{
  const auto opened = book(ViewerEpub::withChapters(4, 10));
  ViewerDriver driver(opened, 700, 520);
  driver.show();
  EXPECT_EQ(driver.viewer().contentControls(), nullptr);
  books.fixture.config->contentControls = true;
  const auto controls = driver.viewer().contentControls();
  ASSERT_TRUE(controls);
  EXPECT_FALSE(controls->areContentControlsEnabled()) << "a side-loaded book carries no publisher defaults";
  EXPECT_FALSE(controls->isViewPaginated());
  EXPECT_TRUE(driver.viewer().continuousScroll());

  const JQBookLocation target(opened->id(), 2, "ch3", 1500);
  driver.navigate(target);
  controls->setAll(6, 2.0, 5.0, 1, true);
  driver.settle();
  EXPECT_FALSE(driver.viewer().continuousScroll()) << "paginated through the controls";
  EXPECT_TRUE(driver.shows(target));
  controls->setFont(5);
  controls->setPageMargin(1.0);
  driver.settle();
  EXPECT_TRUE(driver.shows(target));
  controls->resetAllToDefault();
  driver.settle();
  EXPECT_TRUE(driver.viewer().continuousScroll());
  EXPECT_TRUE(driver.shows(target));
  driver.viewer().setContinuousScroll(false);
  EXPECT_TRUE(controls->isViewPaginated()) << "the controls follow the viewer's own mode switch";
}

TEST_F(ViewerDisplay, TheLoadingPlaceholderAsksTheDelegateEachTimeItIsDrawn)
{
  ViewerDriver driver(book(ViewerEpub::withChapters(1, 2)));
  driver.delegate().placeholderColor = {0x2F / 255.0, 0x2F / 255.0, 0x38 / 255.0, 1};
  auto frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(near(frame.pixel(10, 10), 0x2F, 0x2F, 0x38)) << "before the first page the placeholder shows";
  driver.delegate().placeholderColor = {0xE7 / 255.0, 0xDC / 255.0, 0xD1 / 255.0, 1};
  driver.viewer().refreshPlaceholder();
  frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(near(frame.pixel(10, 10), 0xE7, 0xDC, 0xD1));
  driver.show();
  frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(near(frame.pixel(10, 10), 0xFF, 0xFF, 0xFF)) << "the page replaces it";
}

TEST_F(ViewerDisplay, NoPageEndsWithAHeadingWhoseTextStartsOnTheNext)
{
  ViewerEpub epub;
  std::string body;
  for (int i = 1; i <= 40; ++i)
    body += "<h2>Section " + std::to_string(i) + "</h2>" + ViewerEpub::paragraphs(1 + i % 3, "section");
  epub.chapters = {{"ch1", body}};
  const auto opened = book(epub);
  const auto text = std::dynamic_pointer_cast<JQBook>(opened)->textNow();
  const auto& chapter = *text->chapters[0];
  ViewerDriver driver(opened, 640, 480);
  driver.show();
  driver.setContinuous(false);
  for (int size = 1; size <= 11; size += 2) {
    driver.setTextSize(size);
    driver.navigate(JQBookLocation(opened->id(), 0, "ch1", 0));
    int pages = 0;
    for (;;) {
      const auto [first, end] = ViewerTestHooks::visibleRange(driver.viewer());
      if (end <= chapter.length()) {
        const auto last = std::find_if(chapter.blocks.begin(), chapter.blocks.end(), [&](const auto& block) {
          return end - 1 >= block.start && end - 1 <= block.start + block.length;
        });
        ASSERT_NE(last, chapter.blocks.end());
        EXPECT_NE(last->kind, ChapterText::BlockKind::heading)
            << "page " << pages << " at size " << size << " ends with a heading";
      }
      ++pages;
      if (!driver.viewer().hasNextPage())
        break;
      driver.nextPage();
    }
  }
}

// A chapter ending in a line break: at some length the empty line after it is the first
// of a new page, which must not be shown as a page of its own.
TEST_F(ViewerDisplay, ALineBreakAtTheEndOfAChapterMakesNoBlankPage)
{
  ViewerEpub epub;
  for (int lines = 10; lines <= 40; ++lines) {
    std::string body = "<p>";
    for (int i = 1; i <= lines; ++i)
      body += "Line " + std::to_string(i) + " of " + std::to_string(lines) + "<br/>";
    epub.chapters.push_back({"ch" + std::to_string(lines), body + "</p>"});
  }
  const auto opened = book(epub);
  const auto text = std::dynamic_pointer_cast<JQBook>(opened)->textNow();
  ViewerDriver driver(opened, 640, 480);
  driver.show();
  driver.setContinuous(false);
  for (std::int32_t spine = 0; spine < text->spineCount(); ++spine) {
    const auto& chapter = *text->chapters[static_cast<std::size_t>(spine)];
    driver.navigate(*text->location(spine, chapter.length()));
    ASSERT_EQ(driver.page(), driver.pageCount() - 1);
    const auto [first, end] = ViewerTestHooks::visibleRange(driver.viewer());
    EXPECT_LT(first, chapter.length() - 1) << "the last page of " << chapter.idref << " shows no text";
  }
}

TEST_F(ViewerDisplay, OneColumnModeKeepsASinglePageOnAWideView)
{
  books.fixture.config->contentControls = true;
  ViewerDriver driver(book(ViewerEpub::withChapters(2, 20)), 1300, 700);
  driver.show();
  driver.setContinuous(false);
  driver.viewer().setPreferFacingPages(true);
  driver.settle();
  driver.nextPage();
  EXPECT_EQ(driver.page(), 2) << "facing pages turn by spreads";
  driver.viewer().contentControls()->setPaginationColumnsMode(1);
  driver.settle();
  const int page = driver.page(); // a single page is wider: the text reflows
  driver.nextPage();
  EXPECT_EQ(driver.page(), page + 1) << "one page at a time";
}

TEST_F(ViewerDisplay, ScrollingPastTheStartPullsTheContentALittleAndSpringsBack)
{
  ViewerDriver driver(book(ViewerEpub::withChapters(2, 20)), 800, 600);
  driver.delegate().appearanceColors = {{JQAppearance::surroundColorKey, "#00FF00"}};
  driver.show();
  driver.viewer().setOverscrollPercentage(0.4);
  ViewerTestHooks::scrollBy(driver.viewer(), -100);
  auto frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(near(frame.pixel(400, 50), 0, 0xFF, 0)) << "the area above the book shows";
  ViewerTestHooks::scrollBy(driver.viewer(), -5000);
  frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(near(frame.pixel(400, 235), 0, 0xFF, 0));
  EXPECT_FALSE(near(frame.pixel(400, 245), 0, 0xFF, 0)) << "at most 40 % of the view";
  VirtualScheduler::current().advance(0.3);
  driver.settle();
  frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(near(frame.pixel(400, 5), 0xFF, 0xFF, 0xFF)) << "back at the start";
}

TEST_F(ViewerDisplay, FastWheelScrollingIsReportedAndItsEnd)
{
  ViewerDriver driver(book(ViewerEpub::withChapters(3, 20)));
  driver.show();
  driver.delegate().clear();
  for (int i = 0; i < 5; ++i) {
    ViewerTestHooks::wheel(driver.viewer(), 0, -120 * 4);
    VirtualScheduler::current().advance(0.01);
  }
  EXPECT_FALSE(driver.delegate().only("didFastScroll").empty());
  EXPECT_TRUE(driver.delegate().only("didStopFastScrolling").empty());
  VirtualScheduler::current().advance(0.3);
  driver.settle();
  EXPECT_EQ(driver.delegate().only("didStopFastScrolling").size(), 1u);
}

} // namespace

namespace {

bool dark(const CGColor& color)
{
  return color.red + color.green + color.blue < 1.3;
}

// The stretches of x that hold letters in rows [top, bottom) of the drawn view; gaps
// narrower than `merge` (between words) join, specks are left out.
std::vector<std::pair<int, int>> inkStretches(const FrameCapture& frame, int top, int bottom, int merge = 24)
{
  std::vector<std::pair<int, int>> stretches;
  int start = -1, last = -1;
  for (int x = 0; x < frame.width(); ++x) {
    bool ink = false;
    for (int y = top; y < bottom && !ink; y += 2)
      ink = dark(frame.pixel(x, y));
    if (!ink)
      continue;
    if (start >= 0 && x - last > merge) {
      stretches.emplace_back(start, last);
      start = -1;
    }
    if (start < 0)
      start = x;
    last = x;
  }
  if (start >= 0)
    stretches.emplace_back(start, last);
  std::erase_if(stretches, [](const auto& s) { return s.second - s.first < 60; });
  return stretches;
}

// The tops of the lines of letters in columns [left, right).
std::vector<int> lineTopsOf(const FrameCapture& frame, int left, int right)
{
  std::vector<int> tops;
  bool inLine = false;
  for (int y = 0; y < frame.height(); ++y) {
    bool ink = false;
    for (int x = left; x < right && !ink; x += 2)
      ink = dark(frame.pixel(x, y));
    if (ink && !inLine)
      tops.push_back(y);
    inLine = ink;
  }
  return tops;
}

// The usual distance between two lines' tops.
int linePitch(const FrameCapture& frame, int left, int right)
{
  const auto tops = lineTopsOf(frame, left, right);
  std::vector<int> steps;
  for (std::size_t i = 1; i < tops.size(); ++i)
    steps.push_back(tops[i] - tops[i - 1]);
  if (steps.size() < 3)
    return 0;
  std::ranges::sort(steps);
  return steps[steps.size() / 2];
}

} // namespace

// Each call the reader's display settings make, seen on the drawn page: Double Page's
// two pages, margins that narrow the column, line heights that space the lines, the
// vertical margins, a page that no longer scrolls into the room below it.
TEST_F(ViewerDisplay, EveryContentControlShowsOnTheDrawnPage)
{
  books.fixture.config->contentControls = true;
  const auto opened = book(ViewerEpub::withChapters(3, 30));
  ViewerDriver driver(opened, 1280, 720);
  driver.show();
  driver.navigate(JQBookLocation(opened->id(), 1, "ch2", 400));
  const auto controls = driver.viewer().contentControls();
  ASSERT_TRUE(controls);
  const auto frame = [&] { return ViewerTestHooks::capture(driver.viewer()); };
  const auto stretches = [&] { return inkStretches(frame(), 100, 620); };

  ASSERT_EQ(stretches().size(), 1u) << "scrolled: one column";
  EXPECT_TRUE(driver.viewer().continuousScroll());

  // Double Page, as the reader's switch applies it.
  controls->setVerticalPageMargins(0, 0);
  controls->setDisablePaginatedScroll(true);
  controls->setPaginationColumnsMode(2);
  controls->setPaginatedView(true);
  driver.settle();
  EXPECT_FALSE(driver.viewer().continuousScroll());
  const auto two = stretches();
  ASSERT_EQ(two.size(), 2u) << "two pages side by side";
  EXPECT_LT(two[0].second, 640);
  EXPECT_GT(two[1].first, 640);
  const int page = driver.page();
  driver.nextPage();
  EXPECT_EQ(driver.page(), page + 2) << "pages turn two at a time";
  driver.previousPage();

  // Vertical margins of 0 bring the text up.
  const auto topOf = [&] { return lineTopsOf(frame(), two[0].first, two[0].second).front(); };
  const int flush = topOf();
  controls->setVerticalPageMargins(30, 30);
  driver.settle();
  EXPECT_GT(topOf(), flush + 20) << "a top margin of 30 moves the first line down";
  controls->setVerticalPageMargins(0, 0);
  driver.settle();

  // Margins narrow each column, at the smallest to the largest.
  std::vector<int> widths;
  for (const double margin : {1.0, 2.5, 5.0}) {
    controls->setPageMargin(margin);
    driver.settle();
    const auto shown = stretches();
    ASSERT_EQ(shown.size(), 2u) << "margin " << margin;
    widths.push_back(shown[0].second - shown[0].first);
  }
  EXPECT_GT(widths[0], widths[1] + 30);
  EXPECT_GT(widths[1], widths[2] + 60);

  // Line heights space the lines.
  std::vector<int> pitches;
  for (const double height : {1.0, 1.5, 2.0}) {
    controls->setLineHeight(height);
    driver.settle();
    const auto shown = stretches();
    pitches.push_back(linePitch(frame(), shown[0].first, shown[0].second));
  }
  EXPECT_GT(pitches[1], pitches[0] + 3);
  EXPECT_GT(pitches[2], pitches[1] + 3);

  // The room below a page does not scroll it while paginated scrolling is off.
  const auto before = frame();
  driver.viewer().contentPointOfInterestSet()->setScrollHeight(2000);
  driver.viewer().contentPointOfInterestSet()->setScrollPos(120);
  driver.settle();
  EXPECT_EQ(topOf(), lineTopsOf(before, two[0].first, two[0].second).front()) << "the page stays where it is";

  // One column mode: a single page, whose column a wider margin narrows too, however
  // wide the view.
  controls->setPaginationColumnsMode(1);
  std::vector<int> single;
  for (const double margin : {1.0, 5.0}) {
    controls->setPageMargin(margin);
    driver.settle();
    const auto shown = stretches();
    ASSERT_EQ(shown.size(), 1u) << "margin " << margin;
    single.push_back(shown[0].second - shown[0].first);
  }
  EXPECT_GT(single[0], single[1] + 100);
  controls->setPaginatedView(false);
  driver.settle();
  EXPECT_TRUE(driver.viewer().continuousScroll());
  EXPECT_EQ(stretches().size(), 1u);
}
