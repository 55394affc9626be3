#include "core/mac/coordinators/Reader/PageLabelsCoordinator.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"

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
  PageLabels sorted;
  sorted.reserve(merged.size());
  for (const auto& entry : merged) {
    auto at = sorted.end();
    if (entry.location)
      while (at != sorted.begin() && entry.location->compare(std::prev(at)->second) == 0)
        --at;
    sorted.emplace(at, entry.label, entry.location);
  }
  return sorted;
}
