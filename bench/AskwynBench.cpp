// The study questions of a book of 300 question sets:
//  - the manifest received (with its status request) and the margin's 300 tokens handed
//    over in a new order (one more status request), both answered at once (goal: under
//    20 ms). Baseline: the 300 tokens and their states copied into plain containers;
//  - a report of 50 visible sets, the first one new each time (goal: under 1 ms).
//    Baseline: the 50 ids filtered against a list of closed ids;
//  - 100 margin cards refreshed for their sets (goal: under 10 ms). Baseline: 100 plain
//    labels given a new text.
#include "Baseline.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/SessionClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/lexivane/study/AskwynService.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "platform/lexivane/study/JQAskwynManifest.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynEnrichmentStatus.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynManifest.h"
#include "platform/lexivane/viewer/JQContentPoiAskwyn.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int setCount = 300;

std::shared_ptr<JQAskwynManifest> manifestOfSets()
{
  std::vector<JQAskwynEnrichmentCollection::Set> sets;
  for (int index = 0; index < setCount; ++index)
    sets.push_back({"set-" + std::to_string(index), "assessments", index % 3 ? "formative" : "summative",
                    index % 5, "epubcfi(/6/" + std::to_string(2 * index + 2) + "!/4:0)"});
  return std::make_shared<JQAskwynManifest>("bench", "1", std::nullopt,
                                            std::make_shared<const JQAskwynEnrichmentCollection>(std::move(sets)));
}

// Answers at once: every set is complete.
class ImmediateService : public AskwynService {
public:
  Task<bool> isAskwynEnabled(JQBrandKeyEnum) override { co_return true; }
  Token getManifest(const std::string&, std::shared_ptr<JQTaskCallbackForAskwynManifest> delegate) override
  {
    delegate->call({JQTaskCallbackForAskwynManifest::Status::Success{manifest}});
    return nullptr;
  }
  Token getEnrichmentStatus(const std::shared_ptr<JQAskwynManifest>&, const std::vector<JQAskwynEnrichmentToken>& tokens,
                            std::shared_ptr<JQTaskCallbackForAskwynEnrichmentStatus> delegate) override
  {
    ++statusRequests;
    std::map<std::int32_t, std::int32_t> states;
    for (const auto& token : tokens)
      states[token.id] = 1;
    delegate->call({JQTaskCallbackForAskwynEnrichmentStatus::Status::Success{
        std::make_shared<JQAskwynEnrichmentStatusCollection>(std::move(states))}});
    return nullptr;
  }
  Token getContentURL(const std::string&, const std::string&, std::shared_ptr<JQTaskDelegateForString>) override
  {
    return nullptr;
  }
  Token getProgressListUrl(const std::string&, std::shared_ptr<JQTaskDelegateForString>) override { return nullptr; }

  std::shared_ptr<JQAskwynManifest> manifest = manifestOfSets();
  int statusRequests = 0;
};

std::vector<JQAskwynEnrichmentToken> allTokens()
{
  std::vector<JQAskwynEnrichmentToken> tokens;
  for (int index = 1; index <= setCount; ++index)
    tokens.push_back({index});
  return tokens;
}

std::shared_ptr<AskwynCoordinator> coordinatorWithSets()
{
  auto coordinator =
      std::make_shared<AskwynCoordinator>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::nullopt);
  coordinator->hasAskwyn = true;
  coordinator->askwynViewModel()->enrichments = manifestOfSets()->getEnrichments();
  return coordinator;
}

// A signed-out account view model whose study-question flag the benchmark switches.
std::shared_ptr<UserViewModel> accountModel()
{
  return withDependencies(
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
}

void BM_ManifestToMarginTokensAndTheirStatusRequest(benchmark::State& state)
{
  const auto service = std::make_shared<ImmediateService>();
  const auto user = accountModel();
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "bench";
  const auto book = std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(std::move(fields))));
  const auto coordinator = withDependencies(
      [&](DependencyValues& values) {
        UserServiceClient users;
        users.askwynService = [service]() -> std::shared_ptr<AskwynService> { return service; };
        setUserService(values, users);
        setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue());
      },
      [&] {
        return std::make_shared<AskwynCoordinator>(nullptr, book, user, nullptr, nullptr, nullptr, nullptr,
                                                   std::nullopt);
      });
  coordinator->bindViewModel();
  auto tokens = allTokens();
  for (auto _ : state) {
    // The flag turning true again asks for the manifest again; its sets then reach the margin.
    user->askwynIsEnabled = false;
    user->askwynIsEnabled = true;
    std::rotate(tokens.begin(), tokens.begin() + 1, tokens.end());
    coordinator->updateGutterTokens(tokens);
  }
  if (!coordinator->hasAskwyn.value() || coordinator->state({1}) != 1)
    state.SkipWithError("the manifest or the states did not arrive");
  runBaseline(state, [&] {
    std::vector<JQAskwynEnrichmentToken> copy(tokens);
    std::map<std::int32_t, std::int32_t> states;
    for (const auto& token : copy)
      states[token.id] = 1;
    benchmark::DoNotOptimize(states);
  });
}
BENCHMARK(BM_ManifestToMarginTokensAndTheirStatusRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VisibleReportOf50Sets(benchmark::State& state)
{
  const auto coordinator = coordinatorWithSets();
  for (int id = 200; id < 250; ++id)
    coordinator->closeNudge({id});
  std::vector<std::vector<JQContentPoiAskwyn>> reports(2);
  for (int id = 1; id <= 50; ++id) {
    reports[0].emplace_back(10.0 * id, JQAskwynEnrichmentToken{id}, 1, 1, 3);
    reports[1].emplace_back(10.0 * id, JQAskwynEnrichmentToken{51 - id}, 1, 1, 3);
  }
  std::size_t turn = 0;
  for (auto _ : state)
    coordinator->handleVisiblePOIs(reports[turn++ % 2]);
  const std::vector<std::int32_t> closed{200, 201, 202};
  runBaseline(state, [&] {
    std::vector<std::int32_t> open;
    for (const auto& poi : reports[turn++ % 2])
      if (std::find(closed.begin(), closed.end(), poi.enrichment().id) == closed.end())
        open.push_back(poi.enrichment().id);
    benchmark::DoNotOptimize(open);
  });
}
BENCHMARK(BM_VisibleReportOf50Sets)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HundredMarginCardsUpdated(benchmark::State& state)
{
  registerUIKitScenes();
  registerReaderPanelScenes();
  const auto coordinator = coordinatorWithSets();
  std::vector<std::shared_ptr<AskwynGutterItemViewController>> cards;
  for (int id = 1; id <= 100; ++id) {
    cards.push_back(coordinator->makeGutterItemViewController());
    cards.back()->configure(coordinator, {id}, [](auto) {}, [] {});
  }
  std::map<std::int32_t, std::int32_t> states;
  for (int id = 1; id <= 100; ++id)
    states[id] = id % 4;
  coordinator->askwynViewModel()->askwynStatusCollection =
      std::make_shared<JQAskwynEnrichmentStatusCollection>(states);
  for (auto _ : state)
    for (int id = 1; id <= 100; ++id)
      benchmark::DoNotOptimize(cards[id - 1]->update({id}));
  std::vector<std::shared_ptr<NSTextField>> labels;
  for (int id = 1; id <= 100; ++id)
    labels.push_back(NSTextField::labelWithString(""));
  int round = 0;
  runBaseline(state, [&] {
    ++round;
    for (const auto& label : labels)
      label->setStringValue("Review Practice Questions " + std::to_string(round));
  });
}
BENCHMARK(BM_HundredMarginCardsUpdated)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
