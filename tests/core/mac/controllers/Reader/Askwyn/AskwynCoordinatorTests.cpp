// The study questions' coordinator on its own: the gate, the book's once-only flags, the
// nudge that waits 2.0 s for the first set in view, and the margin's tokens.
#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNotAvailablePreferencesViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynPreferencesViewController.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "platform/foundation/MainScheduler.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/lexivane/accounts/Session.h"
#include "support/lexivane/DemoServiceFixture.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

JQContentPoiAskwyn poi(std::int32_t id) { return JQContentPoiAskwyn(100.0 * id, {id}, 0, 1, 3); }

class AskwynCoordinatorTest : public testing::Test {
protected:
  void SetUp() override
  {
    session->applicationStartup();
    registerUIKitScenes();
    registerReaderPanelScenes();
    coordinator = std::make_shared<AskwynCoordinator>(nullptr, book, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      std::nullopt);
    coordinator->didMake();
  }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }
  std::optional<std::int32_t> shown() const { return coordinator->currentlyShownNudge(); }
  std::optional<std::int32_t> pending() const
  {
    const auto& point = coordinator->pendingPOIToShow();
    return point ? std::optional(point->enrichment().id) : std::nullopt;
  }

  static DependencyValues live()
  {
    auto values = DependencyValues::current();
    setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
    return values;
  }

  DemoServiceFixture framework;
  std::shared_ptr<Session> session = framework.createSession();
  DependencyScope scope{live()};
  std::shared_ptr<BookViewModel> book = bookViewModelOf("978-1");
  std::shared_ptr<AskwynCoordinator> coordinator;
};

} // namespace

TEST_F(AskwynCoordinatorTest, TheGateNeedsQuestionSetsAndTheShowSwitchStoredUnderTheNudgeKey)
{
  EXPECT_FALSE(coordinator->isNudgeForEachQuestionOn()) << "no sets yet";
  coordinator->hasAskwyn = true;
  EXPECT_TRUE(coordinator->isNudgeForEachQuestionOn()) << "the switch is on by default";
  BookState("978-1").setBool(false, "UserShowAskwynNudgeForEachQuestion");
  EXPECT_FALSE(coordinator->isNudgeForEachQuestionOn());
  coordinator->setNudgeForEachQuestion(true);
  EXPECT_TRUE(BookState("978-1").getBool("UserShowAskwynNudgeForEachQuestion", false));
  coordinator->setShowInReader(false);
  EXPECT_FALSE(BookState("978-1").getBool("UserShowAskwynInReader", true)) << "the nudge switch, crosswise";
  EXPECT_TRUE(coordinator->isNudgeForEachQuestionOn()) << "the nudge switch does not close the gate";

  // Gate off: opening the panel and the once-only marks do nothing.
  coordinator->setNudgeForEachQuestion(false);
  coordinator->openPanel(JQAskwynEnrichmentToken{4});
  coordinator->markGutterCardSeen();
  EXPECT_FALSE(coordinator->panelOpen());
  EXPECT_TRUE(coordinator->alreadyClosedNudges().empty());
  EXPECT_FALSE(BookState("978-1").getBool("UserHasSeenAskwynGutterCard", false));
  EXPECT_EQ(coordinator->gutterCardIfNeeded(), nullptr);
}

TEST_F(AskwynCoordinatorTest, TheHelpCardIsOfferedUntilMarkedSeenInThisBookOnly)
{
  coordinator->hasAskwyn = true;
  EXPECT_NE(coordinator->gutterCardIfNeeded(), nullptr);
  coordinator->markGutterCardSeen();
  EXPECT_EQ(coordinator->gutterCardIfNeeded(), nullptr);
  auto other = std::make_shared<AskwynCoordinator>(nullptr, bookViewModelOf("978-2"), nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, std::nullopt);
  other->didMake();
  other->hasAskwyn = true;
  EXPECT_NE(other->gutterCardIfNeeded(), nullptr) << "another book still shows it once";
}

TEST_F(AskwynCoordinatorTest, OpeningASetRemembersItAndTheProgressListHasNoSet)
{
  coordinator->hasAskwyn = true;
  coordinator->openPanel(JQAskwynEnrichmentToken{7});
  EXPECT_TRUE(coordinator->panelOpen());
  EXPECT_EQ(coordinator->alreadyClosedNudges(), std::vector<std::int32_t>{7}) << "even though it was never nudged";
  EXPECT_TRUE(BookState("978-1").getBool("UserHasSeenAskwynGutterCard", false));
  coordinator->openPanel(JQAskwynEnrichmentToken{7});
  coordinator->openPanel(std::nullopt);
  EXPECT_EQ(coordinator->alreadyClosedNudges(), std::vector<std::int32_t>{7});
  coordinator->closePanel();
  EXPECT_FALSE(coordinator->panelOpen());
}

TEST_F(AskwynCoordinatorTest, PreferencePaneFollowsThePublishersRestriction)
{
  coordinator->hasAskwyn = true;
  EXPECT_TRUE(std::dynamic_pointer_cast<AskwynPreferencesViewController>(coordinator->preferencesViewController()));
  coordinator->disabledByPublisher = true;
  const auto pane =
      std::dynamic_pointer_cast<AskwynNotAvailablePreferencesViewController>(coordinator->preferencesViewController());
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->askwynCoordinator.lock(), coordinator);
}

// Each row: the reports made, each after a wait, and the nudge state afterwards.
TEST_F(AskwynCoordinatorTest, NudgeStatesOverReportSequences)
{
  struct Report {
    std::vector<std::int32_t> visible;
    double waitAfter;
  };
  const struct {
    const char* name;
    std::vector<Report> reports;
    std::optional<std::int32_t> shown;
    std::optional<std::int32_t> pending;
  } cases[] = {
      {"first set stays first for 2 s", {{{1, 2}, 2.0}}, 1, std::nullopt},
      {"not yet at 1.9 s", {{{1, 2}, 1.9}}, std::nullopt, 1},
      {"another set first after 1 s restarts the wait", {{{1}, 1.0}, {{2, 1}, 1.5}}, std::nullopt, 2},
      {"... and shows it 2 s after it came first", {{{1}, 1.0}, {{2, 1}, 2.0}}, 2, std::nullopt},
      {"the same first set reported again keeps its wait", {{{1}, 1.0}, {{1, 3}, 1.0}}, 1, std::nullopt},
      {"reported again while shown: nothing", {{{1}, 2.0}, {{1}, 5.0}}, 1, std::nullopt},
      {"a shown nudge makes way for a new first set", {{{1}, 2.0}, {{3}, 2.0}}, 3, std::nullopt},
      {"no sets in view dismisses", {{{1}, 2.0}, {{}, 0.0}}, std::nullopt, std::nullopt},
      {"no sets while waiting forgets the wait", {{{1}, 1.0}, {{}, 3.0}}, std::nullopt, std::nullopt},
  };
  for (const auto& each : cases) {
    SetUp();
    coordinator->hasAskwyn = true;
    for (const auto& report : each.reports) {
      std::vector<JQContentPoiAskwyn> points;
      for (const auto id : report.visible)
        points.push_back(poi(id));
      coordinator->handleVisiblePOIs(points);
      advance(report.waitAfter);
    }
    EXPECT_EQ(shown(), each.shown) << each.name;
    EXPECT_EQ(pending(), each.pending) << each.name;
  }
}

TEST_F(AskwynCoordinatorTest, ClosedSetsAreNeverNudgedAgainAndTheSwitchesStopNudges)
{
  coordinator->hasAskwyn = true;
  coordinator->handleVisiblePOIs({poi(1), poi(2)});
  advance(2.0);
  ASSERT_EQ(shown(), 1);
  EXPECT_EQ(coordinator->askwynNudgeTitle(), "") << "the book has no such set: an empty title";
  coordinator->closeNudge({1});
  EXPECT_EQ(shown(), std::nullopt);
  coordinator->handleVisiblePOIs({poi(1), poi(2)});
  advance(2.0);
  EXPECT_EQ(shown(), 2) << "the next set in view can be nudged";

  // The nudge switch off: every report dismisses and no wait starts.
  coordinator->setShowInReader(false);
  coordinator->handleVisiblePOIs({poi(3)});
  advance(3.0);
  EXPECT_EQ(shown(), std::nullopt);
  EXPECT_EQ(pending(), std::nullopt);
  coordinator->setShowInReader(true);

  // While the panel is open, reports are ignored and a shown nudge stays.
  coordinator->handleVisiblePOIs({poi(3)});
  advance(2.0);
  ASSERT_EQ(shown(), 3);
  coordinator->openPanel(JQAskwynEnrichmentToken{9});
  coordinator->handleVisiblePOIs({poi(4)});
  advance(2.0);
  EXPECT_EQ(shown(), 3);
  EXPECT_EQ(pending(), std::nullopt);
}

TEST_F(AskwynCoordinatorTest, MarginTokensAskForStatesOnlyWhenTheirIdsOrOrderChange)
{
  const struct {
    std::vector<std::int32_t> tokens;
    bool asks;
  } steps[] = {{{1, 2}, true}, {{1, 2}, false}, {{2, 1}, true}, {{2, 1, 3}, true}, {{}, true}, {{}, false}};
  for (const auto& step : steps) {
    std::vector<JQAskwynEnrichmentToken> tokens;
    for (const auto id : step.tokens)
      tokens.push_back({id});
    const auto before = coordinator->askwynViewModel()->gutterTokens;
    coordinator->askwynViewModel()->gutterTokens = {{-1}};
    coordinator->updateGutterTokens(tokens);
    const bool asked = !(coordinator->askwynViewModel()->gutterTokens.size() == 1 &&
                         coordinator->askwynViewModel()->gutterTokens[0].id == -1);
    EXPECT_EQ(asked, step.asks) << step.tokens.size();
    EXPECT_EQ(coordinator->gutterTokens().size(), step.tokens.size());
  }
}
