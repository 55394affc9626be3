#include "core/shared/viewmodels/ReaderViewModel.h"

#include "core/shared/viewmodels/BackToPageViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/operators/CombineLatest.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Just.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/reactive/operators/Skip.h"
#include "platform/reactive/operators/Throttle.h"
#include "platform/reactive/operators/WithLatestFrom.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double sliderThrottle = 1.0;
// Reserved for the developers' crash-reporting test.
constexpr std::string_view crashTestPage = "**TUPLOVZ**";

const std::optional<JQBookLocation>& locationOf(const PageLabelItem& item) { return item.location(); }
std::optional<JQBookLocation> locationOf(const std::shared_ptr<TableOfContentsItemViewModel>& item)
{
  return item->location();
}

// The entries of a list that have a location, in list order, and whether those
// locations ascend: then a binary search finds what the walk of indexOf finds. Made
// again for each new list; the slider follows every scroll of the reader.
struct LocatedEntries {
  std::shared_ptr<const void> list; // held, so that its address is never another list's
  std::vector<std::pair<std::size_t, JQBookLocation>> located;
  bool ascending = false;

  template <class List>
  void update(const List& list)
  {
    if (list.get() == this->list.get())
      return;
    this->list = list;
    located.clear();
    for (std::size_t index = 0; index < list->size(); ++index)
      if (const auto& entry = locationOf((*list)[index]))
        located.emplace_back(index, *entry);
    ascending = std::adjacent_find(located.begin(), located.end(), [](const auto& a, const auto& b) {
                  return a.second.compare(b.second) == 2;
                }) == located.end();
  }
};

// The first entry at or after the location; past every entry, the last entry that has a
// location, when it lies before it.
template <class List>
std::optional<std::size_t> indexOf(const JQBookLocation& location, const List& list, LocatedEntries& entries)
{
  if (!list || list->empty())
    return std::nullopt;
  entries.update(list);
  const auto& located = entries.located;
  if (located.empty())
    return std::nullopt;
  std::optional<std::size_t> found;
  if (entries.ascending) {
    const auto first = std::partition_point(located.begin(), located.end(),
                                            [&](const auto& entry) { return location.compare(entry.second) == 2; });
    if (first != located.end())
      found = first->first;
  } else {
    const auto first = std::find_if(located.begin(), located.end(),
                                    [&](const auto& entry) { return location.compare(entry.second) != 2; });
    if (first != located.end())
      found = first->first;
  }
  if (found)
    return found;
  if (located.back().second.compare(location) == 0)
    return located.back().first;
  return std::nullopt;
}

// 0 to 1 along the list; a list of one entry has only the start.
template <class List>
float positionOf(const JQBookLocation& location, const List& list, LocatedEntries& entries)
{
  const auto index = indexOf(location, list, entries);
  if (!index || list->size() < 2)
    return 0.0F;
  return static_cast<float>(*index) / static_cast<float>(list->size() - 1);
}

// The entry under the slider at that position.
template <class List>
std::optional<typename List::element_type::value_type> entryAt(float position, const List& list)
{
  if (!list || list->empty() || std::isnan(position))
    return std::nullopt;
  const float count = static_cast<float>(list->size());
  float index = std::floor(count * position);
  index = std::min(index, count - 1.0F);
  if (index < 1.0F)
    index = 0.0F;
  return (*list)[static_cast<std::size_t>(index)];
}

} // namespace

ReaderViewModel::PageLabelString ReaderViewModel::pageLabelString(const std::string& label,
                                                                  const PageLabelList& list) const
{
  if (!list)
    return {};
  const auto found =
      std::find_if(list->begin(), list->end(), [&](const PageLabelItem& item) { return item.label() == label; });
  if (found == list->end())
    return {};
  const bool whole = !label.empty() && wholeNumber(label).has_value();
  return {label, whole && largestIntegerLabel ? std::optional(std::to_string(*largestIntegerLabel)) : std::nullopt};
}

Observable<ReaderViewModel::TOCList> ReaderViewModel::tocList() const
{
  if (!flattenedTOCItems)
    return Observable<TOCList>::just(nullptr);
  return flattenedTOCItems->map([](const TOCItems& items) { return std::make_shared<const TOCItems>(items); });
}

void ReaderViewModel::bindNavigationEvents(const Observable<JQBookLocation>& navigationEvents,
                                           const Observable<void>& navigationHistoryCleared,
                                           const Observable<JQBookLocation>& scrollEvents)
{
  assertMainThread("ReaderViewModel.bindNavigationEvents");
  navigationEventsRelayBag.emplace();
  auto& bag = *navigationEventsRelayBag;
  const auto weak = weakSelf();

  navigationEvents
      .subscribe(weak,
                 [](ReaderViewModel& model, const JQBookLocation& location) {
                   model.navigationEventsRelay.accept(location);
                   model.navigationEventsSubject.send(location);
                   // Speech no longer moves the page once the user has.
                   if (model._ttsIsOn.value() && model._readAloudViewModel)
                     model._readAloudViewModel->stopAutoScrollOnManualNavigation();
                 })
      .disposed(bag);
  scrollEvents.subscribe(weak, [](ReaderViewModel& model, const JQBookLocation& location) {
    model.scrollEvents.accept(location);
  }).disposed(bag);
  Observable<void>::merge(navigationEvents.map([](const JQBookLocation&) {}), navigationHistoryCleared)
      .subscribe(weak, [](ReaderViewModel& model) { model.backToPageViewModel()->updateBackToPageButton(); })
      .disposed(bag);

  const auto locations = Observable<JQBookLocation>::merge(navigationEvents, scrollEvents);
  if (bookViewModel->book()->containsPageLabels()) {
    combineLatest(locations, _pageLabelsBehaviorSubject.asObservable())
        .throttle(sliderThrottle, true)
        .map([entries = std::make_shared<LocatedEntries>()](const std::tuple<JQBookLocation, PageLabelList>& pair) {
          return positionOf(std::get<0>(pair), std::get<1>(pair), *entries);
        })
        .bind(_scrubberValue)
        .disposed(bag);
    const auto book = bookViewModel->book();
    auto labels = locations.map([book](const JQBookLocation& location) { return book->pageLabel(location); })
                      .distinctUntilChanged();
    combineLatest(labels, _pageLabelsBehaviorSubject.asObservable())
        .subscribe(weak,
                   [](ReaderViewModel& model, const std::tuple<std::string, PageLabelList>& pair) {
                     model._currentPageLabelString.accept(
                         model.pageLabelString(std::get<0>(pair), std::get<1>(pair)));
                   })
        .disposed(bag);
  } else {
    combineLatest(locations, tocList())
        .throttle(sliderThrottle, true)
        .map([entries = std::make_shared<LocatedEntries>()](const std::tuple<JQBookLocation, TOCList>& pair) {
          return positionOf(std::get<0>(pair), std::get<1>(pair), *entries);
        })
        .bind(_scrubberValue)
        .disposed(bag);
  }
}

void ReaderViewModel::bindScrubber(const Driver<float>& values, const Driver<bool>& scrubbing,
                                   const Driver<bool>& released, const Driver<void>& backRequests,
                                   const Driver<void>& otherBackRequests)
{
  assertMainThread("ReaderViewModel.bindScrubber");
  navigationInputBag = DisposeBag();
  auto& bag = navigationInputBag;
  const auto weak = weakSelf();

  const auto live = values
                        .withLatestFrom(scrubbing, [](float value, bool dragging) { return std::pair(value, dragging); })
                        .filter([](const std::pair<float, bool>& each) { return each.second; })
                        .map([](const std::pair<float, bool>& each) { return each.first; })
                        .asDriver(0.0F);
  const auto releases = released.skip(1).filter([](bool done) { return done; }).withLatestFrom(
      values, [](bool, float value) { return value; });

  if (bookViewModel->book()->containsPageLabels()) {
    const auto labels = _pageLabelsBehaviorSubject.asDriver(PageLabelList());
    live.withLatestFrom(labels, [](float value, const PageLabelList& list) { return entryAt(value, list); })
        .subscribe(weak,
                   [](ReaderViewModel& model, const std::optional<PageLabelItem>& item) {
                     if (item)
                       model._scrubbingToastText.accept(std::pair(item->chapterTitle(), item->label()));
                   })
        .disposed(bag);
    releases.withLatestFrom(labels, [](float value, const PageLabelList& list) { return entryAt(value, list); })
        .subscribe(weak,
                   [](ReaderViewModel& model, const std::optional<PageLabelItem>& item) {
                     if (!item)
                       return;
                     model.logEvent(AnalyticsEvent::scrubber_change);
                     model._navigationDestination.accept(item->location());
                   })
        .disposed(bag);
  } else {
    using Entry = std::optional<std::shared_ptr<TableOfContentsItemViewModel>>;
    const auto entries = tocList();
    live.withLatestFrom(entries, [](float value, const TOCList& list) { return entryAt(value, list); })
        .subscribe(weak,
                   [](ReaderViewModel& model, const Entry& entry) {
                     if (entry)
                       model._scrubbingToastText.accept(std::pair((*entry)->title(), (*entry)->pageLabel()));
                   })
        .disposed(bag);
    releases.withLatestFrom(entries, [](float value, const TOCList& list) { return entryAt(value, list); })
        .subscribe(weak,
                   [](ReaderViewModel& model, const Entry& entry) {
                     if (entry)
                       model._navigationDestination.accept((*entry)->location());
                   })
        .disposed(bag);
  }

  released.subscribe(weak, [](ReaderViewModel& model) { model._scrubbingToastText.accept(std::nullopt); })
      .disposed(bag);
  for (const auto* requests : {&backRequests, &otherBackRequests})
    requests->subscribe(weak, [](ReaderViewModel& model) { model.stepBack(); }).disposed(bag);
}

void ReaderViewModel::stepBack()
{
  if (!navigationProtocol->canGoBack())
    return;
  navigationProtocol->back();
  navigationProtocol->clearNavigationHistory();
}

void ReaderViewModel::bindGoToPage(const Driver<std::string>& requests)
{
  assertMainThread("ReaderViewModel.bindGoToPage");
  requests.withLatestFrom(_pageLabelsBehaviorSubject.asDriver(PageLabelList()))
      .subscribe(weakSelf(),
                 [](ReaderViewModel& model, const std::tuple<std::string, PageLabelList>& request) {
                   model.goToPage(std::get<0>(request), std::get<1>(request));
                 })
      .disposed(disposeBag());
}

void ReaderViewModel::goToPage(const std::string& text, const PageLabelList& list)
{
  if (!bookViewModel->hasPageLabels() || text.empty())
    return;
  if (text == crashTestPage) {
    // The crash reporter hears that a test was asked for; nothing crashes on user input.
    setCrashContextBool(true, "IsTest");
    os_log(OSLogType::debug, Log::general(), "generateTestCrash");
    return;
  }
  if (_readAloudViewModel)
    _readAloudViewModel->stopAutoScrollOnManualNavigation();
  if (!list || list->empty())
    return;
  const auto found =
      std::find_if(list->begin(), list->end(), [&](const PageLabelItem& item) { return item.label() == text; });
  if (found != list->end()) {
    _navigationDestination.accept(found->location());
    return;
  }
  _errorMessages.accept(
      String::format(NSLocalizedString("Page %@ doesn't exist in this title, please try another page."), text));
}
