#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"

#include "core/shared/viewmodels/AnnotationsFilterViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel2.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlightCollectionSorter.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"

namespace {

constexpr std::int32_t kindWithNote = 1;

std::string failureDescription(std::exception_ptr error)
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

WorkbookAnnotationsViewModel_V2::WorkbookAnnotationsViewModel_V2(
    std::shared_ptr<Book> book, std::shared_ptr<TableOfContentsViewModel2> tocViewModel,
    std::shared_ptr<JQBookReaderProtocol> bookReaderProtocol,
    std::shared_ptr<HighlighterListViewModel> highlighterListViewModel)
    : filterViewModel(std::make_shared<AnnotationsFilterViewModel>(std::move(highlighterListViewModel))),
      onNavigationAction(unimplemented<void(const JQBookLocation&)>(
          DECLARATION("WorkbookAnnotationsViewModel_V2.onNavigationAction"))),
      allHighlights_([](const std::shared_ptr<HighlightItem>& item) { return item->id; }), book_(std::move(book)),
      tocViewModel_(tocViewModel), bookReaderProtocol_(std::move(bookReaderProtocol)),
      tocExpandedStates_([](const TOCExpandedState& state) { return state.id; })
{
}

WorkbookAnnotationsViewModel_V2::~WorkbookAnnotationsViewModel_V2() = default;

std::shared_ptr<WorkbookAnnotationsViewModel_V2> WorkbookAnnotationsViewModel_V2::self()
{
  return std::static_pointer_cast<WorkbookAnnotationsViewModel_V2>(shared_from_this());
}

void WorkbookAnnotationsViewModel_V2::didMake()
{
  assertMainThread("WorkbookAnnotationsViewModel_V2.init");
  const std::weak_ptr<WorkbookAnnotationsViewModel_V2> weakSelf = self();
  // A rebuild reads the filter after it has been stored: in a task of its own.
  subscriptions_.push_back(filterViewModel->filter.publisher().sink(
      weakSelf, [weakSelf](WorkbookAnnotationsViewModel_V2&, const auto&) {
        spawn(&WorkbookAnnotationsViewModel_V2::refreshRowsIfAlive, weakSelf);
      }));
  if (book_)
    subscriptions_.push_back(book_->hightlightsPublisher({}).sink(
        weakSelf, [](WorkbookAnnotationsViewModel_V2& model, const std::shared_ptr<JQHighlightCollection>& collection) {
          model.setHighlightCollection(collection);
        }));
  subscriptions_.push_back(isActive.publisher().removeDuplicates().sink(
      weakSelf, [](WorkbookAnnotationsViewModel_V2& model, bool) { model.groupPendingSorter(); }));
}

std::shared_ptr<HighlightItem> WorkbookAnnotationsViewModel_V2::findHighlightItem(const JQHighlightToken& token) const
{
  const auto* found = allHighlights_.find(token.id());
  return found ? *found : nullptr;
}

void WorkbookAnnotationsViewModel_V2::setHighlightCollection(const std::shared_ptr<JQHighlightCollection>& collection)
{
  highlightCollection_ = collection;
  if (!collection)
    return;
  auto sorter = collection->getSorter();
  if (!sorter)
    return;
  rebuildAllHighlights(collection);
  // The published value reaches its subscribers before it is stored: read it as sent.
  if (isActive.value())
    startTOCGrouping(std::move(sorter));
  else
    sorter_ = std::move(sorter);
}

void WorkbookAnnotationsViewModel_V2::groupPendingSorter()
{
  if (highlightCollection_ && sorter_)
    startTOCGrouping(std::exchange(sorter_, nullptr));
}

void WorkbookAnnotationsViewModel_V2::startTOCGrouping(std::shared_ptr<JQHighlightCollectionSorter> sorter)
{
  if (tocGroupingTask_)
    tocGroupingTask_->cancel();
  tocGroupingTask_ = spawn(&WorkbookAnnotationsViewModel_V2::group, self(), std::move(sorter), ++groupingCount_);
}

Task<> WorkbookAnnotationsViewModel_V2::group(std::shared_ptr<WorkbookAnnotationsViewModel_V2> self,
                                              std::shared_ptr<JQHighlightCollectionSorter> sorter, std::uint64_t number)
{
  auto grouping = groupedByTOC(self, std::move(sorter));
  auto groups = co_await std::move(grouping);
  if (groups) {
    self->tocHighlightGroups_ = std::move(groups);
    auto rebuilding = refreshRows(self);
    co_await std::move(rebuilding);
  }
  // A newer grouping keeps its handle, so that the next one can still cancel it.
  if (self->groupingCount_ == number)
    self->tocGroupingTask_.reset();
}

Task<std::optional<WorkbookAnnotationsViewModel_V2::Groups>>
WorkbookAnnotationsViewModel_V2::groupedByTOC(std::shared_ptr<WorkbookAnnotationsViewModel_V2> self,
                                              std::shared_ptr<JQHighlightCollectionSorter> sorter)
{
  const auto toc = self->tocViewModel_.lock();
  if (!toc)
    co_return std::nullopt;
  auto loading = toc->loadTOCIfNeeded();
  co_await std::move(loading);
  const auto flattened = toc->flattenedTOC();
  if (!flattened || Task<>::isCancelled())
    co_return std::nullopt;
  std::optional<Groups> groups;
  std::exception_ptr failure;
  try {
    // A named task: g++ 12 destroys the temporaries of a co_await that throws twice.
    auto grouping = sorter->groupAll(flattened->collection, flattened->tokens);
    groups = co_await std::move(grouping);
  } catch (const CancellationError&) {
    co_return std::nullopt;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    os_log(OSLogType::error, Log::general(), "Unable to group highlights with TOC: %s", failureDescription(failure));
    co_return std::nullopt;
  }
  if (Task<>::isCancelled())
    co_return std::nullopt;
  co_return groups;
}

Task<> WorkbookAnnotationsViewModel_V2::refreshRowsIfAlive(std::weak_ptr<WorkbookAnnotationsViewModel_V2> weakSelf)
{
  if (auto self = weakSelf.lock()) {
    auto rebuilding = refreshRows(std::move(self));
    co_await std::move(rebuilding);
  }
}

Task<> WorkbookAnnotationsViewModel_V2::refreshRows(std::shared_ptr<WorkbookAnnotationsViewModel_V2> self)
{
  const auto collection = self->highlightCollection_;
  const auto groups = self->tocHighlightGroups_;
  const auto toc = self->tocViewModel_.lock();
  if (!collection || !groups || !toc)
    co_return;
  auto loading = toc->loadTOCIfNeeded();
  co_await std::move(loading);
  const auto flattened = toc->flattenedTOC();
  if (!flattened || !flattened->collection)
    co_return;
  self->sortedAndFilteredItemsForDisplay2 = self->makeRows(*groups, *flattened->collection, collection);
}

AnnotationRows WorkbookAnnotationsViewModel_V2::makeRows(const Groups& groups, const JQTableOfContentsCollection& toc,
                                                        const std::shared_ptr<JQHighlightCollection>& collection)
{
  if (tocExpandedStates_.empty())
    makeTOCExpandedStates(groups);
  // Sections that were not among the first groups open expanded too.
  for (const auto& group : groups)
    tocExpandedStates_.append(TOCExpandedState{group.tocToken.id(), true});
  rebuildAllHighlights(collection);
  const auto& filter = filterViewModel->filter.value();
  auto rows = makeAnnotationRows();
  bool anySection = false;
  for (const auto& group : groups) {
    std::vector<JQHighlightToken> selected;
    if (!filter)
      selected = group.highlightTokens;
    else if (filter->isHighlightsWithNotes())
      selected = collection->filterByKind(kindWithNote, group.highlightTokens);
    else
      selected = collection->filterByHighlighter(filter->highlighterValue(), group.highlightTokens);
    if (selected.empty())
      continue;
    const auto id = group.tocToken.id();
    rows.append(AnnotationRowType::section(AnnotationTOCItem{id, toc.getTitle(group.tocToken).value_or("")}));
    anySection = true;
    const auto* state = tocExpandedStates_.find(id);
    if (!state || !state->isExpanded)
      continue;
    for (const auto& token : selected)
      if (const auto* item = allHighlights_.find(token.id()))
        rows.append(AnnotationRowType::item(*item));
  }
  if (anySection)
    return rows;
  if (!filter)
    return makeAnnotationRows({AnnotationRowType::empty()});
  if (filter->isHighlightsWithNotes())
    return makeAnnotationRows({AnnotationRowType::emptyFilteredHighlightsWithNotes()});
  return makeAnnotationRows({AnnotationRowType::emptyFilteredHighlights()});
}

void WorkbookAnnotationsViewModel_V2::makeTOCExpandedStates(const Groups& groups)
{
  for (const auto& group : groups)
    tocExpandedStates_.append(TOCExpandedState{group.tocToken.id(), true});
}

void WorkbookAnnotationsViewModel_V2::rebuildAllHighlights(const std::shared_ptr<JQHighlightCollection>& collection)
{
  HighlightItems items([](const std::shared_ptr<HighlightItem>& item) { return item->id; });
  for (const auto& token : collection->tokens())
    items.append(std::make_shared<HighlightItem>(token, book_, collection));
  allHighlights_ = std::move(items);
}
