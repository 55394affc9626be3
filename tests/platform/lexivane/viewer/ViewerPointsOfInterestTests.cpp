#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlightEventsDelegate.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/viewer/JQCallbackForContentPointsOfInterest.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"
#include "platform/lexivane/viewer/PointsOfInterest.h"
#include "platform/reactive/Disposable.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Collector : public JQHighlightEventsDelegate {
public:
  void notifyChanged(const std::shared_ptr<JQHighlightCollection>& collection) override { latest = collection; }
  std::shared_ptr<JQHighlightCollection> latest;
};

// What a margin hears, in order.
struct MarginRecorder {
  std::vector<std::string> events;
  std::vector<JQContentPoiNote> notes;
  std::vector<JQContentPoiAskwyn> askwyn;
  std::vector<JQContentPoiPageBoundary> pages;
  std::shared_ptr<JQHighlightCollection> noteCollection;
  std::shared_ptr<const JQAskwynEnrichmentCollection> askwynCollection;
  std::vector<double> heights;
  std::vector<double> scrolls;
  // How the margin answers a report (it asks the page for the room it needs).
  std::function<void()> answer;

  std::shared_ptr<JQCallbackForContentPointsOfInterest> callback()
  {
    return std::make_shared<JQCallbackForContentPointsOfInterest>(
        [this](const auto& n, const auto& collection, const auto& a, const auto& askwynSets, const auto& p) {
          events.push_back("reloaded");
          notes = n;
          noteCollection = collection;
          askwyn = a;
          askwynCollection = askwynSets;
          pages = p;
          if (answer)
            answer();
        },
        [this](double y) {
          events.push_back("scrolled");
          scrolls.push_back(y);
        },
        [this](double h) {
          events.push_back("heightChanged");
          heights.push_back(h);
          if (answer)
            answer();
        });
  }
  void clear()
  {
    events.clear();
    heights.clear();
    scrolls.clear();
  }
};

class ViewerPointsOfInterest : public testing::Test {
protected:
  void SetUp() override
  {
    ViewerEpub epub;
    epub.chapters = {
        {"ch1", "<h1>Shores</h1>" + ViewerEpub::paragraphs(4, "shore")},
        {"ch2", "<h1>Pools</h1>" + ViewerEpub::paragraphs(4, "pool")},
        {"ch3", "<h1>Reefs</h1>" + ViewerEpub::paragraphs(30, "reef")},
    };
    const auto file = books.fixture.root() / "margin.epub";
    epub.write(file);
    book = books.sideLoad(file, "margin.epub");
    collector = std::make_shared<Collector>();
    connection = book->observeHighlights({}, collector);
  }
  void TearDown() override { connection->closeConnection(); }

  void open(bool continuous, double width = 800, double height = 1000)
  {
    driver = std::make_unique<ViewerDriver>(book, width, height);
    driver->show();
    driver->setContinuous(continuous);
    set = driver->viewer().contentPointOfInterestSet();
    ASSERT_TRUE(set);
  }

  JQBookLocation at(std::int32_t spine, std::int64_t offset) const
  {
    return JQBookLocation(book->id(), spine, "ch" + std::to_string(spine + 1), offset);
  }
  JQBookTextRange range(std::int32_t spine, std::int64_t start, std::int64_t end) const
  {
    return JQBookTextRange(at(spine, start), at(spine, end), 0);
  }

  // A highlight of the account's first own highlighter, with a note when one is given.
  JQHighlightToken highlight(std::int32_t spine, std::int64_t start, std::int64_t end, const std::string& note = "")
  {
    std::shared_ptr<JQHighlighter> own;
    auto subscription = LexivaneUserService().observeHighlighters().subscribe(
        [&](const std::vector<std::shared_ptr<JQHighlighter>>& list) {
          for (const auto& each : list)
            if (!own && each && !each->isSubscribed())
              own = each;
        });
    subscription.dispose();
    EXPECT_TRUE(own);
    const auto id = std::dynamic_pointer_cast<JQBook>(book)->addHighlight(range(spine, start, end), "words", own);
    EXPECT_TRUE(id);
    settle();
    const JQHighlightToken token(id.value_or(0));
    if (!note.empty()) {
      collector->latest->setNoteText(token, note);
      settle();
    }
    return token;
  }

  void settle() { VirtualScheduler::current().runUntilIdle(); }

  // The view y of the first line of a range, as the viewer draws it.
  double drawnTop(const JQBookTextRange& text) const
  {
    const auto rects = driver->viewer().rectsForRange(text);
    EXPECT_FALSE(rects.empty());
    return rects.empty() ? -1 : rects.front().origin.y;
  }

  ViewerBookFixture books;
  std::shared_ptr<Book> book;
  std::shared_ptr<Collector> collector;
  std::shared_ptr<JQObserverConnection> connection;
  std::unique_ptr<ViewerDriver> driver;
  std::shared_ptr<JQContentPointOfInterestSet> set;
};

TEST_F(ViewerPointsOfInterest, NotesOfTwoChaptersSitWhereTheirTextIsDrawnAndANewNoteIsReloaded)
{
  open(true);
  const auto first = highlight(0, 30, 60, "Crabs hide here.");
  const auto plain = highlight(0, 100, 120); // no note: not a point of interest
  const auto second = highlight(1, 20, 50, "The pool.");

  MarginRecorder margin;
  const auto observation = set->observeChanges(margin.callback());
  EXPECT_TRUE(margin.events.empty()) << "the current state comes on a later turn";
  settle();
  ASSERT_EQ(margin.events, (std::vector<std::string>{"heightChanged", "reloaded", "scrolled"}));
  ASSERT_EQ(margin.notes.size(), 2u);
  EXPECT_EQ(margin.notes[0].highlight(), first);
  EXPECT_EQ(margin.notes[1].highlight(), second);
  EXPECT_LT(margin.notes[0].yLocation(), margin.notes[1].yLocation());
  EXPECT_TRUE(margin.pages.empty()) << "no pages in one scroll";
  ASSERT_TRUE(margin.noteCollection);
  EXPECT_EQ(margin.noteCollection->tokens().size(), 3u) << "every highlight, not only those with notes";
  EXPECT_EQ(margin.notes[0].lightColor(), collector->latest->getHexColor(first));
  EXPECT_EQ(margin.notes[0].darkColor(), collector->latest->getDarkHexColor(first));
  EXPECT_FALSE(margin.notes[0].isSubscribed());
  ASSERT_EQ(margin.scrolls.size(), 1u);
  // Content y less the scroll position is where the page draws the note's first line.
  EXPECT_NEAR(margin.notes[0].yLocation() - margin.scrolls[0], drawnTop(range(0, 30, 60)), 1.0);
  EXPECT_NEAR(margin.notes[1].yLocation() - margin.scrolls[0], drawnTop(range(1, 20, 50)), 1.0);
  ASSERT_EQ(margin.heights.size(), 1u);
  EXPECT_GT(margin.heights[0], margin.notes[1].yLocation());
  // Asked for, a highlight without a note (one whose note is being written) is placed
  // where the page draws it now.
  const auto point = set->notePoint(plain);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->highlight(), plain);
  EXPECT_NEAR(point->yLocation() - margin.scrolls[0], drawnTop(range(0, 100, 120)), 1.0);
  EXPECT_FALSE(set->notePoint(JQHighlightToken(987'654))) << "not in the loaded content";

  margin.clear();
  const auto third = highlight(1, 200, 230, "Anemones.");
  ASSERT_FALSE(margin.events.empty());
  for (const auto& event : margin.events)
    EXPECT_EQ(event, "reloaded") << "nothing moved, the notes changed";
  ASSERT_EQ(margin.notes.size(), 3u);
  EXPECT_EQ(margin.notes[2].highlight(), third);
  EXPECT_EQ(margin.noteCollection->getNoteText(third), "Anemones.");

  // A note removed goes.
  collector->latest->setNoteText(first, "");
  settle();
  ASSERT_EQ(margin.notes.size(), 2u);
  EXPECT_EQ(margin.notes[0].highlight(), second);
}

TEST_F(ViewerPointsOfInterest, ScrollingReportsThePositionAndSetScrollPosMovesThePage)
{
  open(true, 800, 600);
  highlight(0, 30, 60, "Crabs.");
  MarginRecorder margin;
  const auto observation = set->observeChanges(margin.callback());
  settle();
  const double start = margin.scrolls.back();
  const double noteY = margin.notes.at(0).yLocation();
  const double drawn = drawnTop(range(0, 30, 60));

  margin.clear();
  driver->scrollBy(40);
  ASSERT_FALSE(margin.events.empty());
  EXPECT_EQ(margin.events.back(), "scrolled");
  EXPECT_NEAR(margin.scrolls[0], start + 40, 0.5);
  EXPECT_NEAR(drawnTop(range(0, 30, 60)), drawn - 40, 1.0);

  // The margin scrolls the page to a content y.
  margin.clear();
  set->setScrollPos(start + 100);
  settle();
  ASSERT_FALSE(margin.scrolls.empty());
  EXPECT_NEAR(margin.scrolls.back(), start + 100, 0.5);
  EXPECT_NEAR(drawnTop(range(0, 30, 60)), noteY - (start + 100), 1.0);
  set->setScrollPos(start);
  settle();
  EXPECT_NEAR(margin.scrolls.back(), start, 0.5);
  EXPECT_NEAR(drawnTop(range(0, 30, 60)), drawn, 1.0);
}

TEST_F(ViewerPointsOfInterest, ScrollingAnotherChapterIntoViewReloadsWithItsNotes)
{
  open(true, 800, 600);
  highlight(0, 30, 60, "First chapter.");
  const auto later = highlight(2, 20, 40, "Third chapter.");
  MarginRecorder margin;
  const auto observation = set->observeChanges(margin.callback());
  settle();
  ASSERT_EQ(margin.notes.size(), 1u) << "the third chapter is not in view yet";
  const double height = margin.heights.back();

  // Down until the third chapter's first lines show.
  for (int step = 0; step < 100 && driver->viewer().rectsForRange(range(2, 20, 40)).empty(); ++step)
    driver->scrollBy(50);
  ASSERT_FALSE(driver->viewer().rectsForRange(range(2, 20, 40)).empty());
  const auto note = std::find_if(margin.notes.begin(), margin.notes.end(),
                                 [&](const auto& each) { return each.highlight() == later; });
  ASSERT_NE(note, margin.notes.end());
  EXPECT_NEAR(note->yLocation() - margin.scrolls.back(), drawnTop(range(2, 20, 40)), 1.0);
  EXPECT_NE(margin.heights.back(), height) << "the loaded content grew or moved on";
  EXPECT_GE(margin.scrolls.back(), 0);
  EXPECT_LE(margin.scrolls.back(), margin.heights.back() - 600 + 0.5);
}

TEST_F(ViewerPointsOfInterest, ScrollHeightAddsPaddingBelowTheContentAndTheNaturalHeightNeverGrows)
{
  open(true, 800, 600);
  driver->navigate(at(2, 0));
  driver->scrollBy(100000); // the end of the book
  MarginRecorder margin;
  // A margin that always wants 150 points more than the content, after every report:
  // were the padding counted in the height it hears, every answer would grow it again.
  margin.answer = [&] {
    if (!margin.heights.empty())
      set->setScrollHeight(margin.heights.back() + 150);
  };
  const auto observation = set->observeChanges(margin.callback());
  settle();
  ASSERT_EQ(margin.heights.size(), 1u);
  const double natural = margin.heights[0];
  const double bottom = margin.scrolls.back();
  EXPECT_NEAR(bottom, natural - 600, 1.0) << "at the end, the view's bottom is the content's";
  for (int round = 0; round < 5; ++round) {
    set->setScrollHeight(natural + 150);
    driver->resize(810, 600);
    driver->resize(800, 600);
    settle();
    ASSERT_FALSE(margin.heights.empty());
    EXPECT_DOUBLE_EQ(margin.heights.back(), natural);
  }
  for (const auto h : margin.heights)
    EXPECT_LT(h, natural + 100);
  // The page now scrolls as far as the margin: 150 points past its end.
  set->setScrollPos(1e9);
  settle();
  EXPECT_NEAR(margin.scrolls.back(), natural + 150 - 600, 1.0);

  // Less room pulls the page back.
  margin.answer = nullptr;
  set->setScrollHeight(natural);
  settle();
  EXPECT_NEAR(margin.scrolls.back(), natural - 600, 1.0);
}

TEST_F(ViewerPointsOfInterest, PagesOnToTheBooksEndStayWithinWhatTheMarginCanScroll)
{
  // A margin's column is the content's height and the room it asked for below it, and
  // scrolls no further than that less the view: its note stands beside the line the page
  // draws only while the page's scroll stays within that.
  highlight(2, 4900, 4930, "Near the end.");
  const auto passage = range(2, 4900, 4930);
  // Views of several heights, so that a page on meets the book's end at different
  // places of a line; without and with room asked for below the content.
  for (const double room : {0.0, 150.0})
    for (const double height : {600.0, 613.0, 641.0, 677.0}) {
      SCOPED_TRACE("a view " + std::to_string(height) + " high, " + std::to_string(room) + " points of room");
      open(true, 800, height);
      MarginRecorder margin;
      margin.answer = [&] {
        if (!margin.heights.empty())
          set->setScrollHeight(margin.heights.back() + room);
      };
      const auto observation = set->observeChanges(margin.callback());
      driver->navigate(at(2, 0));
      bool noteSeen = false;
      for (int turn = 0; turn < 40 && driver->viewer().hasNextPage(); ++turn) {
        driver->nextPage();
        ASSERT_FALSE(margin.heights.empty());
        ASSERT_FALSE(margin.scrolls.empty());
        const double reach = margin.heights.back() + room - height;
        EXPECT_LE(margin.scrolls.back(), reach + 0.5) << "page " << turn + 1 << " stands past the margin's reach";
        if (driver->viewer().rectsForRange(passage).empty())
          continue;
        ASSERT_EQ(margin.notes.size(), 1u);
        noteSeen = true;
        const double marginScroll = std::min(margin.scrolls.back(), reach);
        EXPECT_NEAR(margin.notes[0].yLocation() - marginScroll, drawnTop(passage), 1.0) << "page " << turn + 1;
      }
      EXPECT_FALSE(driver->viewer().hasNextPage()) << "the pages reach the book's end";
      EXPECT_TRUE(noteSeen);
    }
}

TEST_F(ViewerPointsOfInterest, PaginatedModeReportsThePageWithItsBoundaryAndItsNotes)
{
  open(false, 800, 600);
  highlight(2, 10, 40, "First page.");
  const auto later = at(2, 3000);
  highlight(2, 3000, 3020, "Later page.");
  MarginRecorder margin;
  const auto observation = set->observeChanges(margin.callback());
  driver->navigate(at(2, 0));
  ASSERT_GT(driver->pageCount(), 2);
  ASSERT_EQ(margin.pages.size(), 1u);
  EXPECT_EQ(margin.pages[0].pageIndex, 0);
  EXPECT_EQ(margin.pages[0].yLocation, 0);
  EXPECT_EQ(margin.pages[0].height, 600);
  EXPECT_TRUE(margin.pages[0].bottomPage);
  EXPECT_EQ(margin.heights.back(), 600);
  ASSERT_EQ(margin.notes.size(), 1u) << "only the notes of the page shown";
  EXPECT_NEAR(margin.notes[0].yLocation(), drawnTop(range(2, 10, 40)), 1.0);
  EXPECT_EQ(margin.notes[0].startingPage(), 0);

  margin.clear();
  driver->navigate(later);
  const int page = driver->page();
  ASSERT_GT(page, 0);
  ASSERT_FALSE(margin.events.empty());
  ASSERT_EQ(margin.pages.size(), 1u);
  EXPECT_EQ(margin.pages[0].pageIndex, page);
  ASSERT_EQ(margin.notes.size(), 1u);
  EXPECT_EQ(margin.notes[0].startingPage(), page);
  EXPECT_NEAR(margin.notes[0].yLocation(), drawnTop(range(2, 3000, 3020)), 1.0);

  // Room below the page lets it scroll with a margin that grew.
  set->setScrollHeight(800);
  set->setScrollPos(150);
  settle();
  EXPECT_EQ(margin.scrolls.back(), 150);
  EXPECT_TRUE(margin.heights.empty()) << "the room is not part of the page's height";
  EXPECT_NEAR(drawnTop(range(2, 3000, 3020)), margin.notes[0].yLocation() - 150, 1.0);
  set->setScrollPos(1000);
  settle();
  EXPECT_EQ(margin.scrolls.back(), 200) << "no further than the room given";

  // A page turn shows the next page from its top and asks for room again.
  margin.clear();
  driver->nextPage();
  ASSERT_EQ(margin.pages.size(), 1u);
  EXPECT_EQ(margin.pages[0].pageIndex, page + 1);
  EXPECT_EQ(margin.scrolls.back(), 0);
}

TEST_F(ViewerPointsOfInterest, FacingPagesAreTwoBottomPages)
{
  open(false, 1200, 700);
  driver->viewer().setPreferFacingPages(true);
  driver->navigate(at(2, 0));
  MarginRecorder margin;
  const auto observation = set->observeChanges(margin.callback());
  settle();
  ASSERT_EQ(margin.pages.size(), 2u);
  EXPECT_EQ(margin.pages[0].pageIndex, 0);
  EXPECT_EQ(margin.pages[1].pageIndex, 1);
  for (const auto& page : margin.pages) {
    EXPECT_TRUE(page.bottomPage);
    EXPECT_EQ(page.yLocation, 0);
    EXPECT_EQ(page.height, 700);
  }
}

TEST_F(ViewerPointsOfInterest, QuestionSetsInTheLoadedContentAreReportedWithTheirStates)
{
  open(false, 800, 600);
  driver->navigate(at(0, 0));
  MarginRecorder margin;
  const auto observation = set->observeChanges(margin.callback());
  settle();
  EXPECT_TRUE(margin.askwyn.empty());

  const auto sets = std::make_shared<JQAskwynEnrichmentCollection>(std::vector<JQAskwynEnrichmentCollection::Set>{
      {"far", "assessments", "summative", 3, at(2, 2000).getCFI()},
      {"here", "assessments", "formative", 5, at(0, 300).getCFI()},
      {"broken", "assessments", "summative", 2, "not a location"},
      {"first", "assessments", "summative", 4, at(0, 10).getCFI()},
  });
  margin.clear();
  set->setAskwynEnrichmentCollection(sets);
  ASSERT_EQ(margin.events, std::vector<std::string>{"reloaded"});
  EXPECT_EQ(margin.askwynCollection, sets);
  ASSERT_EQ(margin.askwyn.size(), 2u) << "only sets on the page shown";
  EXPECT_EQ(margin.askwyn[0].enrichment().id, 4);
  EXPECT_EQ(margin.askwyn[1].enrichment().id, 2);
  EXPECT_EQ(margin.askwyn[1].type(), 1);
  EXPECT_EQ(margin.askwyn[1].contentsCount(), 5);
  EXPECT_EQ(margin.askwyn[0].type(), 0);
  EXPECT_EQ(margin.askwyn[1].status(), 0) << "incomplete without states";
  const auto rects = driver->viewer().rectsForRange(range(0, 300, 301));
  ASSERT_FALSE(rects.empty());
  EXPECT_NEAR(margin.askwyn[1].yLocationBottom(), rects.front().maxY(), 1.0);

  set->setAskwynEnrichmentStatusCollection(
      std::make_shared<JQAskwynEnrichmentStatusCollection>(std::map<std::int32_t, std::int32_t>{{2, 3}, {4, 1}}));
  ASSERT_EQ(margin.askwyn.size(), 2u);
  EXPECT_EQ(margin.askwyn[0].status(), 1);
  EXPECT_EQ(margin.askwyn[1].status(), 3);

  driver->navigate(at(2, 2000));
  ASSERT_EQ(margin.askwyn.size(), 1u);
  EXPECT_EQ(margin.askwyn[0].enrichment().id, 1);

  margin.clear();
  set->setAskwynEnrichmentCollection(nullptr);
  ASSERT_EQ(margin.events, std::vector<std::string>{"reloaded"});
  EXPECT_TRUE(margin.askwyn.empty());
  EXPECT_FALSE(margin.askwynCollection);
}

TEST_F(ViewerPointsOfInterest, AClosedOrReleasedConnectionHearsNothingMore)
{
  open(true, 800, 600);
  MarginRecorder kept;
  MarginRecorder closed;
  MarginRecorder released;
  const auto keptConnection = set->observeChanges(kept.callback());
  const auto closedConnection = set->observeChanges(closed.callback());
  auto releasedConnection = set->observeChanges(released.callback());
  settle();
  EXPECT_FALSE(kept.events.empty());
  EXPECT_FALSE(closed.events.empty());
  EXPECT_FALSE(released.events.empty());
  kept.clear();
  closed.clear();
  released.clear();

  closedConnection->closeConnection();
  closedConnection->closeConnection();
  releasedConnection.reset();
  highlight(0, 30, 60, "A note.");
  driver->scrollBy(30);
  ASSERT_FALSE(kept.events.empty());
  EXPECT_EQ(kept.events.front(), "reloaded");
  EXPECT_EQ(kept.events.back(), "scrolled");
  EXPECT_TRUE(closed.events.empty());
  EXPECT_TRUE(released.events.empty());

  // Closed before its first turn: never called.
  MarginRecorder early;
  set->observeChanges(early.callback())->closeConnection();
  settle();
  EXPECT_TRUE(early.events.empty());
}

TEST_F(ViewerPointsOfInterest, InlineIconsAreDrawnBesideTheirLinesAndReportTheirClicks)
{
  open(false, 800, 600);
  driver->navigate(at(0, 0));
  const auto note = highlight(0, 30, 60, "Crabs.");
  set->setAskwynEnrichmentCollection(std::make_shared<JQAskwynEnrichmentCollection>(
      std::vector<JQAskwynEnrichmentCollection::Set>{{"here", "assessments", "formative", 5, at(0, 400).getCFI()}}));
  settle();
  const auto icons = std::dynamic_pointer_cast<ContentPointOfInterestSet>(set)->icons();
  ASSERT_EQ(icons.size(), 2u);
  const auto& noteIcon = icons[0].kind == ContentPointOfInterestSet::Icon::Kind::note ? icons[0] : icons[1];
  const auto& questionIcon = icons[0].kind == ContentPointOfInterestSet::Icon::Kind::note ? icons[1] : icons[0];
  EXPECT_EQ(noteIcon.id, note.id());
  EXPECT_EQ(questionIcon.id, 1);
  // Beside the note's first line, right of the text.
  const auto line = driver->viewer().rectsForRange(range(0, 30, 31));
  ASSERT_FALSE(line.empty());
  EXPECT_LT(std::abs(noteIcon.rect.midY() - line.front().midY()), 4.0);
  EXPECT_GT(noteIcon.rect.minX(), line.front().maxX());

  const auto pixelHex = [&](const FrameCapture& frame, double x, double y) {
    const auto pixel = frame.pixel(static_cast<int>(x), static_cast<int>(y));
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", static_cast<int>(std::lround(pixel.red * 255)),
                  static_cast<int>(std::lround(pixel.green * 255)), static_cast<int>(std::lround(pixel.blue * 255)));
    return std::string(hex);
  };
  const auto upper = [](std::string text) {
    for (auto& c : text)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  const double noteX = noteIcon.rect.midX();
  const double noteY = noteIcon.rect.minY() + 2.5;
  const double questionX = questionIcon.rect.minX() + 3.5;
  const double questionY = questionIcon.rect.midY();

  // Style 0: the margin shows them; the page draws nothing there and a click there is
  // a click on nothing.
  const auto plain = ViewerTestHooks::capture(driver->viewer());
  const auto page = pixelHex(plain, 5, 5);
  EXPECT_EQ(pixelHex(plain, noteX, noteY), page);
  EXPECT_EQ(pixelHex(plain, questionX, questionY), page);
  driver->delegate().clear();
  driver->click({noteX, noteIcon.rect.midY()});
  EXPECT_TRUE(driver->delegate().only("highlightSelected").empty());

  driver->viewer().setContentPointOfInterestRenderingStyle(1);
  settle();
  const auto drawn = ViewerTestHooks::capture(driver->viewer());
  ViewerTestHooks::savePNG(driver->viewer(), std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/page-with-inline-icons.png");
  EXPECT_EQ(pixelHex(drawn, noteX, noteY), upper(collector->latest->getHexColor(note)));
  EXPECT_EQ(pixelHex(drawn, questionX, questionY), "#2F6CC8");

  driver->delegate().clear();
  driver->click({noteIcon.rect.midX(), noteIcon.rect.midY()});
  EXPECT_EQ(driver->delegate().events, std::vector<std::string>{"highlightSelected " + std::to_string(note.id()) + " note"});
  driver->delegate().clear();
  driver->click({questionIcon.rect.midX(), questionIcon.rect.midY()});
  EXPECT_EQ(driver->delegate().events, std::vector<std::string>{"askwynIconClicked 1"});
}

TEST_F(ViewerPointsOfInterest, TheSetOutlivingItsViewerTellsNothing)
{
  open(true, 800, 600);
  MarginRecorder margin;
  const auto observation = set->observeChanges(margin.callback());
  settle();
  margin.clear();
  driver.reset();
  settle();
  set->setScrollHeight(5000);
  set->setScrollPos(100);
  set->setAskwynEnrichmentCollection(nullptr);
  settle();
  EXPECT_TRUE(margin.events.empty());
}

} // namespace
