#include "core/shared/viewmodels/ReaderViewModel.h"

#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/operators/CompactMap.h"
#include "platform/reactive/operators/Skip.h"

#include <charconv>

namespace {

std::vector<std::string> localisedFontItems()
{
  return {NSLocalizedString("Default font"), NSLocalizedString("SansSerif"), NSLocalizedString("Old Style"),
          NSLocalizedString("Modern"),       NSLocalizedString("Humanist"),  NSLocalizedString("Monospace"),
          NSLocalizedString("Open Dyslexic")};
}

} // namespace

std::shared_ptr<ReaderViewModel> ReaderViewModel::make(std::shared_ptr<BookViewModel> bookViewModel,
                                                       std::shared_ptr<JQBookReaderProtocol> navigationProtocol,
                                                       std::shared_ptr<HighlighterListViewModel> highlighterListViewModel)
{
  auto model = std::make_shared<ReaderViewModel>(std::move(bookViewModel), std::move(navigationProtocol),
                                                 std::move(highlighterListViewModel));
  model->start();
  return model;
}

ReaderViewModel::ReaderViewModel(std::shared_ptr<BookViewModel> bookViewModel,
                                 std::shared_ptr<JQBookReaderProtocol> navigationProtocol,
                                 std::shared_ptr<HighlighterListViewModel> highlighterListViewModel)
    : navigationProtocol(std::move(navigationProtocol)), bookViewModel(std::move(bookViewModel)),
      canBookContinuousScroll(this->navigationProtocol->canSetContinuousScroll()), fontItems(localisedFontItems()),
      highlighterListViewModel(std::move(highlighterListViewModel)),
      _hasPreviousPage(this->navigationProtocol->hasPreviousPage()),
      _hasNextPage(this->navigationProtocol->hasNextPage())
{
  assertMainThread("ReaderViewModel.init");
  restoreViewerSettings();
}

ReaderViewModel::~ReaderViewModel() = default;

std::shared_ptr<ReaderViewModel> ReaderViewModel::self()
{
  return std::static_pointer_cast<ReaderViewModel>(shared_from_this());
}

std::weak_ptr<ReaderViewModel> ReaderViewModel::weakSelf() { return self(); }

const TovarinUserStorageEntityClient& ReaderViewModel::tovarinUserStore() const { return tovarinUserStore_(); }

std::string ReaderViewModel::key(const char* keyText) const { return keyText + bookViewModel->book()->id(); }

std::shared_ptr<StorageEntity> ReaderViewModel::child(const char* entityName) const
{
  return tovarinUserStore().getOrCreateChild(entityName);
}

void ReaderViewModel::restoreViewerSettings()
{
  const auto verticalSwipe = child("VerticalSwipeIsOnUserDefaultKey");
  navigationProtocol->setSwipeOrientationVertical(verticalSwipe && verticalSwipe->getBool(key(bookVerticalSwipeKey)));

  // The viewer itself is switched when the reader starts.
  _isContinuousScrollingOn.accept(storedContinuousScrolling() && navigationProtocol->canSetContinuousScroll());

  navigationProtocol->setFastHighlightMode(storedFastHighlighting());

  if (navigationProtocol->canSetFacingPages()) {
    const auto facingPages = child("FacingPagesEntity");
    navigationProtocol->setPreferFacingPages(facingPages && facingPages->getBool(key(bookFacingPagesKey)));
  }

  if (const auto size = storedTextSize(); size != -1)
    navigationProtocol->setTextSize(static_cast<std::int32_t>(size));
}

void ReaderViewModel::start()
{
  if (bookViewModel->hasPageLabels())
    spawn(&ReaderViewModel::loadPageLabels, self(), bookViewModel);
  else
    flattenedTOCItems = bookViewModel->tableOfContentsViewModel()->flattenedItems();

  _navigationDestination.asDriver().skip(1).compactMap().drive(
      weakSelf(), [](ReaderViewModel& model, const JQBookLocation& location) { model.navigateToDestination(location); })
      .disposed(disposeBag());

  applyStoredContentSettings();
}

ReaderViewModel::PageLabelItems
ReaderViewModel::makePageLabelItems(const std::vector<JQPageLabelToken>& tokens,
                                    const std::shared_ptr<const JQPageLabelCollection>& collection)
{
  PageLabelItems items;
  items.reserve(tokens.size());
  for (const auto& token : tokens)
    items.push_back(PageLabelItem{token, collection});
  return items;
}

void ReaderViewModel::setPageLabels(PageLabelList labels)
{
  pageLabels_ = std::move(labels);
  _pageLabelsBehaviorSubject.onNext(pageLabels_);
}

std::optional<std::int64_t> ReaderViewModel::wholeNumber(std::string_view text)
{
  const bool signed_ = !text.empty() && (text.front() == '+' || text.front() == '-');
  const auto digits = signed_ ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  // from_chars takes a minus sign but no plus sign.
  const auto number = !text.empty() && text.front() == '+' ? digits : text;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size())
    return std::nullopt;
  return value;
}

Task<> ReaderViewModel::loadPageLabels(std::shared_ptr<ReaderViewModel> self,
                                       std::shared_ptr<BookViewModel> bookViewModel)
{
  std::shared_ptr<JQPageLabelCollection> collection;
  bool failed = false;
  try {
    // A named task: g++ 12 destroys the temporaries of a co_await that throws twice.
    auto loading = bookViewModel->book()->getPageLabels();
    collection = co_await std::move(loading);
  } catch (...) {
    failed = true;
  }
  if (failed) {
    os_log(OSLogType::error, Log::general(), "Unable to load page labels");
    co_return;
  }
  if (!collection)
    co_return;
  auto items = makePageLabelItems(collection->tokens(), collection);
  // From the last label down to the second; the first is left out.
  std::optional<std::int64_t> largest;
  for (std::size_t index = items.size(); index-- > 1;) {
    const auto label = items[index].label();
    if (label.empty())
      continue;
    if ((largest = wholeNumber(label)))
      break;
  }
  self->largestIntegerLabel = largest;
  self->setPageLabels(std::make_shared<const PageLabelItems>(std::move(items)));
}

void ReaderViewModel::navigateToDestination(const JQBookLocation& location)
{
  logDebug("ReaderViewModel:navigationDestination navigate to " + location.getCFI());
  navigationProtocol->navigate(location);
}
