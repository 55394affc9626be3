// The reader's Search panel in runs of the whole application, on the demo book: the
// intro and the recent searches, the table-of-contents type-ahead, a search and its
// result tabs, nothing found, a search cleared or overtaken, and the recent searches
// kept in the book state.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNoResultsViewController.h"
#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"
#include "core/mac/controllers/Reader/Search/FigureResultsViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookResultsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchViewController.h"
#include "core/mac/controllers/Reader/Search/TypeAheadResultViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookMatchViewController.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/SearchTypeAheadButton.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchCoordinator.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/SearchHitViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace search_panel_run_tests {

namespace {

const std::string tidesId = "978-1";

// Advances the virtual clock in small steps until the condition holds (at most 10 s).
bool waitFor(const std::function<bool()>& condition)
{
  for (int step = 0; step < 200; ++step) {
    if (condition())
      return true;
    ApplicationRun::advance(0.05);
  }
  return condition();
}

struct SearchPanel : SignedIn {
  explicit SearchPanel(const std::string& storedRecents = "")
  {
    if (!storedRecents.empty()) {
      BookState state(tidesId);
      state.setText(storedRecents, state.recentSearchesEntity);
    }
    library::open(library::book(tidesId, "The Book of Tides"));
    ApplicationRun::advance(0);
    const auto reader = library::reader(tidesId);
    panels = reader->readerCoordinator->bookPanelsCoordinator;
    viewer = reader->readerCoordinator->lexivaneBookVC.lock();
    AnnouncementLog::clear();
    panels->setTrailingVC(TrailingPanelType::search, false, false, false);
    ApplicationRun::advance(0);
    search = panels->searchCoordinator;
    panel = search->searchViewController();
    box = panel->searchBoxViewController();
  }

  std::shared_ptr<NSViewController> shown() const { return panel->currentPresentedViewController(); }
  // Types the term into the field, then Return.
  void submit(const std::string& term) const
  {
    const auto window = panel->view()->window();
    window->makeFirstResponder(box->searchField());
    box->searchField()->setStringValue("");
    for (char c : term)
      TestEvents::keyDown(*window, 0, {}, false, std::string(1, c));
    TestEvents::pressKey(*window, NSKeyCode::returnKey);
  }
  bool finished() const { return shown() != search->singleStringVC(); }

  std::shared_ptr<BookPanelsCoordinator> panels;
  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<SearchCoordinator> search;
  std::shared_ptr<SearchViewController> panel;
  std::shared_ptr<SearchBoxViewController> box;
};

std::vector<std::string> titles(const std::vector<TypeAheadResults>& rows)
{
  std::vector<std::string> list;
  for (const auto& row : rows)
    list.push_back(row.topLine.string());
  return list;
}

TEST(SearchPanelRun, OpeningShowsTheIntroThenFocusesTheFieldWithTheRecentSearches)
{
  SearchPanel app("heart\nlung");
  EXPECT_EQ(app.shown(), app.search->searchNullScreenVC());
  EXPECT_EQ(app.box->searchText(), "");
  const auto said = AnnouncementLog::announcements();
  EXPECT_NE(std::find(said.begin(), said.end(), "Opening the Search Panel"), said.end());
  EXPECT_EQ(app.box->recentSearches(), (std::vector<std::string>{"heart", "lung"}));
  EXPECT_TRUE(app.box->recentSearchesView()->isHidden()) << "the panel's reset closes the lists";

  ApplicationRun::advance(1.0);
  const auto window = app.panel->view()->window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->firstResponder() == app.box->searchField() || app.box->searchField()->currentEditor())
      << "the field has the focus";
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(app.box->recentSearchesView()->isHidden());
  EXPECT_EQ(app.box->recentSearchButtons()[0]->title(), "heart");
  EXPECT_TRUE(app.box->recentSearchButtons()[2]->isHidden());
  EXPECT_EQ(app.panel->searchBoxHeightConstraint()->constant(), 46 + 2 * 32 + 40);

  // Closing and reopening keeps them.
  app.panels->setTrailingVC(TrailingPanelType::none, false, false, false);
  app.panels->setTrailingVC(TrailingPanelType::search, false, false, false);
  ApplicationRun::advance(1.0);
  EXPECT_EQ(app.box->recentSearches(), (std::vector<std::string>{"heart", "lung"}));
  EXPECT_EQ(app.shown(), app.search->searchNullScreenVC());
}

TEST(SearchPanelRun, TypingOffersUpToFiveChaptersAtOnceAndTheLatestTextASecondLater)
{
  SearchPanel app;
  ApplicationRun::advance(1.0);
  app.box->requestTypeAhead("Ch");
  ApplicationRun::advance(0);
  const auto first = app.box->typeAheadItems();
  ASSERT_EQ(first.size(), 5u) << "six entries match; five rows";
  EXPECT_EQ(first[0].topLine.string(), "Chapter 1: The Rhythm of the Tide");
  EXPECT_EQ(first[0].bottomLine.string(), "Page 2");
  const auto bold = first[0].topLine.attribute(NSAttributedString::Key::font, 0);
  ASSERT_TRUE(bold.has_value());
  EXPECT_EQ(std::any_cast<std::shared_ptr<NSFont>>(bold)->pointSize(), 13);
  EXPECT_NE(std::any_cast<std::shared_ptr<NSFont>>(bold), std::any_cast<std::shared_ptr<NSFont>>(
                                                              first[0].topLine.attribute(NSAttributedString::Key::font, 3)))
      << "the typed letters are bold, the rest is not";
  EXPECT_FALSE(app.box->typeAheadView()->isHidden());
  EXPECT_EQ(ViewerTestHooks::searchTerm(*app.viewer), "Ch") << "the viewer marks the typed text";

  app.box->requestTypeAhead("Sho");
  ApplicationRun::advance(0.5);
  EXPECT_EQ(titles(app.box->typeAheadItems()), titles(first)) << "within the second nothing changes";
  ApplicationRun::advance(0.6);
  EXPECT_EQ(titles(app.box->typeAheadItems()),
            (std::vector<std::string>{"The Upper Shore", "The Lower Shore", "The Upper Shore", "The Lower Shore",
                                      "Chapter 5: Good Manners on the Shore"}))
      << "a section is searched under its chapter and again by itself";

  // One character collapses the box; choosing a row moves the viewer.
  app.box->requestTypeAhead("S");
  ApplicationRun::advance(0.4);
  EXPECT_EQ(app.panel->searchBoxHeightConstraint()->constant(), SearchBoxViewController::collapsedHeight);
  app.box->showTypeAheadItems(app.box->typeAheadItems());
  const auto target = std::get<TypeAheadResults::Location>(app.box->typeAheadItems()[3].resultType).location;
  app.box->typeAheadViewControllers()[3]->pressed().send();
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(target);
  EXPECT_EQ(app.viewer->currentLocation()->spineIndex(), target->spineIndex());
  EXPECT_TRUE(app.box->typeAheadView()->isHidden());
}

TEST(SearchPanelRun, ReturnSearchesTheBookAndOpensTheTabsWithTheirCounts)
{
  SearchPanel app("lung");
  app.submit("tide");
  EXPECT_EQ(app.shown(), app.search->singleStringVC());
  EXPECT_EQ(app.search->singleStringVC()->theStringTextField()->stringValue(), "Searching for “tide”...");
  EXPECT_EQ(app.box->recentSearches(), (std::vector<std::string>{"tide", "lung"}));
  EXPECT_EQ(BookState(tidesId).getText("RecentSearches", ""), "tide\nlung");
  EXPECT_EQ(ViewerTestHooks::searchTerm(*app.viewer), "tide");

  ASSERT_TRUE(waitFor([&] { return app.finished(); }));
  EXPECT_EQ(app.shown(), app.search->tabbedViewController());
  const auto& content = app.search->contentResultsVC();
  ASSERT_FALSE(content->contentData().empty());
  std::size_t hits = 0;
  for (const auto& chapter : content->contentData())
    hits += chapter->children.size();
  EXPECT_GT(hits, 0u);
  EXPECT_EQ(app.search->tabbedViewController()->selectedTab(), 1);
  EXPECT_EQ(app.search->figureResultsVC()->searchTerm(), "tide");
  EXPECT_EQ(app.search->workbookResultsVC()->searchTerm(), "tide");
}

TEST(SearchPanelRun, NothingFoundAndASearchThatEndsWithoutAnswerShowTheNoResultsScreen)
{
  SearchPanel app;
  for (const std::string term : {"qqxzvw", "   ", "50%@ \"%d\"\nline"}) {
    app.search->performBookSearch(term);
    ASSERT_TRUE(waitFor([&] { return app.finished(); })) << term;
    EXPECT_EQ(app.shown(), app.search->searchNoResultsVC()) << term;
    EXPECT_EQ(app.search->searchNoResultsVC()->headerTextField()->stringValue(), "We couldn’t find a match for “" + term + "”");
  }
  EXPECT_EQ(app.box->searchText(), "50%@ \"%d\"\nline") << "shown as typed";
  EXPECT_EQ(app.box->recentSearches().front(), "50%@ \"%d\" line") << "stored on one line";
}

TEST(SearchPanelRun, AClearedOrOvertakenSearchNeverShowsItsResults)
{
  SearchPanel app;
  app.submit("tide");
  app.box->clickCancelButton();
  ApplicationRun::advance(0);
  EXPECT_EQ(app.shown(), app.search->searchNullScreenVC());
  EXPECT_EQ(app.box->searchText(), "");
  EXPECT_EQ(ViewerTestHooks::searchTerm(*app.viewer), "");
  ApplicationRun::advance(2.0);
  EXPECT_EQ(app.shown(), app.search->searchNullScreenVC()) << "the late results are ignored";

  app.submit("tide");
  app.submit("anemone");
  ASSERT_TRUE(waitFor([&] { return app.finished(); }));
  ApplicationRun::advance(1.0);
  const auto& chapters = app.search->contentResultsVC()->contentData();
  ASSERT_FALSE(chapters.empty());
  for (const auto& chapter : chapters)
    for (const auto& hit : chapter->children)
      EXPECT_EQ(std::dynamic_pointer_cast<SearchHitViewModel>(hit->hit)->searchTerms, "anemone");
}

TEST(SearchPanelRun, RecentSearchesMoveToTheFrontCaseSensitivelyFiveAtMost)
{
  struct Case {
    const char* stored;
    const char* term;
    const char* after;
  };
  const Case cases[] = {
      {"lung\nheart", "heart", "heart\nlung"},
      {"heart\nlung", "Heart", "Heart\nheart\nlung"},
      {"a\nb\nc\nd\ne", "f", "f\na\nb\nc\nd"},
      {"a\nb\nc\nd\ne\nf\ng", "b", "b\na\nc\nd\ne"},
      {"a\n\nb", "c", "c\na\n\nb"},
  };
  for (const auto& c : cases) {
    SearchPanel app(c.stored);
    app.search->performBookSearch(c.term);
    EXPECT_EQ(BookState(tidesId).getText("RecentSearches", ""), c.after) << c.stored << " + " << c.term;
    ASSERT_TRUE(waitFor([&] { return app.finished(); }));
  }
}

} // namespace

namespace {

// The loaded hit rows of the Content outline, by row.
std::vector<std::pair<long, std::shared_ptr<ContentMatchItemCellView>>> hitRows(ContentResultsViewController& tab)
{
  std::vector<std::pair<long, std::shared_ptr<ContentMatchItemCellView>>> rows;
  const auto outline = tab.outlineView();
  for (long row = 0; row < outline->numberOfRows(); ++row)
    if (auto cell = std::dynamic_pointer_cast<ContentMatchItemCellView>(outline->view(0, row, false)))
      rows.emplace_back(row, cell);
  return rows;
}

} // namespace

TEST(SearchPanelRun, AContentHitMovesTheViewerAndTakesTheMarkAlsoAcrossSearches)
{
  SearchPanel app;
  app.submit("tide");
  ASSERT_TRUE(waitFor([&] { return app.finished(); }));
  ApplicationRun::advance(0.1);
  const auto& content = app.search->contentResultsVC();
  const auto outline = content->outlineView();
  for (const auto& chapter : content->contentData())
    if (!chapter->children.empty()) {
      EXPECT_TRUE(outline->isItemExpanded(chapter)) << chapter->title << ": every chapter opens";
    }
  EXPECT_FALSE(content->expandButton()->isEnabled());
  EXPECT_TRUE(content->collapseButton()->isEnabled());

  auto rows = hitRows(*content);
  ASSERT_GE(rows.size(), 2u);
  const auto [firstRow, first] = rows[0];
  std::shared_ptr<ContentMatchItemCellView> second;
  for (const auto& [row, cell] : rows)
    if (cell->searchHit()->location() != first->searchHit()->location()) {
      second = cell;
      break;
    }
  ASSERT_TRUE(second);
  first->titleButton()->performClick({});
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(app.viewer->currentLocation());
  EXPECT_EQ(app.viewer->currentLocation()->spineIndex(), first->searchHit()->location()->spineIndex());
  EXPECT_FALSE(first->currentPageLine()->isHidden());
  second->pressed().send();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(first->currentPageLine()->isHidden()) << "the previous mark goes";
  EXPECT_FALSE(second->currentPageLine()->isHidden());
  const auto chosen = second->searchHit()->location();

  // The same search again: the hit at the chosen place is current, nothing else.
  app.submit("tide");
  ASSERT_TRUE(waitFor([&] { return app.finished(); }));
  ApplicationRun::advance(0.1);
  int marked = 0;
  for (const auto& [row, cell] : hitRows(*content)) {
    const bool current = !cell->currentPageLine()->isHidden();
    EXPECT_EQ(current, cell->searchHit()->location() == chosen) << row;
    marked += current;
  }
  EXPECT_GE(marked, 1);
}

TEST(SearchPanelRun, GoToLibrarySearchesTheLibraryForTheTermThatFoundNothing)
{
  SearchPanel app;
  app.search->performBookSearch("qqxzvw");
  ASSERT_TRUE(waitFor([&] { return app.finished(); }));
  ASSERT_EQ(app.shown(), app.search->searchNoResultsVC());
  app.search->searchNoResultsVC()->homeButton()->performClick({});
  ApplicationRun::advance(1.0);
  const auto manager = WindowController::shared();
  const auto library = manager ? manager->libraryCoordinator : nullptr;
  ASSERT_TRUE(library && library->containerCoordinator && library->containerCoordinator->topViewController);
  EXPECT_EQ(library->containerCoordinator->topViewController->librarySearchCoordinator->currentQuery(), "qqxzvw");
}

TEST(SearchPanelRun, TheTypeAheadListStandsOutOverTheIntroByItsShadowAndRoundedCorners)
{
  SearchPanel app;
  ApplicationRun::advance(1.0);
  app.box->requestTypeAhead("Ch");
  ApplicationRun::advance(1.0); // the box has grown to the list
  const auto list = app.box->typeAheadView();
  ASSERT_FALSE(list->isHidden());
  const auto window = app.panel->view()->window();
  window->layoutIfNeeded();
  const auto frame = FrameCapture::of(*window);
  // The list in the picture, top-left origin.
  const NSRect inWindow = list->convertTo(list->bounds(), nullptr);
  const CGFloat height = window->contentView()->bounds().height();
  const int left = int(inWindow.minX()), right = int(inWindow.maxX()) - 1;
  const int top = int(height - inWindow.maxY()), bottom = int(height - inWindow.minY()) - 1;
  const auto grey = [&](int x, int y) {
    const auto pixel = frame.pixel(x, y);
    return (pixel.red + pixel.green + pixel.blue) / 3;
  };
  const int middle = (top + bottom) / 2;
  const double ground = grey(left + 40, bottom - 8);
  ASSERT_GT(ground, 0.97) << "the list's white foot";
  struct Point {
    const char* what;
    int x, y;
  } shaded[] = {
      {"beside the left edge", left - 2, middle},         {"beside the right edge", right + 2, middle},
      {"below the foot", (left + right) / 2, bottom + 3}, {"the top left corner", left + 2, top + 1},
      {"the top right corner", right - 2, top + 1},        {"the bottom left corner", left + 2, bottom - 1},
      {"the bottom right corner", right - 2, bottom - 1},
  };
  for (const auto& point : shaded)
    EXPECT_LT(grey(point.x, point.y), ground - 0.02) << point.what << " at " << point.x << ", " << point.y;
  EXPECT_GT(grey(left - 14, middle), ground - 0.01) << "the shadow fades out";
}

TEST(SearchPanelRun, TheKeyboardWalksFromTheFieldThroughTheListAndBackToTheField)
{
  SearchPanel app("heart\nlung");
  ApplicationRun::advance(1.5);
  const auto window = app.panel->view()->window();
  ASSERT_TRUE(window);
  const auto focused = [&] { return std::dynamic_pointer_cast<NSView>(window->firstResponder()); };
  const auto rowButton = [&](std::size_t i) -> std::shared_ptr<NSView> {
    const auto row = std::dynamic_pointer_cast<WorkbookMatchViewController>(app.box->typeAheadViewControllers().at(i));
    return row ? row->resultsButton() : nullptr;
  };
  const auto press = [&](std::uint16_t key, NSEventModifierFlags flags = {}) {
    TestEvents::pressKey(*window, key, flags);
    ApplicationRun::advance(0);
  };

  // The recent searches, shown under the field, lie over the intro: Tab and the arrows
  // walk them in their order.
  window->makeFirstResponder(app.box->searchField());
  ApplicationRun::advance(0.4);
  ASSERT_FALSE(app.box->recentSearchesView()->isHidden());
  press(NSKeyCode::tab);
  EXPECT_EQ(focused(), app.box->recentSearchButtons()[0]);
  press(NSKeyCode::downArrow);
  EXPECT_EQ(focused(), app.box->recentSearchButtons()[1]);
  press(NSKeyCode::upArrow);
  EXPECT_EQ(focused(), app.box->recentSearchButtons()[0]);

  // Typed text offers five rows and the show-all button once the box has grown.
  window->makeFirstResponder(app.box->searchField());
  for (char c : std::string("Ch"))
    TestEvents::keyDown(*window, 0, {}, false, std::string(1, c));
  ApplicationRun::advance(0.4);
  ASSERT_EQ(app.box->typeAheadItems().size(), 5u);
  press(NSKeyCode::tab);
  EXPECT_EQ(focused(), rowButton(0)) << "Tab from the field reaches the first row";
  for (std::size_t i = 1; i < 5; ++i) {
    press(NSKeyCode::downArrow);
    EXPECT_EQ(focused(), rowButton(i)) << "Down to row " << i;
  }
  press(NSKeyCode::downArrow);
  EXPECT_EQ(focused(), std::static_pointer_cast<NSView>(app.box->showAllType1ResultsButton()));
  press(NSKeyCode::upArrow);
  EXPECT_EQ(focused(), rowButton(4));
  press(NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(focused(), rowButton(3)) << "Shift-Tab walks back through the rows too";

  // Escape on a row closes the list and gives the field the focus; Return searches.
  press(NSKeyCode::escape);
  EXPECT_TRUE(app.box->typeAheadView()->isHidden());
  EXPECT_TRUE(window->firstResponder() == app.box->searchField() || app.box->searchField()->currentEditor());
  press(NSKeyCode::returnKey);
  EXPECT_TRUE(waitFor([&] { return app.finished(); }));
  EXPECT_EQ(app.shown(), app.search->tabbedViewController());
}

}  // namespace search_panel_run_tests
