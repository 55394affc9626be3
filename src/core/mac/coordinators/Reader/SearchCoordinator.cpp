#include "core/mac/coordinators/Reader/SearchCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNoResultsViewController.h"
#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"
#include "core/mac/controllers/Reader/Search/FigureResultsViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookResultsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/IntegratedBookSearchViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSAttributedStringSearch.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/operators/CombineLatest.h"
#include "platform/reactive/operators/Skip.h"
#include "platform/reactive/operators/Throttle.h"

#include <algorithm>

namespace {

constexpr std::int32_t chapterKind = 3;
constexpr std::size_t maxTypeAheadRows = 5;
constexpr std::size_t maxRecentSearches = 5;

NSAttributedString styledText(const std::string& text, std::shared_ptr<NSFont> font, std::shared_ptr<NSColor> color)
{
  return NSAttributedString(text, {{NSAttributedString::Key::font, std::move(font)},
                                   {NSAttributedString::Key::foregroundColor, std::move(color)}});
}

// A stored term is one line of the book state's list.
std::string asOneLine(std::string term)
{
  std::replace_if(term.begin(), term.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return term;
}

std::string joinedLines(const std::vector<std::string>& items)
{
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i)
    joined += (i ? "\n" : "") + items[i];
  return joined;
}

} // namespace

std::shared_ptr<SearchCoordinator> SearchCoordinator::make(
    const std::shared_ptr<BookViewModel>& bookViewModel,
    const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
    const std::shared_ptr<ViewerBookViewController>& viewer, const std::shared_ptr<BookState>& bookState,
    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  auto coordinator =
      std::make_shared<SearchCoordinator>(bookViewModel, bookPanelsCoordinator, viewer, bookState, libraryCoordinator);
  coordinator->buildSearchPanel();
  coordinator->bindSearchInputs();
  coordinator->searchViewController()->showContent(coordinator->searchNullScreenVC());
  coordinator->searchViewController()->showProgress(false);
  return coordinator;
}

SearchCoordinator::SearchCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                                     const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                     const std::shared_ptr<ViewerBookViewController>& viewer,
                                     const std::shared_ptr<BookState>& bookState,
                                     const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
    : bookPanelsCoordinator_(bookPanelsCoordinator), lexivaneBookVC_(viewer), bookViewModel_(bookViewModel),
      bookState_(bookState), libraryCoordinator_(libraryCoordinator)
{
  assertMainThread("SearchCoordinator.init");
  recentItems_.setItems(bookState ? bookState->getText(bookState->recentSearchesEntity, "") : std::string());
  recentBookSearches = recentItems_.items;
}

SearchCoordinator::~SearchCoordinator() = default;

// MARK: Storyboards and screens

NSStoryboard& SearchCoordinator::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = ::make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

NSStoryboard& SearchCoordinator::searchStoryboard()
{
  if (!searchStoryboard_)
    searchStoryboard_ = ::make<NSStoryboard>("Search");
  return *searchStoryboard_;
}

namespace {

template <class T>
const std::shared_ptr<T>& madeOnce(std::shared_ptr<T>& field, NSStoryboard& storyboard)
{
  if (!field) {
    field = instantiateControllerOrFail<T>(storyboard);
    field->loadViewIfNeeded();
  }
  return field;
}

} // namespace

const std::shared_ptr<SearchViewController>& SearchCoordinator::searchViewController()
{
  return madeOnce(searchViewController_, searchStoryboard());
}
const std::shared_ptr<TabbedViewController>& SearchCoordinator::tabbedViewController()
{
  return madeOnce(tabbedViewController_, commonStoryboard());
}
const std::shared_ptr<SearchNullScreenViewController>& SearchCoordinator::searchNullScreenVC()
{
  return madeOnce(searchNullScreenVC_, searchStoryboard());
}
const std::shared_ptr<SearchNoResultsViewController>& SearchCoordinator::searchNoResultsVC()
{
  return madeOnce(searchNoResultsVC_, searchStoryboard());
}
const std::shared_ptr<SingleStringViewController>& SearchCoordinator::singleStringVC()
{
  return madeOnce(singleStringVC_, commonStoryboard());
}
const std::shared_ptr<ContentResultsViewController>& SearchCoordinator::contentResultsVC()
{
  return madeOnce(contentResultsVC_, searchStoryboard());
}
const std::shared_ptr<FigureResultsViewController>& SearchCoordinator::figureResultsVC()
{
  return madeOnce(figureResultsVC_, searchStoryboard());
}
const std::shared_ptr<WorkbookResultsViewController>& SearchCoordinator::workbookResultsVC()
{
  return madeOnce(workbookResultsVC_, searchStoryboard());
}

// MARK: Set-up

void SearchCoordinator::buildSearchPanel()
{
  const std::weak_ptr<SearchCoordinator> weak = shared_from_this();
  searchViewController()->configure(
      styledText(NSLocalizedString("search_tag"), NSFont::boldSystemFont(26), paletteBrightText()),
      NSLocalizedString("Search book"), shared_from_this(), [] {},
      [weak] {
        if (const auto self = weak.lock())
          self->clearSearch();
      },
      [weak] {
        const auto self = weak.lock();
        if (const auto panels = self ? self->bookPanelsCoordinator_.lock() : nullptr)
          panels->setTrailingVC(TrailingPanelType::none, true, false, false);
      },
      libraryCoordinator_.lock());
}

void SearchCoordinator::bindSearchInputs()
{
  subscriptions_.clear();
  searchTerm_.reset();
  const std::weak_ptr<SearchCoordinator> weak = shared_from_this();
  subscriptions_.push_back(recentBookSearches.publisher().sink(weak, [](SearchCoordinator& self, const auto& items) {
    self.searchViewController()->searchBoxViewController()->setRecentSearches(items);
  }));
  subscriptions_.push_back(typeAheadQueriesThrottle.publisher().throttle(1.0, true).sink(
      weak, [](SearchCoordinator& self, const std::optional<std::string>& query) { self.typeAheadQueries = query; }));
  bookViewModel_->tableOfContentsViewModel()
      ->flattenedItems()
      .subscribe(weak, [](SearchCoordinator& self, const TocItems& items) { self.rebuildFlattenedItems(items); })
      .disposed(disposeBag_);
  subscriptions_.push_back(
      typeAheadQueries.publisher().sink(weak, [](SearchCoordinator& self, const std::optional<std::string>& query) {
        if (query && !query->empty())
          self.matchTypeAhead(*query);
      }));
  subscriptions_.push_back(tocSearchResults.publisher().dropFirst().sink(
      weak, [](SearchCoordinator& self, const TocItems& results) { self.suggest(results); }));
  bookViewModel_->tableOfContentsViewModel()->setActive(true);
  bookViewModel_->integratedBookSearchViewModel()->setActive(true);
}

// MARK: Type-ahead

void SearchCoordinator::setTypeAheadQuery(const std::string& text)
{
  typeAheadSearchTerm_ = text;
  typeAheadQueriesThrottle = text.empty() ? std::nullopt : std::optional<std::string>(text);
}

void SearchCoordinator::rebuildFlattenedItems(const TocItems& items)
{
  flattenedItems_.clear();
  for (const auto& entry : items) {
    if (entry->kind() != chapterKind)
      continue;
    flattenedItems_.push_back(entry);
    for (const auto& child : entry->children()) {
      flattenedItems_.push_back(child);
      const auto& grandchildren = child->children();
      flattenedItems_.insert(flattenedItems_.end(), grandchildren.begin(), grandchildren.end());
    }
  }
}

void SearchCoordinator::matchTypeAhead(const std::string& query)
{
  const auto wanted = String::lowercased(query);
  TocItems matches;
  for (const auto& entry : flattenedItems_)
    if (String::lowercased(entry->title()).find(wanted) != std::string::npos)
      matches.push_back(entry);
  tocSearchResults = matches;
}

void SearchCoordinator::suggest(const TocItems& results)
{
  if (const auto viewer = lexivaneBookVC_.lock()) {
    if (!typeAheadSearchTerm_.empty())
      viewer->search(typeAheadSearchTerm_);
    else if (searchTerm_)
      viewer->search(*searchTerm_);
  }
  std::vector<TypeAheadResults> rows;
  for (std::size_t i = 0; i < std::min(results.size(), maxTypeAheadRows); ++i) {
    const auto& entry = results[i];
    const auto location = entry->location();
    if (!location)
      continue;
    NSMutableAttributedString title(styledText(entry->title(), NSFont::systemFont(13), paletteBrightText()));
    const auto bold = NSFont::boldSystemFont(13);
    for (NSRange found = rangeOf(title, typeAheadSearchTerm_, 0); found.location != NSNotFound;
         found = rangeOf(title, typeAheadSearchTerm_, found.upperBound()))
      title.addAttribute(NSAttributedString::Key::font, bold, found);
    rows.push_back({title,
                    styledText(String::format(NSLocalizedString("Page %@"), entry->pageLabel()), NSFont::systemFont(12),
                               paletteUnselectedButton()),
                    TypeAheadResults::Location{location}});
  }
  searchViewController()->searchBoxViewController()->showTypeAheadItems(rows);
}

// MARK: Searching

void SearchCoordinator::performBookSearch(const std::string& term)
{
  assertMainThread("SearchCoordinator.performBookSearch");
  if (term.empty())
    return;
  const auto& panel = searchViewController();
  singleStringVC()->theStringTextField()->setAttributedStringValue(
      styledText(String::format(NSLocalizedString("Searching for “%@”..."), term),
                 NSFont::systemFont(15, NSFont::Weight::semibold), paletteBrightText()));
  panel->showContent(singleStringVC());
  panel->showProgress(true);
  panel->searchBoxViewController()->setSearchText(term);
  searchTerm_ = term;

  const auto stored = asOneLine(term);
  auto& items = recentItems_.items;
  items.erase(std::remove(items.begin(), items.end(), stored), items.end());
  items.insert(items.begin(), stored);
  if (items.size() > maxRecentSearches)
    items.pop_back();
  if (const auto state = bookState_.lock())
    state->setText(joinedLines(items), state->recentSearchesEntity);
  recentBookSearches = items;

  searchBookContent(term, bookViewModel_);
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->search(term);
}

void SearchCoordinator::searchBookContent(const std::string& term, const std::shared_ptr<BookViewModel>& book)
{
  logDebug("searchBookContent: " + book->book()->id() + " for '" + term + "'");
  bookContentSearchDisposeBag_ = DisposeBag();
  const auto& model = book->integratedBookSearchViewModel();
  model->startContentSearch(term, std::nullopt);
  const std::weak_ptr<SearchCoordinator> weak = shared_from_this();
  const std::weak_ptr<IntegratedBookSearchViewModel> weakModel = model;
  combineLatest(model->currentTab().asObservable(), model->formattedSearchResults(),
                model->flattenedFiguresByChapterSectionsSearchResults(), model->workbookSearchHits())
      .subscribe(weak, [term](SearchCoordinator& self, const auto& values) {
        if (!std::get<0>(values))
          return;
        self.handleResults(term);
      })
      .disposed(bookContentSearchDisposeBag_);
  // A search that ends without totals (failed, cancelled, nothing answered) still ends
  // the progress screen.
  model->bookSearchCompleted()
      .subscribe(weak,
                 [term, weakModel](SearchCoordinator& self, bool completed) {
                   const auto searched = weakModel.lock();
                   if (completed && searched && !searched->_totalContentResults.value())
                     self.showNoResults(term);
                 })
      .disposed(bookContentSearchDisposeBag_);
}

void SearchCoordinator::handleResults(const std::string& term)
{
  const auto& model = bookViewModel_->integratedBookSearchViewModel();
  const auto content = model->_totalContentResults.value();
  const auto figures = model->_totalFigureResults.value();
  const auto workbook = model->_totalWorkbookResults.value();
  const auto rows = model->_formattedSearchResults.value();
  const auto figureItems = model->_flattenedFiguresByChapterSectionsSearchResults.value();
  const auto hits = model->_workbookSearchHits.value();
  // "Nothing found" follows the totals, so figures found without chapters still count.
  const bool nothing = content && figures && workbook
                           ? *content + *figures + *workbook == 0
                           : rows && rows->empty() && figureItems.empty() && hits.empty();
  if (nothing)
    showNoResults(term);
  else
    showResultTabs(rows, figureItems, hits);
}

void SearchCoordinator::showNoResults(const std::string& term)
{
  searchNoResultsVC()->configure(term, shared_from_this());
  searchViewController()->showContent(searchNoResultsVC());
  searchViewController()->showProgress(false);
}

void SearchCoordinator::showResultTabs(const std::optional<std::vector<SearchResultRow>>& contentRows,
                                       const std::vector<FiguresInTOCItem>& figureItems,
                                       const std::vector<std::shared_ptr<WorkbookSearchHitViewModel>>& workbookHits)
{
  std::size_t contentCount = 0;
  if (contentRows)
    contentCount = std::size_t(std::count_if(contentRows->begin(), contentRows->end(), [](const SearchResultRow& row) {
      return std::holds_alternative<SearchHitRow>(row);
    }));
  std::size_t figureCount = 0;
  for (const auto& item : figureItems)
    figureCount += item.figures.size();
  const std::size_t workbookCount = workbookHits.size();
  const std::string term = searchTerm_.value_or("");

  const auto& content = contentResultsVC();
  content->bookViewModel = bookViewModel_;
  content->searchCoordinator = shared_from_this();
  content->updateExpandCollapseButtons();
  content->showResults(contentRows);
  content->bindExpandCollapse();
  figureResultsVC()->configure(bookViewModel_, term, shared_from_this(), figureItems);
  workbookResultsVC()->configure(bookViewModel_, workbookHits, shared_from_this(), term);

  const auto count = [](std::size_t n) { return "(" + std::to_string(n) + ")"; };
  const auto& tabs = tabbedViewController();
  tabs->configureTabs(NSLocalizedString("content_tag"), NSImage::imageNamed("iconcontent_results"), count(contentCount),
                      contentResultsVC(), NSLocalizedString("figures_tag"), NSImage::imageNamed("iconfigure_results"),
                      count(figureCount), figureResultsVC(), NSLocalizedString("Workbook"),
                      NSImage::imageNamed("IconsLV Refreshworkbook"), count(workbookCount), workbookResultsVC());
  searchViewController()->showContent(tabs);
  searchViewController()->showProgress(false);
  if (contentCount > 0)
    tabs->selectTab1();
  else if (figureCount > 0)
    tabs->selectTab2();
  else if (workbookCount > 0)
    tabs->selectTab3();
  else
    tabs->selectTab1();
}

void SearchCoordinator::clearSearch()
{
  bookContentSearchDisposeBag_ = DisposeBag();
  searchViewController()->showContent(searchNullScreenVC());
  searchViewController()->showProgress(false);
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->search("");
}

// MARK: The panel

void SearchCoordinator::resetSearchPanel(bool prepareForEntry)
{
  const auto& panel = searchViewController();
  const auto& box = panel->searchBoxViewController();
  if (prepareForEntry)
    box->refocusSearchField();
  panel->showContent(searchNullScreenVC());
  panel->showProgress(false);
  box->clearSearchField();
}

void SearchCoordinator::showSearchPanel(const std::shared_ptr<SplitviewViewController>& host, bool animate)
{
  const auto split = host ? host->splitView() : nullptr;
  if (!split)
    return;
  const auto title = NSLocalizedString("tab_search_title");
  split->showInDetailsPanel(searchViewController(), title, animate);
  announce(String::format(NSLocalizedString("Opening the %@ Panel"), title));
}

void SearchCoordinator::openInLibrary(const std::string& text)
{
  if (bookPanelsCoordinator_.expired())
    return;
  if (const auto library = libraryCoordinator_.lock())
    library->searchLibrary(text);
}

void SearchCoordinator::navigate(const JQBookLocation& location)
{
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->navigateShowingContext(location);
}
