#include "platform/lexivane/books/JQHighlightCollectionSorter.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/Grouping.h"

#include <stdexcept>

namespace {

double& resultDelay()
{
  static auto& delay = TestHooks::clearedBeforeEachTest(*new double(0));
  return delay;
}

std::optional<std::string>& failure()
{
  static auto& message = TestHooks::clearedBeforeEachTest(*new std::optional<std::string>());
  return message;
}

bool& omitsEmptyGroups()
{
  static auto& omits = TestHooks::clearedBeforeEachTest(*new bool(false));
  return omits;
}

using Highlights = std::vector<std::pair<JQHighlightToken, JQBookLocation>>;

Task<std::vector<JQTableOfContentsHighlightGroup>> group(std::shared_ptr<const Highlights> highlights,
                                                         std::vector<std::optional<JQBookLocation>> entries,
                                                         std::vector<JQTableOfContentsToken> tokens, double delay,
                                                         std::optional<std::string> failure)
{
  auto grouping = runOnWorker([highlights, entries = std::move(entries), tokens] {
    std::vector<JQBookLocation> starts;
    starts.reserve(highlights->size());
    for (const auto& [token, start] : *highlights)
      starts.push_back(start);
    const auto members = Grouping::byLocation(entries, starts);
    std::vector<JQTableOfContentsHighlightGroup> groups;
    groups.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      JQTableOfContentsHighlightGroup entry{tokens[i], {}};
      entry.highlightTokens.reserve(members[i].size());
      for (const auto index : members[i])
        entry.highlightTokens.push_back((*highlights)[index].first);
      groups.push_back(std::move(entry));
    }
    return groups;
  });
  auto groups = co_await std::move(grouping);
  if (delay > 0) {
    auto wait = Task<>::sleep(delay);
    co_await wait;
  }
  Task<>::checkCancellation();
  if (failure)
    throw std::runtime_error(*failure);
  if (omitsEmptyGroups())
    std::erase_if(groups, [](const auto& group) { return group.highlightTokens.empty(); });
  co_return groups;
}

} // namespace

JQHighlightCollectionSorter::JQHighlightCollectionSorter(Highlights highlights)
    : highlights_(std::make_shared<const Highlights>(std::move(highlights)))
{
}

Task<std::vector<JQTableOfContentsHighlightGroup>>
JQHighlightCollectionSorter::groupAll(std::shared_ptr<const JQTableOfContentsCollection> toc,
                                      std::vector<JQTableOfContentsToken> tocTokens) const
{
  assertMainThread("JQHighlightCollectionSorter::groupAll");
  std::vector<std::optional<JQBookLocation>> entries;
  entries.reserve(tocTokens.size());
  for (const auto& token : tocTokens)
    entries.push_back(toc ? toc->getBookLocation(token) : std::nullopt);
  return group(highlights_, std::move(entries), std::move(tocTokens), resultDelay(), failure());
}

void JQHighlightCollectionSorter::setFailureForTesting(std::optional<std::string> message)
{
  failure() = std::move(message);
}

void JQHighlightCollectionSorter::setOmitsEmptyGroupsForTesting(bool omits)
{
  omitsEmptyGroups() = omits;
}

void JQHighlightCollectionSorter::setResultDelayForTesting(double seconds)
{
  resultDelay() = seconds;
}
