#include "core/mac/coordinators/Reader/PageLabelsCoordinator.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace {

Task<> load(std::shared_ptr<Book> book, std::weak_ptr<PageLabelsCoordinator> coordinator)
{
  std::shared_ptr<JQPageLabelCollection> collection;
  try {
    auto loading = book->getPageLabels();
    collection = co_await loading;
  } catch (...) {
    // A book whose labels cannot be read keeps what its table of contents gives.
  }
  auto self = coordinator.lock();
  if (!self || !collection)
    co_return;
  PageLabelsCoordinator::PageLabels labels;
  for (const auto& token : collection->tokens())
    labels.emplace_back(collection->getPageLabel(token), collection->getBookLocation(token));
  self->pageLabelsFromLoad = std::move(labels);
  self->updatePageLabels(nullptr);
}

std::optional<std::string> cfiOf(const std::optional<JQBookLocation>& location)
{
  return location ? std::optional<std::string>(location->getCFI()) : std::nullopt;
}

// Whether the root has entries below it worth walking.
bool hasEntries(const std::shared_ptr<TableOfContentsItemViewModel>& root)
{
  return root && root->hasChildren();
}

} // namespace

PageLabelsCoordinator::PageLabelsCoordinator(std::weak_ptr<BookViewModel> bookViewModel)
    : bookViewModel(std::move(bookViewModel))
{
}

void PageLabelsCoordinator::start() { loadPageLabels(); }

void PageLabelsCoordinator::loadPageLabels()
{
  assertMainThread("PageLabelsCoordinator.loadPageLabels");
  auto model = bookViewModel.lock();
  if (!model || !model->book())
    return;
  spawn(load, model->book(), std::weak_ptr<PageLabelsCoordinator>(shared_from_this()));
}

void PageLabelsCoordinator::updatePageLabels(const std::shared_ptr<TableOfContentsItemViewModel>& rootItem)
{
  auto model = bookViewModel.lock();
  if (!model)
    return;
  if (rootItem)
    lastRootItem_ = rootItem;
  const auto root = model->hasPageLabels() ? lastRootItem_ : nullptr;
  if (pageLabelsFromLoad.empty()) {
    PageLabels collected;
    if (hasEntries(root))
      for (const auto& child : root->children())
        collectPageLabelLocations(child, collected);
    pageLabels.send(collected);
    return;
  }
  LabelEntries collected;
  if (hasEntries(root))
    for (const auto& child : root->children())
      collectPageLabels(child, collected);
  if (collected.empty()) {
    pageLabels.send(pageLabelsFromLoad);
    return;
  }
  pageLabels.send(sortedByLocation(mergePageLabels(collected, pageLabelsFromLoad)));
}

void PageLabelsCoordinator::collectPageLabels(const std::shared_ptr<TableOfContentsItemViewModel>& item,
                                              LabelEntries& into)
{
  auto label = item->pageLabel();
  if (!label.empty()) {
    auto location = item->location();
    auto cfi = cfiOf(location);
    into.push_back({std::move(label), std::move(location), std::move(cfi)});
  }
  if (item->hasChildren())
    for (const auto& child : item->children())
      collectPageLabels(child, into);
}

void PageLabelsCoordinator::collectPageLabelLocations(const std::shared_ptr<TableOfContentsItemViewModel>& item,
                                                      PageLabels& into)
{
  auto label = item->pageLabel();
  if (!label.empty())
    into.emplace_back(std::move(label), item->location());
  if (item->hasChildren())
    for (const auto& child : item->children())
      collectPageLabelLocations(child, into);
}

PageLabelsCoordinator::LabelEntries PageLabelsCoordinator::mergePageLabels(const LabelEntries& collected,
                                                                           const PageLabels& loaded)
{
  LabelEntries merged;
  merged.reserve(collected.size() + loaded.size());
  std::unordered_set<std::string> taken;
  bool absentTaken = false;
  auto add = [&](const std::string& label, const std::optional<JQBookLocation>& location,
                 std::optional<std::string> cfi) {
    if (cfi ? !taken.insert(*cfi).second : std::exchange(absentTaken, true))
      return;
    merged.push_back({label, location, std::move(cfi)});
  };
  for (const auto& entry : collected)
    add(entry.label, entry.location, entry.cfi);
  for (const auto& [label, location] : loaded)
    add(label, location, cfiOf(location));
  return merged;
}

PageLabelsCoordinator::PageLabels PageLabelsCoordinator::sortedByLocation(const LabelEntries& merged)
{
  // Insertion by the rule, over indices. An entry without a place is never moved and
  // never passed, so only the run after the last such entry is open; that run is in
  // order, and an entry's walk back through it stops where a binary search finds it:
  // before the first entry whose place its own lies before.
  std::vector<std::size_t> order;
  order.reserve(merged.size());
  std::size_t open = 0;
  for (std::size_t index = 0; index < merged.size(); ++index) {
    const auto& location = merged[index].location;
    if (!location) {
      order.push_back(index);
      open = order.size();
      continue;
    }
    const auto at = std::upper_bound(order.begin() + std::ptrdiff_t(open), order.end(), index,
                                     [&](std::size_t entry, std::size_t other) {
                                       return merged[entry].location->compare(merged[other].location) == 0;
                                     });
    order.insert(at, index);
  }
  PageLabels sorted;
  sorted.reserve(merged.size());
  for (const auto index : order)
    sorted.emplace_back(merged[index].label, merged[index].location);
  return sorted;
}
