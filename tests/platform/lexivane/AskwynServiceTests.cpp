#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/study/AskwynService.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "platform/lexivane/study/JQAskwynManifest.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynEnrichmentStatus.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynManifest.h"
#include "platform/lexivane/base/JQTaskCancellationToken.h"
#include "platform/lexivane/base/JQTaskDelegateForString.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"
#include "support/lexivane/MockAskwynService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The mock covers every member the system may call.
static_assert(!std::is_abstract_v<MockAskwynService>);

using ManifestStatus = JQTaskCallbackForAskwynManifest::Status;
using StatesStatus = JQTaskCallbackForAskwynEnrichmentStatus::Status;

class RecordingStringDelegate : public JQTaskDelegateForString {
public:
  void onComplete(const std::string& value, const JQTaskError& error) override
  {
    answers.push_back(error.noError() ? value : "error " + std::to_string(error.getErrorCode()) + " " + error.getMessage());
  }
  std::vector<std::string> answers;
};

class AskwynServiceTest : public testing::Test {
protected:
  void SetUp() override
  {
    auto& service = fixture.service;
    service["service"]["askwyn"] = {{"enabledBrands", {0}}};
    service["books"][0]["askwyn"] = nlohmann::json::parse(R"json({
      "version": "3", "createdAt": "2023-09-01T08:00:00Z",
      "sets": [{"id": "set-1", "type": "assessments", "subType": "formative", "contentsCount": 3,
                "location": "epubcfi(/6/4[c1]!/4:0)"},
               {"id": "set-2", "type": "assessments", "subType": "summative", "contentsCount": 4,
                "location": "epubcfi(/6/6[c2]!/4:0)"}]})json");
    service["books"][1]["askwyn"] = {{"disabledByPublisher", true}, {"sets", nlohmann::json::array()}};
    service["books"].push_back({{"id", "978-3"},
                                {"file", "books/first.epub"},
                                {"version", "1"},
                                {"sizeBytes", 5},
                                {"sha256", std::string(64, '0')}});
    service["accounts"][0]["askwynEnabled"] = true;
    std::filesystem::create_directories(fixture.demoDirectory() / "askwyn" / "978-1");
    fixture.writeDemoFile("askwyn/978-1/set-1.html", "<p>questions</p>");
    fixture.writeDemoFile("askwyn/progress.html", "<p>progress</p>");
    openSession();
  }

  void openSession()
  {
    if (session)
      session->applicationShutdown();
    session.reset();
    fixture.writeService();
    fixture.configure();
    session = fixture.createSession();
    ASSERT_TRUE(session);
    session->applicationStartup();
  }
  void signInAs(const std::string& account)
  {
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken(account), nullptr));
  }
  void signOut() { awaitTask(LexivaneUserService().signOut()); }
  std::shared_ptr<AskwynService> service() { return session->user()->askwynService(); }

  ManifestStatus manifest(const std::string& book)
  {
    std::vector<ManifestStatus> received;
    service()->getManifest(book, std::make_shared<JQTaskCallbackForAskwynManifest>(
                                     [&](const ManifestStatus& status) { received.push_back(status); }));
    VirtualScheduler::current().runUntilIdle();
    EXPECT_EQ(received.size(), 1u);
    return received.at(0);
  }
  std::shared_ptr<JQAskwynManifest> manifestOf(const std::string& book)
  {
    const auto status = manifest(book);
    const auto* success = std::get_if<ManifestStatus::Success>(&status.outcome);
    return success && success->value ? *success->value : nullptr;
  }
  // The state of each set of the manifest, in order.
  std::vector<std::int32_t> states(const std::shared_ptr<JQAskwynManifest>& manifest,
                                   std::vector<JQAskwynEnrichmentToken> tokens = {})
  {
    std::optional<StatesStatus> received;
    service()->getEnrichmentStatus(manifest, tokens, std::make_shared<JQTaskCallbackForAskwynEnrichmentStatus>(
                                                         [&](const StatesStatus& status) { received = status; }));
    VirtualScheduler::current().runUntilIdle();
    const auto* success = received ? std::get_if<StatesStatus::Success>(&received->outcome) : nullptr;
    if (!success || !success->value)
      return {-1};
    std::vector<std::int32_t> result;
    for (const auto token : manifest->getEnrichments()->tokens())
      result.push_back((*success->value)->getState(token));
    return result;
  }
  std::string contentURL(const std::string& book, const std::string& set)
  {
    auto delegate = std::make_shared<RecordingStringDelegate>();
    service()->getContentURL(book, set, delegate);
    VirtualScheduler::current().runUntilIdle();
    return delegate->answers.size() == 1 ? delegate->answers[0] : "answered " + std::to_string(delegate->answers.size());
  }
  std::string fileURL(const std::string& relative)
  {
    return "file://" + std::filesystem::canonical(fixture.demoDirectory()).string() + "/" + relative;
  }

  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
};

TEST_F(AskwynServiceTest, AManifestForABookWithSetsWithoutAndDisabledByItsPublisher)
{
  EXPECT_EQ(service(), nullptr) << "none while signed out";
  signInAs("robin");
  const auto sets = manifestOf("978-1");
  ASSERT_TRUE(sets);
  EXPECT_EQ(sets->getVersion(), "3");
  EXPECT_EQ(sets->getCreatedAt(), Date::fromISO8601("2023-09-01T08:00:00Z"));
  const auto& collection = *sets->getEnrichments();
  ASSERT_EQ(collection.count(), 2);
  const auto tokens = collection.tokens();
  EXPECT_EQ(collection.getId(tokens[1]), "set-2");
  EXPECT_EQ(collection.getType(tokens[1]), "assessments");
  EXPECT_EQ(collection.getSubType(tokens[1]), "summative");
  EXPECT_EQ(collection.getContentsCount(tokens[0]), 3);
  EXPECT_EQ(collection.getBookLocationCFI(tokens[1]), "epubcfi(/6/6[c2]!/4:0)");

  for (const char* without : {"978-3", "978-unknown"}) {
    const auto status = manifest(without);
    const auto* success = std::get_if<ManifestStatus::Success>(&status.outcome);
    ASSERT_TRUE(success) << without;
    EXPECT_FALSE(success->value) << without;
  }
  const auto disabled = manifest("978-2");
  const auto* failure = std::get_if<ManifestStatus::Failure>(&disabled.outcome);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, 403);
  EXPECT_EQ(failure->message, "Disabled by publisher");
}

TEST_F(AskwynServiceTest, StatesArePerAccountOpeningAPageCompletesAnIncompleteSetAndStatesAreKept)
{
  signInAs("robin");
  auto sets = manifestOf("978-1");
  EXPECT_EQ(states(sets), (std::vector<std::int32_t>{2, 0})) << "seeded from the service";
  const auto second = sets->getEnrichments()->tokens()[1];
  EXPECT_EQ(states(sets, {second}), (std::vector<std::int32_t>{0, 0})) << "only the sets asked for";

  EXPECT_EQ(contentURL("978-1", "set-1"), fileURL("askwyn/978-1/set-1.html"));
  EXPECT_EQ(states(sets), (std::vector<std::int32_t>{2, 0})) << "an answered set keeps its state";
  EXPECT_EQ(contentURL("978-1", "set-2"), "error 404 No question set set-2 for this book") << "its page is missing";
  EXPECT_EQ(states(sets), (std::vector<std::int32_t>{2, 0}));
  for (const char* hostile : {"../set-1", "set-1.html", "/etc/passwd", "set-1/../../service"})
    EXPECT_EQ(contentURL("978-1", hostile).substr(0, 9), "error 404") << hostile;

  signOut();
  signInAs("sam");
  sets = manifestOf("978-1");
  EXPECT_EQ(states(sets), (std::vector<std::int32_t>{0, 0}));
  contentURL("978-1", "set-1");
  EXPECT_EQ(states(sets), (std::vector<std::int32_t>{1, 0}));

  openSession();
  EXPECT_EQ(states(manifestOf("978-1")), (std::vector<std::int32_t>{1, 0})) << "sam's, kept";
  signOut();
  signInAs("robin");
  EXPECT_EQ(states(manifestOf("978-1")), (std::vector<std::int32_t>{2, 0})) << "robin's, untouched";
}

TEST_F(AskwynServiceTest, TheProgressPageCarriesTheBookAndItsStates)
{
  signInAs("robin");
  auto delegate = std::make_shared<RecordingStringDelegate>();
  service()->getProgressListUrl("978-1", delegate);
  service()->getProgressListUrl("978-unknown", delegate);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(delegate->answers, (std::vector<std::string>{fileURL("askwyn/progress.html?book=978-1&states=set-1:2,set-2:0"),
                                                         "error 404 No progress page for this book"}));
}

TEST_F(AskwynServiceTest, TheFeatureFollowsBrandAndAccountAndFailsOffline)
{
  signInAs("robin");
  EXPECT_TRUE(awaitTask(service()->isAskwynEnabled(JQBrandKeyEnum{0})));
  EXPECT_FALSE(awaitTask(service()->isAskwynEnabled(JQBrandKeyEnum{7})));

  NetworkMonitor::shared().setSimulatedOffline(true);
  try {
    awaitTask(service()->isAskwynEnabled(JQBrandKeyEnum{0}));
    ADD_FAILURE() << "answered offline";
  } catch (const LexivaneError& error) {
    EXPECT_EQ(error.domain(), JQTaskErrorDomainEnum::network);
    EXPECT_EQ(error.code(), 503);
  }
  const auto offline = manifest("978-1");
  const auto* failure = std::get_if<ManifestStatus::Failure>(&offline.outcome);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, 503);
  NetworkMonitor::shared().setSimulatedOffline(false);

  signOut();
  signInAs("sam");
  EXPECT_FALSE(awaitTask(service()->isAskwynEnabled(JQBrandKeyEnum{0}))) << "sam's account has no study questions";
}

TEST_F(AskwynServiceTest, AnswersComeAfterTheLatencyAndACancelledOneNeverOpensThePage)
{
  signInAs("robin");
  const auto sets = manifestOf("978-1");
  auto& clock = VirtualScheduler::current();
  std::vector<StatesStatus> received;
  service()->getEnrichmentStatus(sets, {}, std::make_shared<JQTaskCallbackForAskwynEnrichmentStatus>(
                                               [&](const StatesStatus& status) { received.push_back(status); }));
  clock.advance(0.49);
  EXPECT_TRUE(received.empty());
  clock.advance(0.02);
  EXPECT_EQ(received.size(), 1u);

  signOut();
  signInAs("sam");
  auto delegate = std::make_shared<RecordingStringDelegate>();
  const auto token = service()->getContentURL("978-1", "set-1", delegate);
  clock.advance(0.1);
  token->cancel();
  clock.runUntilIdle();
  EXPECT_EQ(delegate->answers, (std::vector<std::string>{"error -999 The request was cancelled."}));
  EXPECT_EQ(states(sets), (std::vector<std::int32_t>{0, 0})) << "the set was not opened";

  std::vector<ManifestStatus> cancelled;
  service()
      ->getManifest("978-1", std::make_shared<JQTaskCallbackForAskwynManifest>(
                                 [&](const ManifestStatus& status) { cancelled.push_back(status); }))
      ->cancel();
  clock.runUntilIdle();
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<ManifestStatus::Other>(cancelled[0].outcome));
}

} // namespace
