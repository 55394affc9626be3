#include "core/shared/viewmodels/TableOfContentsViewModel2.h"

#include "core/shared/viewmodels/TableOfContentsItemViewModel2.h"
#include "platform/dependencies/UnimplementedAction.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

namespace {

constexpr std::int32_t flatTokenLevel = 3;

std::string descriptionOf(std::exception_ptr error)
{
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "unknown error";
  }
}

} // namespace

std::shared_ptr<TableOfContentsViewModel2> TableOfContentsViewModel2::make(std::shared_ptr<Book> book)
{
  auto model = std::make_shared<TableOfContentsViewModel2>(std::move(book));
  spawn([](std::shared_ptr<TableOfContentsViewModel2> self) -> Task<> { co_await self->loadTOCIfNeeded(); }, model);
  return model;
}

TableOfContentsViewModel2::TableOfContentsViewModel2(std::shared_ptr<Book> book)
    : onDismissTOC(unimplementedAction(DECLARATION("TableOfContentsViewModel2.onDismissTOC"))),
      onCloseReader(unimplementedAction(DECLARATION("TableOfContentsViewModel2.onCloseReader"))),
      book_(std::move(book))
{
  assertMainThread("TableOfContentsViewModel2.init");
}

Task<> TableOfContentsViewModel2::loadTOCIfNeeded() { return loadTOCIfNeededOf(shared_from_this()); }

Task<> TableOfContentsViewModel2::loadTOCIfNeededOf(std::shared_ptr<TableOfContentsViewModel2> model)
{
  if (model->_flattenedTOC)
    co_return;
  // No suspension between the test and the store: concurrent callers share one load.
  if (!model->loadTOCTask)
    model->loadTOCTask = spawn(&TableOfContentsViewModel2::loadTOC, model);
  const auto waiting = model->loadTOCTask->value();
  co_await waiting;
}

Task<> TableOfContentsViewModel2::loadTOC(std::shared_ptr<TableOfContentsViewModel2> model)
{
  model->state = TOCState::loading;
  std::shared_ptr<JQTableOfContentsCollection> collection;
  std::exception_ptr failure;
  try {
    // A named task: g++ 12 destroys the temporaries of a co_await that throws twice.
    auto loading = model->book_->loadTableOfContents();
    collection = co_await std::move(loading);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    os_log(OSLogType::error, Log::general(), "Error loading table of contents: %@", descriptionOf(failure));
    model->state = TOCState::error;
  } else if (!collection) {
    os_log(OSLogType::error, Log::general(), "Unable to load table of contents");
    model->state = TOCState::error;
  } else {
    auto tokens = collection->tokensForLevel(flatTokenLevel);
    if (tokens.empty())
      tokens = collection->tokens(1);
    model->_flattenedTOC = FlattenedTOC{collection, std::move(tokens)};
    TableOfContentsItemViewModel2 root(collection, JQTableOfContentsToken::initWithId(0), -1);
    if (!root.hasChildren()) {
      model->state = TOCState::invalidTOC;
    } else {
      model->items = model->dataHandler.initialItems(root);
      model->state = TOCState::hasValidTOC;
    }
  }
  model->loadTOCTask.reset();
}
