#include "core/shared/viewmodels/HighlighterListViewModel.h"

#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/LocalizedCompare.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/JQHighlighter.h"

#include <nlohmann/json.hpp>

#include <algorithm>

HighlighterListViewModel::HighlighterListViewModel()
    : userService_(std::make_unique<Dependency<UserServiceClient>>(__FILE__, __LINE__)),
      anonymousUserStore_(std::make_unique<Dependency<AnonymousUserStorageEntityClient>>(__FILE__, __LINE__)),
      date_(std::make_unique<Dependency<DateClient>>(__FILE__, __LINE__))
{
}

HighlighterListViewModel::~HighlighterListViewModel() = default;

std::shared_ptr<HighlighterListViewModel> HighlighterListViewModel::make()
{
  assertMainThread("HighlighterListViewModel::make");
  std::shared_ptr<HighlighterListViewModel> model(new HighlighterListViewModel());
  model->subscribe();
  return model;
}

void HighlighterListViewModel::subscribe()
{
  // The stored record is read first: the framework may deliver during the subscription,
  // and that delivery's save must not replace the record with an empty one.
  loadRecentHighlighters();
  const std::weak_ptr<HighlighterListViewModel> weakSelf = weak_from_this();
  (*userService_)()
      .observeHighlighters()
      .sink([weakSelf](const HighlighterList& list) {
        if (const auto self = weakSelf.lock())
          self->updateHighlighters(list);
      })
      .store(subscriptions_);
}

IdentifiedHighlighters HighlighterListViewModel::emptyIdentified() { return identified({}); }

IdentifiedHighlighters HighlighterListViewModel::identified(const HighlighterList& highlighters)
{
  // A GUID that comes twice keeps its first highlighter.
  return IdentifiedHighlighters([](const std::shared_ptr<JQHighlighter>& highlighter) { return highlighter->getGUID(); },
                                highlighters);
}

void HighlighterListViewModel::updateHighlighters(const HighlighterList& delivered)
{
  assertMainThread("HighlighterListViewModel::updateHighlighters");
  HighlighterList working;
  working.reserve(delivered.size());
  for (const auto& highlighter : delivered)
    if (highlighter)
      working.push_back(highlighter);

  std::shared_ptr<JQHighlighter> chosen;
  auto found = std::find_if(working.begin(), working.end(), [](const auto& h) { return h->isActive(); });
  bool makeActive = false;
  if (found == working.end()) {
    found = std::find_if(working.begin(), working.end(), [](const auto& h) { return !h->isSubscribed(); });
    makeActive = found != working.end();
  }
  if (found != working.end()) {
    chosen = *found;
    working.erase(found);
    if (makeActive)
      chosen->makeActive();
  }

  std::stable_sort(working.begin(), working.end(), [](const auto& lhs, const auto& rhs) {
    return localizedStandardCompare(lhs->getLabel(), rhs->getLabel()) == ComparisonResult::orderedAscending;
  });

  if (chosen) {
    working.insert(working.begin(), chosen);
    activeHighlighter = chosen;
    markHighlighterUsed(*chosen);
  }
  sortByRecentUse(working);
  allHighlighters = working;
  saveRecentHighlighters();
  HighlighterList own;
  for (const auto& highlighter : working)
    if (!highlighter->isSubscribed())
      own.push_back(highlighter);
  myHighlighters = identified(own);
}

void HighlighterListViewModel::markHighlighterUsed(const JQHighlighter& highlighter)
{
  highlighterUsage_[highlighter.getGUID()] = (*date_)().now();
}

void HighlighterListViewModel::sortByRecentUse(HighlighterList& highlighters) const
{
  const auto lastUse = [this](const JQHighlighter& highlighter) {
    const auto found = highlighterUsage_.find(highlighter.getGUID());
    return found == highlighterUsage_.end() ? std::optional<Date>() : std::optional<Date>(found->second);
  };
  std::vector<std::pair<std::optional<Date>, std::shared_ptr<JQHighlighter>>> keyed;
  keyed.reserve(highlighters.size());
  for (const auto& highlighter : highlighters)
    keyed.emplace_back(lastUse(*highlighter), highlighter);
  // Latest first; never used counts as the distant past.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& lhs, const auto& rhs) {
    if (!rhs.first)
      return lhs.first.has_value();
    return lhs.first && *lhs.first > *rhs.first;
  });
  for (std::size_t at = 0; at < keyed.size(); ++at)
    highlighters[at] = std::move(keyed[at].second);
}

void HighlighterListViewModel::loadRecentHighlighters()
{
  highlighterUsage_.clear();
  const std::string text = (*anonymousUserStore_)().getText(recentHighlightersKey);
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object())
    return;
  std::map<std::string, Date> usage;
  for (const auto& [guid, seconds] : json.items()) {
    if (!seconds.is_number())
      return;
    usage[guid] = Date(seconds.get<double>());
  }
  highlighterUsage_ = std::move(usage);
}

void HighlighterListViewModel::saveRecentHighlighters() const
{
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [guid, date] : highlighterUsage_)
    json[guid] = date.timeIntervalSince1970();
  std::string text;
  try {
    text = json.dump();
  } catch (const nlohmann::json::exception&) {
    return; // a GUID that is not UTF-8 cannot be written
  }
  (*anonymousUserStore_)().setText(text, recentHighlightersKey);
}
