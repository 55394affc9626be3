// The in-book search coordinator on a book of the test's making, without a reader around
// it: the table-of-contents type-ahead, and what it does without a viewer, a book state,
// a panels coordinator or a readable table of contents.
#include "core/mac/coordinators/Reader/SearchCoordinator.h"

#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/Reader/Search/TypeAheadResultViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNoResultsViewController.h"
#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"
#include "core/mac/controllers/Reader/Search/FigureResultsViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookResultsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchViewController.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/foundation/MainScheduler.h"
#include "support/lexivane/FakeFigures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

// The typed text's places in a row's title: "0-6" for bold from 0 to 6.
std::string boldRuns(const NSAttributedString& title)
{
  std::string runs;
  const auto plain = NSFont::systemFont(13);
  for (std::size_t at = 0; at < title.length();) {
    NSRange run{0, 0};
    const auto font = std::any_cast<std::shared_ptr<NSFont>>(title.attribute(NSAttributedString::Key::font, at, &run));
    if (font->cssWeight() > plain->cssWeight())
      runs += (runs.empty() ? "" : " ") + std::to_string(run.location) + "-" + std::to_string(run.upperBound());
    at = run.upperBound();
  }
  return runs;
}

struct Fixture {
  explicit Fixture(std::shared_ptr<JQTableOfContentsCollection> toc, bool tocFails = false)
  {
    registerUIKitScenes();
    registerReaderScenes();
    book->toc = std::move(toc);
    book->tocFails = tocFails;
    search = SearchCoordinator::make(std::make_shared<BookViewModel>(book), nullptr, nullptr, nullptr, nullptr);
    advance(1.0);
  }
  const std::shared_ptr<SearchBoxViewController>& box() { return search->searchViewController()->searchBoxViewController(); }

  std::shared_ptr<FakeFigureBook> book = std::make_shared<FakeFigureBook>("Hearts");
  std::shared_ptr<SearchCoordinator> search;
};

TEST(SearchCoordinator, TheLatestQueryOfASecondIsMatchedAndItsLettersMarkedBold)
{
  Fixture f(tableOfContents({"Cardiology", "Cardiac surgery", "Lungs", "Cardio and CARDIO"}, {1, 2, 3, 4}));
  f.search->setTypeAheadQuery("card");
  f.search->setTypeAheadQuery("cardio");
  advance(0);
  ASSERT_EQ(f.box()->typeAheadItems().size(), 3u) << "the first query passes at once";
  advance(1.0);
  const auto& rows = f.box()->typeAheadItems();
  ASSERT_EQ(rows.size(), 2u) << "then the latest one";
  EXPECT_EQ(rows[0].topLine.string(), "Cardiology");
  EXPECT_EQ(boldRuns(rows[0].topLine), "0-6");
  EXPECT_EQ(boldRuns(rows[1].topLine), "0-6 11-17");
  EXPECT_EQ(f.search->tocSearchResults.value().size(), 2u);
}

// The throttle answers a second after the last letter: a list the person closed by then
// (Return, Escape in the field or on the box, a chosen row) stays closed over the results,
// until more is typed.
TEST(SearchCoordinator, ALateTypeAheadAnswerDoesNotReopenAClosedList)
{
  struct Case {
    const char* how;
    std::function<void(SearchBoxViewController&)> close;
  };
  const Case cases[] = {
      {"Return", [](SearchBoxViewController& box) { box.submitSearch(box.searchText(), false); }},
      {"Escape in the field", [](SearchBoxViewController& box) { box.searchField()->editCanceled().send(); }},
      {"Escape on a row", [](SearchBoxViewController& box) { box.searchBoxView()->escapePressed().send(); }},
      {"a chosen row", [](SearchBoxViewController& box) { box.typeAheadViewControllers()[0]->pressed().send(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Fixture f(tableOfContents({"Cardiology", "Cardiac surgery", "Lungs"}, {1, 2, 3}));
    const auto& box = *f.box();
    const auto type = [&](const std::string& text) {
      box.searchField()->setStringValue(text);
      f.box()->requestTypeAhead(text);
    };
    type("ca");
    advance(0);
    ASSERT_FALSE(box.typeAheadView()->isHidden()) << "the first letters are answered at once";
    type("cardio");
    c.close(*f.box());
    EXPECT_TRUE(box.typeAheadView()->isHidden());
    advance(1.0);
    EXPECT_TRUE(box.typeAheadView()->isHidden()) << "the answer for the letters typed before";
    EXPECT_EQ(box.typeAheadItems().size(), 1u) << "kept for the pointer";

    type("card");
    advance(1.0);
    EXPECT_FALSE(box.typeAheadView()->isHidden()) << "typing on opens it again";
  }
}

TEST(SearchCoordinator, EntriesOfOtherKindsOrAFailedTableOfContentsOfferNothing)
{
  auto navigation = std::make_shared<BookNavigation>();
  for (const auto& [title, kind] : {std::pair{"Cardiology", 4}, std::pair{"Cardiac surgery", 1}}) {
    BookNavigation::Entry entry;
    entry.title = title;
    entry.kind = kind;
    entry.location = figureAt(std::int32_t(navigation->entries.size() + 1), 0);
    navigation->entries.push_back(entry);
    navigation->topLevel.push_back(std::int32_t(navigation->entries.size()));
  }
  navigation->hasTableOfContents = true;
  const auto parts = std::make_shared<JQTableOfContentsCollection>(navigation, nullptr);
  for (bool fails : {false, true}) {
    Fixture f(parts, fails);
    f.search->setTypeAheadQuery("card");
    advance(1.0);
    EXPECT_TRUE(f.box()->typeAheadItems().empty()) << fails;
    EXPECT_TRUE(f.box()->typeAheadView()->isHidden());
  }
}

TEST(SearchCoordinator, WithoutReaderBookStateOrAnswerASearchStillEndsAndKeepsItsRecents)
{
  Fixture f(tableOfContents({"Cardiology"}, {1}));
  f.search->performBookSearch("");
  EXPECT_TRUE(f.search->recentItems().empty()) << "an empty term changes nothing";
  EXPECT_EQ(f.search->searchViewController()->currentPresentedViewController(), f.search->searchNullScreenVC());

  f.search->performBookSearch("heart");
  f.search->performBookSearch("lung");
  EXPECT_EQ(f.search->recentItems(), (std::vector<std::string>{"lung", "heart"})) << "held without a book state";
  EXPECT_EQ(f.box()->recentSearches(), (std::vector<std::string>{"lung", "heart"}));
  advance(1.0);
  EXPECT_EQ(f.search->searchViewController()->currentPresentedViewController(), f.search->searchNoResultsVC())
      << "a search that answers nothing ends on the no-results screen";
  EXPECT_EQ(f.search->searchNoResultsVC()->headerTextField()->stringValue(), "We couldn’t find a match for “lung”");

  f.search->navigate(JQBookLocation("b", 1, "c1", 0));
  f.search->openInLibrary("lung");
  f.search->clearSearch();
  EXPECT_EQ(f.search->searchViewController()->currentPresentedViewController(), f.search->searchNullScreenVC());
}

} // namespace
