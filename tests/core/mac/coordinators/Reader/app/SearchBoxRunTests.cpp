// The shared search box in a run of the whole application, in both of its modes: which
// texts are offered for type-ahead, the heights it asks of its host, the recent
// searches with and without VoiceOver, and what the show-all and recent buttons submit.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A box of its own with every call it makes to its host recorded.
struct RecordedBox {
  explicit RecordedBox(bool twoKinds)
  {
    const auto storyboard = make<NSStoryboard>("Search");
    box = instantiateControllerOrFail<SearchBoxViewController>(*storyboard);
    box->loadViewIfNeeded();
    const std::optional<std::string> type2 =
        twoKinds ? std::optional<std::string>("%@ - inside my books") : std::nullopt;
    box->configure(
        "Search", twoKinds ? "%@ - in all titles" : "Search for %@",
        twoKinds ? std::optional<std::string>("View all title search results for “%@”") : std::nullopt, type2,
        twoKinds ? std::optional<std::string>("View all content search results for “%@”") : std::nullopt, [] {},
        [this] { ++canceled; },
        [this](const std::string& text, bool isType2) { searches.emplace_back(text, isType2); },
        [this](CGFloat height) { heights.push_back(height); },
        [this](const std::string& text) { requests.push_back(text); }, [](const TypeAheadResults&) {}, nullptr);
  }
  CGFloat lastHeight() const { return heights.empty() ? -1 : heights.back(); }

  std::shared_ptr<SearchBoxViewController> box;
  std::vector<std::pair<std::string, bool>> searches;
  std::vector<CGFloat> heights;
  std::vector<std::string> requests;
  int canceled = 0;
};

TEST(SearchBoxRun, OnlyTextsOfTwoCharactersNotAllBlankAreOfferedAsTyped)
{
  SignedIn app;
  struct Case {
    const char* text;
    bool offered;
  };
  const Case cases[] = {{"a", false}, {"ab", true}, {"  a", true}, {"   ", false},
                        {"\t\t", false}, {"\ta", true}, {"", false}, {"\u00e9", false},
                        // No-break and ideographic spaces are blank too.
                        {"\u00a0\u00a0", false}, {"\u3000\u3000", false}, {"\u3000a", true}};
  for (bool twoKinds : {false, true}) {
    RecordedBox recorded(twoKinds);
    for (const auto& c : cases) {
      recorded.requests.clear();
      recorded.box->requestTypeAhead(c.text);
      EXPECT_EQ(recorded.requests, c.offered ? std::vector<std::string>{c.text} : std::vector<std::string>{})
          << "\"" << c.text << "\" " << twoKinds;
      if (!c.offered) {
        EXPECT_EQ(recorded.lastHeight(), SearchBoxViewController::collapsedHeight);
      }
    }
  }
}

TEST(SearchBoxRun, HeightsFollowTheListShownInEachMode)
{
  SignedIn app;
  for (bool twoKinds : {false, true}) {
    RecordedBox recorded(twoKinds);
    EXPECT_EQ(recorded.heights.front(), SearchBoxViewController::collapsedHeight);
    recorded.box->clickSearchButton();
    EXPECT_EQ(recorded.lastHeight(), SearchBoxViewController::collapsedHeight) << "no recent searches";

    recorded.box->setRecentSearches({"a", "b", "c", "d", "e", "f", "g"});
    AnnouncementLog::clear();
    recorded.box->clickSearchButton();
    EXPECT_EQ(recorded.lastHeight(), 246) << twoKinds;
    EXPECT_EQ(recorded.box->recentSearchsHeightConstraint()->constant(), 206);
    const auto& buttons = recorded.box->recentSearchButtons();
    EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [](const auto& b) { return !b->isHidden(); }), 5);
    EXPECT_EQ(buttons[4]->title(), "e");
    EXPECT_EQ(buttons[4]->toolTip(), "Search for e");
    EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Showing recent search history"});

    recorded.box->requestTypeAhead("tid");
    recorded.box->showTypeAheadItems({});
    EXPECT_EQ(recorded.lastHeight(), twoKinds ? 148 : SearchBoxViewController::collapsedHeight) << twoKinds;
    if (twoKinds) {
      // The two show-all rows, with no match between them, lie one under the other.
      recorded.box->view()->layoutSubtreeIfNeeded();
      const auto first = recorded.box->showAllType1ResultsButton()->frame();
      const auto second = recorded.box->showAllType2ResultsButton()->frame();
      EXPECT_FALSE(first.intersects(second))
          << "first at y " << first.origin.y << ", second at y " << second.origin.y << ", both " << first.size.height
          << " high";
      const auto list = recorded.box->typeAheadView()->frame();
      EXPECT_LE(first.origin.y + first.size.height, list.size.height) << "the first row runs past the list";
      EXPECT_GE(first.origin.y, 0);
      EXPECT_EQ(recorded.box->showAllType1ResultsButton()->title(), "tid - in all titles");
      EXPECT_EQ(recorded.box->showAllType2ResultsButton()->title(), "tid - inside my books");
      EXPECT_EQ(recorded.box->showAllType2ResultsButton()->toolTip(), "View all content search results for “tid”");
    }
  }
}

TEST(SearchBoxRun, ButtonsSubmitTheirOwnTextAndTheSecondKindTheFieldsText)
{
  SignedIn app;
  RecordedBox recorded(true);
  recorded.box->setRecentSearches({"river", "shore"});
  recorded.box->showRecentSearches();
  recorded.box->searchField()->setStringValue("typed");
  recorded.box->recentSearchButtons()[1]->pressed().send();
  recorded.box->searchField()->setStringValue("now");
  recorded.box->requestTypeAhead("earlier");
  recorded.box->showTypeAheadItems({});
  recorded.box->showAllType2ResultsButton()->pressed().send();
  recorded.box->submitSearch(" \t ", false);
  EXPECT_EQ(recorded.searches,
            (std::vector<std::pair<std::string, bool>>{{"shore", false}, {"now", true}}));
  EXPECT_EQ(recorded.box->searchText(), " \t ") << "a blank text is put in the field, not searched";

  recorded.box->clickCancelButton();
  EXPECT_EQ(recorded.box->searchText(), "");
  EXPECT_EQ(recorded.canceled, 0) << "the host hears of it after the current event";
  ApplicationRun::advance(0);
  EXPECT_EQ(recorded.canceled, 1);
}

TEST(SearchBoxRun, WithVoiceOverTheRecentSearchesDoNotOpenByThemselves)
{
  SignedIn app;
  for (bool voiceOver : {false, true}) {
    NSPlatformSettings::shared().setScreenReaderRunning(voiceOver);
    const auto storyboard = make<NSStoryboard>("Search");
    const auto box = instantiateControllerOrFail<SearchBoxViewController>(*storyboard);
    box->loadViewIfNeeded();
    box->setRecentSearches({"river"});
    box->configure("Search", "Search for %@", std::nullopt, std::nullopt, std::nullopt, {}, {}, {}, {}, {}, {},
                   nullptr);
    EXPECT_EQ(box->recentSearchesView()->isHidden(), voiceOver);
    box->hideRecentAndTypeAhead();
    box->refocusSearchField();
    EXPECT_EQ(box->recentSearchesView()->isHidden(), voiceOver);
  }
  NSPlatformSettings::shared().setScreenReaderRunning(false);
}

} // namespace
