#include "core/mac/util/BookState.h"

#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/accounts/User.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Book states over the device user's real storage entity of a demo session.
class BookStateTest : public testing::Test {
protected:
  void SetUp() override { session->applicationStartup(); }

  static DependencyValues live()
  {
    auto values = DependencyValues::current();
    setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
    setDate(values, {.now = [] { return Date(1'234.5); }});
    return values;
  }
  std::shared_ptr<StorageEntity> entityOf(const std::string& isbn) const
  {
    return session->appStorage()->getOrCreateChild(session->user()->anonymousUserGuid())->getOrCreateChild(
        "BookStateEntity_" + isbn);
  }

  DemoServiceFixture framework;
  std::shared_ptr<Session> session = framework.createSession();
  DependencyScope scope{live()};
};

TEST_F(BookStateTest, ANewBookReadsTheDefaults)
{
  for (const auto& isbn : {std::optional<std::string>("978-1"), std::optional<std::string>()}) {
    const BookState state(isbn);
    EXPECT_EQ(state.openPanel(), TrailingPanelType::none);
    EXPECT_EQ(state.bookScale(), std::nullopt);
    EXPECT_EQ(state.getFitWidth(), std::nullopt);
    EXPECT_EQ(state.getFitHeight(), std::nullopt);
    EXPECT_EQ(state.tocWidth(), 434.0);
    EXPECT_EQ(state.panelWidth(), 434.0);
    EXPECT_FALSE(state.gutterExpanded());
    EXPECT_TRUE(state.showTOCOnOpen());
    EXPECT_EQ(state.recentSearches(), "");
    EXPECT_TRUE(state.followDisplayForBackgroundColor());
    EXPECT_TRUE(state.showAskwynNudgeForEachQuestion());
    EXPECT_TRUE(state.showAskwynInReader());
    EXPECT_FALSE(state.userHasSeenAskwynAAPopover());
    EXPECT_FALSE(state.userHasSeenAskwynGutterCard());
    EXPECT_FALSE(state.userHasSeenAskwynDisabledByPub());
    EXPECT_FALSE(state.userHasSeenBookmarkTooltip());
    EXPECT_EQ(state.lastCheckForUpdatedBook(), 0.0);
  }
}

TEST_F(BookStateTest, EachValueIsStoredUnderItsKeyAndSeenByEveryInstance)
{
  struct Row {
    const char* key;
    std::function<void(BookState&)> write;
    std::function<bool(const BookState&)> changed;
  };
  const std::vector<Row> rows = {
      {"OpenPanelKey", [](BookState& s) { s.setOpenPanel(TrailingPanelType::workbook); },
       [](const BookState& s) { return s.openPanel() == TrailingPanelType::workbook; }},
      {"gutterExpandedKey", [](BookState& s) { s.setGutterExpanded(true); },
       [](const BookState& s) { return s.gutterExpanded(); }},
      {"ShowTOCOnOpen", [](BookState& s) { s.setShowTOCOnOpen(false); },
       [](const BookState& s) { return !s.showTOCOnOpen(); }},
      {"RecentSearches", [](BookState& s) { s.setRecentSearches("tides\nwaves"); },
       [](const BookState& s) { return s.recentSearches() == "tides\nwaves"; }},
      {"UserShowAskwynNudgeForEachQuestion", [](BookState& s) { s.setShowAskwynNudgeForEachQuestion(false); },
       [](const BookState& s) { return !s.showAskwynNudgeForEachQuestion(); }},
      {"UserShowAskwynInReader", [](BookState& s) { s.setShowAskwynInReader(false); },
       [](const BookState& s) { return !s.showAskwynInReader(); }},
      {"UserHasSeenAskwynAAPopover", [](BookState& s) { s.setUserHasSeenAskwynAAPopover(true); },
       [](const BookState& s) { return s.userHasSeenAskwynAAPopover(); }},
      {"UserHasSeenAskwynGutterCard", [](BookState& s) { s.setUserHasSeenAskwynGutterCard(true); },
       [](const BookState& s) { return s.userHasSeenAskwynGutterCard(); }},
      {"UserHasSeenAskwynDisabledByPub", [](BookState& s) { s.setUserHasSeenAskwynDisabledByPub(true); },
       [](const BookState& s) { return s.userHasSeenAskwynDisabledByPub(); }},
      {"UserHasSeenBookmarkTooltip", [](BookState& s) { s.setUserHasSeenBookmarkTooltip(true); },
       [](const BookState& s) { return s.userHasSeenBookmarkTooltip(); }},
      {"followDisplayForBackgroundColor", [](BookState& s) { s.setFollowDisplayForBackgroundColor(false); },
       [](const BookState& s) { return !s.followDisplayForBackgroundColor(); }},
      {"tocWidthKey", [](BookState& s) { s.setTocWidth(300.9); },
       [](const BookState& s) { return s.tocWidth() == 300.0; }},
      {"panelWidthKey", [](BookState& s) { s.setPanelWidth(512.2); },
       [](const BookState& s) { return s.panelWidth() == 512.0; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    const std::string isbn = std::string("book-") + row.key;
    BookState writer(isbn);
    row.write(writer);
    EXPECT_TRUE(row.changed(BookState(isbn))) << "another instance sees it";
    EXPECT_TRUE(entityOf(isbn)->hasAttribute(row.key));
    EXPECT_FALSE(row.changed(BookState(isbn + "-other"))) << "books never mix";
    EXPECT_FALSE(row.changed(BookState(std::nullopt))) << "no identifier: nothing stored";
  }
  EXPECT_EQ(entityOf("book-tocWidthKey")->getInt("tocWidthKey"), 300) << "whole points";
}

TEST_F(BookStateTest, TheOpenPanelNeverReopensStudyQuestions)
{
  BookState state("978-1");
  state.setOpenPanel(TrailingPanelType::askwyn);
  EXPECT_EQ(state.openPanel(), TrailingPanelType::none);
  EXPECT_EQ(entityOf("978-1")->getInt("OpenPanelKey"), 2);
  for (const std::int64_t stored : {std::int64_t{7}, std::int64_t{-1}, std::int64_t{1} << 40}) {
    entityOf("978-1")->setInt(stored, "OpenPanelKey");
    EXPECT_EQ(state.openPanel(), TrailingPanelType::none) << stored;
  }
  entityOf("978-1")->setInt(0, "OpenPanelKey");
  EXPECT_EQ(state.openPanel(), TrailingPanelType::search);
}

TEST_F(BookStateTest, AScaleAndTheFitModesExcludeEachOther)
{
  BookState state("978-1");
  state.setBookScale(1.5);
  EXPECT_EQ(state.bookScale(), 1.5);
  EXPECT_EQ(state.getFitWidth(), false);
  EXPECT_EQ(state.getFitHeight(), false);

  state.setFitWidth();
  EXPECT_EQ(state.bookScale(), std::nullopt);
  EXPECT_EQ(state.getFitWidth(), true);
  EXPECT_EQ(state.getFitHeight(), false);

  state.setFitHeight();
  EXPECT_EQ(state.getFitWidth(), false);
  EXPECT_EQ(state.getFitHeight(), true);

  state.setBookScale(std::nullopt);
  EXPECT_EQ(state.getFitHeight(), true) << "no scale changes nothing";
  entityOf("978-1")->setFloat(0.0, "BookScaleKey");
  EXPECT_EQ(state.bookScale(), std::nullopt);
}

TEST_F(BookStateTest, TheLastUpdateCheckIsTheOneTheUserStateWrote)
{
  UserState().setLastUpdateCheck("978-1");
  EXPECT_EQ(BookState("978-1").lastCheckForUpdatedBook(), 1'234.5);
  EXPECT_EQ(BookState("978-2").lastCheckForUpdatedBook(), 0.0);
}

} // namespace
