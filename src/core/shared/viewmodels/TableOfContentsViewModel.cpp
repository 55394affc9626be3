#include "core/shared/viewmodels/TableOfContentsViewModel.h"

#include "core/shared/dependencies/UserDataStoreClient.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

namespace {

constexpr std::int32_t recentSearchCount = 10;
constexpr std::int32_t flatListLevel = 3;

} // namespace

std::shared_ptr<TableOfContentsViewModel> TableOfContentsViewModel::make(std::shared_ptr<Book> book)
{
  auto model = std::make_shared<TableOfContentsViewModel>(std::move(book));
  spawn(&TableOfContentsViewModel::load, model);
  return model;
}

TableOfContentsViewModel::TableOfContentsViewModel(std::shared_ptr<Book> book) : book_(std::move(book))
{
  assertMainThread("TableOfContentsViewModel.init");
  const auto recent = userDataStore_().recentTocSearches(recentSearchCount);
  _recentTOCSearches.accept(recent);
  _filteredRecentTOCSearches.accept(recent);
}

const Driver<void>& TableOfContentsViewModel::dismissTOC()
{
  if (!dismissTOC_)
    dismissTOC_ = _dismissTOC.asDriver();
  return *dismissTOC_;
}

const Driver<void>& TableOfContentsViewModel::closeReader()
{
  if (!closeReader_)
    closeReader_ = _closeReader.asDriver();
  return *closeReader_;
}

Task<> TableOfContentsViewModel::load(std::shared_ptr<TableOfContentsViewModel> model)
{
  model->_isLoading.accept(true);
  std::shared_ptr<JQTableOfContentsCollection> collection;
  bool failed = false;
  try {
    // A named task: g++ 12 destroys the temporaries of a co_await that throws twice.
    auto loading = model->book_->loadTableOfContents();
    collection = co_await std::move(loading);
  } catch (...) {
    failed = true;
  }
  if (failed)
    os_log(OSLogType::error, Log::error(), "Unable to load table of contents");
  if (collection) {
    auto root = std::make_shared<TableOfContentsItemViewModel>(collection, JQTableOfContentsToken::initWithId(0));
    auto tokens = collection->tokensForLevel(flatListLevel);
    if (tokens.empty())
      tokens = collection->tokens(1);
    Items flat;
    flat.reserve(tokens.size());
    for (const auto& token : tokens)
      flat.push_back(std::make_shared<TableOfContentsItemViewModel>(collection, token));
    model->_rootItem.accept(root);
    model->_flattenedItems.accept(flat);
  }
  model->_isLoading.accept(false);
}
