#include "core/mac/coordinators/Reader/PageLabelsCoordinator.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"

#include <algorithm>

namespace {

Task<> load(std::shared_ptr<Book> book, std::weak_ptr<PageLabelsCoordinator> coordinator)
{
  std::shared_ptr<JQPageLabelCollection> collection;
  try {
    auto loading = book->getPageLabels();
    collection = co_await loading;
  } catch (...) {
    // A book whose labels cannot be read has none.
  }
  auto self = coordinator.lock();
  if (!self || !collection)
    co_return;
  PageLabelsCoordinator::PageLabels labels;
  for (const auto& token : collection->tokens())
    labels.emplace_back(collection->getPageLabel(token), collection->getBookLocation(token));
  self->pageLabelsFromLoad = std::move(labels);
}

} // namespace

PageLabelsCoordinator::PageLabelsCoordinator(std::weak_ptr<BookViewModel> bookViewModel)
    : bookViewModel(std::move(bookViewModel))
{
}

void PageLabelsCoordinator::loadPageLabels()
{
  auto model = bookViewModel.lock();
  if (!model || !model->book())
    return;
  spawn(load, model->book(), weak_from_this());
}

void PageLabelsCoordinator::updatePageLabels(const std::shared_ptr<TableOfContentsItemViewModel>&)
{
  auto sorted = pageLabelsFromLoad;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    if (!a.second || !b.second)
      return a.second && !b.second;
    return a.second->compare(b.second) == 0;
  });
  pageLabels.send(sorted);
}
