// A book's study questions as the reader knows them: the manifest asked once the account
// may use them, the publisher's refusal, progress states for the margin's sets, and the
// words, colours and spoken labels of every kind and state of question set.
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "core/shared/viewmodels/WasThisQuestionHelpfulViewModel.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/SessionClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "support/lexivane/MockAskwynService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace askwyn_view_model_tests {

using testing::_;

namespace {

class NamedBook : public MockBook {
public:
  NamedBook() : MockBook(true, nullptr) {}
  std::string id() const override { return "978-1"; }
};

std::shared_ptr<JQAskwynEnrichmentCollection> sets()
{
  return std::make_shared<JQAskwynEnrichmentCollection>(std::vector<JQAskwynEnrichmentCollection::Set>{
      {"check", "assessments", "summative", 4, "epubcfi(/6/4!/4:0)"},
      {"practice", "assessments", "formative", 3, "epubcfi(/6/6!/4:0)"},
      {"single", "assessments", "formative", 1, "epubcfi(/6/8!/4:0)"},
      {"empty", "assessments", "formative", 0, "epubcfi(/6/8!/4:0)"},
      {"video", "media", "formative", 2, "epubcfi(/6/8!/4:0)"}});
}

std::shared_ptr<JQAskwynManifest> manifest(std::shared_ptr<JQAskwynEnrichmentCollection> enrichments = sets())
{
  return std::make_shared<JQAskwynManifest>("978-1", "3", Date::fromISO8601("2023-09-01T08:00:00Z"),
                                            std::move(enrichments));
}

const JQAskwynEnrichmentToken check{1}, practice{2}, single{3}, empty{4}, video{5};

struct Fixture {
  std::shared_ptr<MockAskwynService> service = std::make_shared<testing::StrictMock<MockAskwynService>>();
  bool signedIn = true;
  std::shared_ptr<UserViewModel> user = withDependencies(
      [](DependencyValues& values) {
        UserServiceClient users;
        users.isSignedIn = [] { return false; };
        users.getAnalyticsIdentifier = [] { return std::string(); };
        setUserService(values, users);
        setAnalytics(values, DependencyKey<AnalyticsClient>::liveValue());
        setNetworkMonitor(values, DependencyKey<NetworkMonitorClient>::liveValue());
        setNotificationCenter(values, DependencyKey<NotificationCenterClient>::liveValue());
        setSession(values, DependencyKey<SessionClient>::liveValue());
        setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue());
      },
      [] { return std::make_shared<UserViewModel>(); });
  std::shared_ptr<JQTaskCallbackForAskwynManifest> manifestCallback;
  std::shared_ptr<JQTaskCallbackForAskwynEnrichmentStatus> statusCallback;
  std::vector<std::vector<std::int32_t>> statusRequests;

  Fixture()
  {
    ON_CALL(*service, getManifest(_, _)).WillByDefault([this](const std::string&, auto callback) {
      manifestCallback = callback;
      return nullptr;
    });
    ON_CALL(*service, getEnrichmentStatus(_, _, _))
        .WillByDefault([this](const auto&, const std::vector<JQAskwynEnrichmentToken>& tokens, auto callback) {
          std::vector<std::int32_t> ids;
          for (const auto& token : tokens)
            ids.push_back(token.id);
          statusRequests.push_back(ids);
          statusCallback = callback;
          return nullptr;
        });
  }

  std::shared_ptr<AskwynViewModel> make()
  {
    return withDependencies(
        [this](DependencyValues& values) {
          UserServiceClient users;
          users.askwynService = [this]() -> std::shared_ptr<AskwynService> {
            return signedIn ? service : nullptr;
          };
          setUserService(values, users);
          setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue());
        },
        [this] { return makeModel(); });
  }
  std::shared_ptr<AskwynViewModel> makeModel()
  {
    auto model = std::make_shared<AskwynViewModel>(std::make_shared<NamedBook>(), user, nullptr);
    model->didMake();
    return model;
  }
  void answerManifest(std::shared_ptr<JQAskwynManifest> value) const
  {
    manifestCallback->call({JQTaskCallbackForAskwynManifest::Status::Success{std::move(value)}});
  }
  void failManifest(std::int32_t code) const
  {
    manifestCallback->call({JQTaskCallbackForAskwynManifest::Status::Failure{code, "refused"}});
  }
};

// A model with the book's sets and, unless none, these states.
std::shared_ptr<AskwynViewModel> modelWith(std::optional<std::map<std::int32_t, std::int32_t>> states)
{
  Fixture fixture;
  fixture.signedIn = false;
  auto model = fixture.make();
  model->enrichments = sets();
  if (states)
    model->askwynStatusCollection = std::make_shared<JQAskwynEnrichmentStatusCollection>(*states);
  return model;
}

bool sameColor(const std::shared_ptr<NSColor>& a, const std::shared_ptr<NSColor>& b) { return a && b && a->isEqual(*b); }

} // namespace

TEST(AskwynViewModel, WordsColoursAndSpokenLabelsFollowKindStateAndQuestionCount)
{
  const auto red = NSColor::systemRed();
  const auto gray = NSColor::gray();
  const struct {
    JQAskwynEnrichmentToken token;
    std::optional<std::int32_t> state; // none: no status collection yet
    const char* title;
    const char* action;
    std::optional<std::string> status;
    std::shared_ptr<NSColor> color;
    const char* label;
  } cases[] = {
      {check, 0, "Knowledge Check", "Knowledge Check", "Incomplete", gray, "Open (Incomplete) Knowledge Check in Libravo Askwyn"},
      {check, 2, "Knowledge Check", "Knowledge Check", "Incorrect", red, "Open (Incorrect) Knowledge Check in Libravo Askwyn"},
      {check, std::nullopt, "Knowledge Check", "Knowledge Check", std::nullopt, gray, "Open Knowledge Check in Libravo Askwyn"},
      {practice, 0, "Practice Questions", "Start Practice Questions", "Incomplete", gray,
       "Start 3 (Incomplete) Practice Questions in Libravo Askwyn"},
      {practice, 1, "Practice Questions", "Review Practice Questions", "Complete", fromHex("007FAD"),
       "Review 3 (Complete) Practice Questions in Libravo Askwyn"},
      {practice, 2, "Practice Questions", "Retry Practice Questions", "Incorrect", red,
       "Retry 3 (Incorrect) Incorrect Practice Questions in Libravo Askwyn"},
      {practice, 3, "Practice Questions", "Review Practice Questions", "Correct", fromHex("048A04"),
       "Review 3 (Correct) Practice Questions in Libravo Askwyn"},
      {practice, 4, "Practice Questions", "Start Practice Questions", std::nullopt, gray,
       "Start 3 Practice Questions in Libravo Askwyn"},
      {practice, std::nullopt, "Practice Questions", "Start Practice Questions", std::nullopt, gray,
       "Start 3 Practice Questions in Libravo Askwyn"},
      {single, 1, "Practice Questions", "Review Practice Question", "Complete", fromHex("007FAD"),
       "Review (Complete) Practice Question in Libravo Askwyn"},
      {single, 2, "Practice Questions", "Retry Practice Question", "Incorrect", red,
       "Retry (Incorrect) Practice Question in Libravo Askwyn"},
      {single, 0, "Practice Questions", "Start Practice Question", "Incomplete", gray,
       "Start (Incomplete) Practice Question in Libravo Askwyn"},
      {empty, std::nullopt, "Practice Questions", "Start Practice Question", std::nullopt, gray,
       "Start Practice Question in Libravo Askwyn"},
      {empty, 3, "Practice Questions", "Review Practice Question", "Correct", fromHex("048A04"),
       "Review (Correct) Practice Question in Libravo Askwyn"},
      {single, -1, "Practice Questions", "Start Practice Question", std::nullopt, gray,
       "Start Practice Question in Libravo Askwyn"},
      {video, 1, "", "", "Complete", fromHex("007FAD"), ""},
      {{99}, 2, "", "", "Incorrect", red, ""},
  };
  for (const auto& each : cases) {
    std::optional<std::map<std::int32_t, std::int32_t>> states;
    if (each.state)
      states = std::map<std::int32_t, std::int32_t>{{each.token.id, *each.state}};
    const auto model = modelWith(states);
    const auto where = std::to_string(each.token.id) + " state " + (each.state ? std::to_string(*each.state) : "none");
    EXPECT_EQ(model->questionSetTitle(each.token), each.title) << where;
    EXPECT_EQ(model->actionTitle(each.token), each.action) << where;
    EXPECT_EQ(model->statusText(each.token), each.status) << where;
    EXPECT_TRUE(sameColor(model->statusColor(each.token), each.color)) << where;
    EXPECT_EQ(model->accessibilityLabel(each.token), each.label) << where;
    EXPECT_EQ(model->state(each.token), each.state.value_or(0)) << where;
  }
}

TEST(AskwynViewModel, RetryOfSeveralQuestionsWithoutAStatusTextPutsTheCountInParentheses)
{
  // A status text that is empty, as another language may make it.
  const auto model = modelWith(std::map<std::int32_t, std::int32_t>{{practice.id, 2}});
  EXPECT_EQ(model->statusText(practice), "Incorrect");
  class Silent : public AskwynViewModel {
  public:
    std::optional<std::string> statusText(JQAskwynEnrichmentToken) const override { return ""; }
  };
  Silent silent;
  silent.enrichments = sets();
  silent.askwynStatusCollection = std::make_shared<JQAskwynEnrichmentStatusCollection>(
      std::map<std::int32_t, std::int32_t>{{practice.id, 2}, {check.id, 2}});
  EXPECT_EQ(silent.accessibilityLabel(practice), "Retry (3) Practice Questions in Libravo Askwyn");
  EXPECT_EQ(silent.accessibilityLabel(check), "Open Knowledge Check in Libravo Askwyn");
}

TEST(AskwynViewModel, TheManifestIsAskedOnceTheAccountMayUseStudyQuestionsAndItsSetsGetTheirStates)
{
  Fixture fixture;
  auto model = fixture.make();
  EXPECT_FALSE(fixture.manifestCallback) << "not before the account may";

  EXPECT_CALL(*fixture.service, getManifest("978-1", _));
  fixture.user->askwynIsEnabled = true;
  ASSERT_TRUE(fixture.manifestCallback);

  EXPECT_CALL(*fixture.service, getEnrichmentStatus(_, _, _)).Times(2);
  model->gutterTokens = {practice, check};
  testing::internal::CaptureStdout();
  fixture.answerManifest(manifest());
  const auto printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "978-1 JQAskwynManifest version: 3 created: 2023-09-01 08:00:00 +0000 count: 5\n");
  EXPECT_TRUE(model->hasAskwyn.value());
  EXPECT_EQ(model->enrichments->count(), 5);
  EXPECT_EQ(fixture.statusRequests, (std::vector<std::vector<std::int32_t>>{{2, 1}}));

  fixture.statusCallback->call({JQTaskCallbackForAskwynEnrichmentStatus::Status::Success{
      std::make_shared<JQAskwynEnrichmentStatusCollection>(std::map<std::int32_t, std::int32_t>{{2, 1}})}});
  EXPECT_EQ(model->state(practice), 1);

  // A failed status request keeps the states there were, and says why on one line.
  model->refreshStatuses();
  testing::internal::CaptureStdout();
  fixture.statusCallback->call({JQTaskCallbackForAskwynEnrichmentStatus::Status::Failure{503, "offline"}});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "getEnrichmentStatusAsync failed: offline\n");
  EXPECT_EQ(model->state(practice), 1);
}

TEST(AskwynViewModel, RepliesWithoutSetsTheDisabledTitleAndOtherFailures)
{
  const struct {
    const char* name;
    std::function<void(const Fixture&)> reply;
    bool hasAskwyn;
    bool restricted;
    int statusRequests;
    std::string printed;
  } cases[] = {
      {"success without a manifest", [](const Fixture& f) { f.answerManifest(nullptr); }, false, false, 0,
       "978-1 JQAskwynManifest version: unknown created: 0001-01-01 00:00:00 +0000 count: 0\n"},
      {"a manifest of no sets",
       [](const Fixture& f) {
         f.answerManifest(manifest(std::make_shared<JQAskwynEnrichmentCollection>(
             std::vector<JQAskwynEnrichmentCollection::Set>{})));
       },
       false, false, 2 /* on arrival and when asked again */, "978-1 JQAskwynManifest version: 3 created: 2023-09-01 08:00:00 +0000 count: 0\n"},
      {"403", [](const Fixture& f) { f.failManifest(403); }, false, true, 0, ""},
      {"503", [](const Fixture& f) { f.failManifest(503); }, false, false, 0, ""},
      {"cancelled", [](const Fixture& f) { f.manifestCallback->call({JQTaskCallbackForAskwynManifest::Status::Other{}}); },
       false, false, 0, ""},
  };
  for (const auto& each : cases) {
    Fixture fixture;
    fixture.user->askwynIsEnabled = true; // already enabled: asked while the model is made
    EXPECT_CALL(*fixture.service, getManifest("978-1", _));
    EXPECT_CALL(*fixture.service, getEnrichmentStatus(_, _, _)).Times(each.statusRequests);
    auto model = fixture.make();
    ASSERT_TRUE(fixture.manifestCallback) << each.name;
    testing::internal::CaptureStdout();
    each.reply(fixture);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), each.printed) << each.name;
    EXPECT_EQ(model->hasAskwyn.value(), each.hasAskwyn) << each.name;
    EXPECT_EQ(model->thisTitleHasPublisherRestrictions.value(), each.restricted) << each.name;
    model->refreshStatuses();
  }
}

TEST(AskwynViewModel, WithoutASignedInServiceNothingIsAskedAndARepliesAfterTheModelWentAreDropped)
{
  Fixture signedOut;
  signedOut.signedIn = false;
  signedOut.user->askwynIsEnabled = true;
  auto model = signedOut.make();
  EXPECT_FALSE(signedOut.manifestCallback);
  EXPECT_FALSE(model->getProgressListURL(nullptr));
  EXPECT_FALSE(model->getContentURL(practice, nullptr));

  Fixture fixture;
  fixture.user->askwynIsEnabled = true;
  EXPECT_CALL(*fixture.service, getManifest(_, _));
  auto gone = fixture.make();
  gone.reset();
  fixture.answerManifest(manifest()); // nobody left to tell
  SUCCEED();
}

TEST(AskwynFeedbackOption, TheFourOptionsInTheirOrderWithTheirTexts)
{
  std::vector<std::string> texts;
  for (const auto option : allAskwynFeedbackOptions)
    texts.push_back(description(option));
  EXPECT_EQ(texts, (std::vector<std::string>{"I think the correct answer is wrong", "I think my answer is also correct",
                                             "The question is unclear to me",
                                             "I don't think the question is relevant to the material"}));
}

}  // namespace askwyn_view_model_tests
