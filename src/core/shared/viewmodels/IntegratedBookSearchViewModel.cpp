#include "core/shared/viewmodels/IntegratedBookSearchViewModel.h"

#include "core/shared/dependencies/UserDataStoreClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/FigureSearchHitViewModel.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/SearchHitViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "core/shared/viewmodels/WorkbookSearchHitViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQCollectionUtil.h"
#include "platform/lexivane/books/JQCombinedSortResults.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQSearchOptionEnum.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/books/JQTableOfContentsFigureGroup.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/operators/CombineLatest.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Skip.h"

#include <iostream>

namespace {

// Text, figures and annotations.
constexpr auto searchOption = JQSearchOptionEnum{6};
constexpr std::int32_t contentAndFiguresSort = 0;
constexpr std::int32_t notesAndBookmarksSort = 2;
constexpr std::int32_t chapterLevel = 3;

std::vector<JQTableOfContentsToken> chapterTokens(const JQTableOfContentsCollection& toc)
{
  auto tokens = toc.tokensForLevel(chapterLevel);
  if (tokens.empty())
    tokens = toc.tokens(1);
  return tokens;
}

void logInvalid(const char* message) { os_log(OSLogType::default_, Log::warning(), "%s", message); }

} // namespace

std::shared_ptr<IntegratedBookSearchViewModel>
IntegratedBookSearchViewModel::make(std::shared_ptr<Book> book, Driver<TocItems> flattenedTocItemViewModels,
                                    std::string zpid)
{
  auto model = std::make_shared<IntegratedBookSearchViewModel>(std::move(book), std::move(flattenedTocItemViewModels),
                                                               std::move(zpid));
  spawn(&IntegratedBookSearchViewModel::loadTOC, model);
  model->bindLifetime();
  return model;
}

IntegratedBookSearchViewModel::IntegratedBookSearchViewModel(std::shared_ptr<Book> book,
                                                             Driver<TocItems> flattenedTocItemViewModels,
                                                             std::string zpid)
    : book_(std::move(book)), flattenedTocItemViewModels_(std::move(flattenedTocItemViewModels)),
      zpid_(std::move(zpid))
{
  assertMainThread("IntegratedBookSearchViewModel.init");
  const auto recent = userDataStore_().recentBookSearches(maxNumRecentSearches, book_);
  _shouldHideRecentSearches.onNext(recent.empty());
  _recentSearches.accept(recent);
}

void IntegratedBookSearchViewModel::bindLifetime()
{
  const std::weak_ptr<IntegratedBookSearchViewModel> weak =
      std::static_pointer_cast<IntegratedBookSearchViewModel>(shared_from_this());
  didBecomeActive()
      .subscribe([weak] {
        if (const auto model = weak.lock()) {
          std::cout << "vm became active, loading TOC and figures" << std::endl;
          spawn(&IntegratedBookSearchViewModel::loadTOC, model);
        }
      })
      .disposed(disposeBag());
  flattenedTocItemViewModels_
      .subscribe([weak](const TocItems& items) {
        if (const auto model = weak.lock())
          model->flatListOfTocItemViewModels_ = items;
      })
      .disposed(disposeBag());
}

Task<> IntegratedBookSearchViewModel::loadTOC(std::shared_ptr<IntegratedBookSearchViewModel> model)
{
  try {
    auto loading = model->book_->loadTableOfContents();
    model->loadedTOC_ = co_await std::move(loading);
  } catch (...) {
    // Searches then run without chapters for the figures.
  }
}

const Driver<std::optional<SearchResultsTab>>& IntegratedBookSearchViewModel::currentTab()
{
  if (!currentTab_)
    currentTab_ = Driver<std::optional<SearchResultsTab>>(_currentTab.distinctUntilChanged());
  return *currentTab_;
}

void IntegratedBookSearchViewModel::resetResults()
{
  _bookSearchCompleted.onNext(false);
  _currentTab.accept(std::nullopt);
  _groupedContentResults.accept({});
  _formattedSearchResults.accept(Rows());
  _totalContentResults.accept(std::nullopt);
  _groupedFiguresResults.accept({});
  _flattenedFiguresByChapterSectionsSearchResults.accept({});
  _totalFigureResults.accept(std::nullopt);
  bookmarks.clear();
  _totalWorkbookResults.accept(std::nullopt);
  if (searchTask_)
    searchTask_->cancel();
  searchTask_.reset();
}

void IntegratedBookSearchViewModel::startContentSearch(const std::string& term,
                                                       std::optional<SearchResultsTab> preferredTab)
{
  assertMainThread("IntegratedBookSearchViewModel.startContentSearch");
  logEvent(AnalyticsEvent::search_perform, {{"book.zpid", zpid_}, {"search.text", term}});
  resetResults();
  _bookSearchState.accept(BookSearchState::searching);
  _currentSearchTerm.accept(term);
  _bookSearchText.accept(term);

  const auto self = std::static_pointer_cast<IntegratedBookSearchViewModel>(shared_from_this());
  const std::weak_ptr<IntegratedBookSearchViewModel> weak = self;
  DisposeBag bag;
  _formattedSearchResults
      .subscribe(weak, [](auto& model, const std::optional<Rows>& rows) {
        if (rows)
          model.groupContentResults(*rows);
      })
      .disposed(bag);
  _formattedFiguresSearchResults
      .subscribe(weak, [](auto& model, const std::optional<Rows>& rows) {
        if (rows)
          model.groupFiguresResults(*rows);
      })
      .disposed(bag);
  _bookSearchCompleted.subscribe(weak, [](auto& model, bool) { model._resultsReady.accept(); }).disposed(bag);
  combineLatest(_totalContentResults.asObservable(), _totalFigureResults.asObservable(),
                _totalWorkbookResults.asObservable())
      .skip(1)
      .filter([](const auto& totals) {
        return std::get<0>(totals) && std::get<1>(totals) && std::get<2>(totals);
      })
      .subscribe(weak,
                 [preferredTab](auto& model, const auto& totals) {
                   model.applyTotals(*std::get<0>(totals), *std::get<1>(totals), *std::get<2>(totals),
                                      preferredTab);
                 })
      .disposed(bag);
  searchTask_ = spawn(&IntegratedBookSearchViewModel::runSearch, self, term, ++searchGeneration_);
  searchBag_ = std::move(bag);
}

Task<> IntegratedBookSearchViewModel::runSearch(std::shared_ptr<IntegratedBookSearchViewModel> model,
                                                std::string term, std::uint64_t generation)
{
  std::shared_ptr<JQBookSearchResults> results;
  try {
    auto searching = model->book_->search(term, searchOption);
    results = co_await std::move(searching);
  } catch (...) {
    results = nullptr;
  }
  if (generation != model->searchGeneration_)
    co_return;
  if (results)
    model->splitSearchResults(results);
  model->_bookSearchCompleted.onNext(true);
  model->_bookSearchState.accept(BookSearchState::finishedSearching);
}

void IntegratedBookSearchViewModel::splitSearchResults(const std::shared_ptr<JQBookSearchResults>& results)
{
  const auto figures = results->getFigures();
  const auto annotations = results->getAnnotations();
  const auto marks = results->getBookmarks();
  const auto textHits = results->getTextHits();
  const auto& terms = results->getSearchTerms();
  const TocItems chapters = flatListOfTocItemViewModels_.value_or(TocItems());

  Rows contentRows;
  int contentTotal = 0;
  if (textHits) {
    const auto made = makeTextHitViewModels(textHits, terms);
    contentTotal = int(made.size());
    Hits hits(made.begin(), made.end());
    _searchHits.accept(hits);
    contentRows = interleaveChapterHeadings(hits, chapters);
    _formattedSearchResults.accept(contentRows);
  }
  Rows figureRows;
  if (figures) {
    groupFiguresByChapter(loadedTOC_, figures);
    const auto made = makeFigureViewModels(figures, terms);
    Hits hits(made.begin(), made.end());
    _figuresSearchHits.accept(hits);
    figureRows = interleaveChapterHeadings(hits, chapters);
    _formattedFiguresSearchResults.accept(figureRows);
  }
  combinedBookTextFigureResults = JQCollectionUtil::combinedSortContent(textHits, figures, contentAndFiguresSort);
  combinedSearchResultRows = std::move(contentRows);
  combinedSearchResultRows.insert(combinedSearchResultRows.end(), figureRows.begin(), figureRows.end());
  combinedSearchHits = makeCombinedRows(combinedBookTextFigureResults);
  const auto workbook = makeWorkbookHits(annotations, marks);
  _workbookSearchHits.accept(workbook);

  _totalContentResults.accept(contentTotal);
  _totalFigureResults.accept(figures ? figures->count() : 0);
  _totalWorkbookResults.accept(int(workbook.size()));
}

std::vector<std::shared_ptr<SearchHitViewModel>>
IntegratedBookSearchViewModel::makeTextHitViewModels(const std::shared_ptr<JQBookTextCollection>& hits,
                                                     const std::string& terms) const
{
  std::vector<std::shared_ptr<SearchHitViewModel>> made;
  if (!hits)
    return made;
  const auto bookViewModel = std::make_shared<BookViewModel>(book_);
  const auto tokens = hits->tokens();
  made.reserve(tokens.size());
  for (const auto& token : tokens)
    made.push_back(std::make_shared<SearchHitViewModel>(hits, token, bookViewModel, terms));
  return made;
}

std::vector<std::shared_ptr<FigureSearchHitViewModel>>
IntegratedBookSearchViewModel::makeFigureViewModels(const std::shared_ptr<FigureCollection>& figures,
                                                    const std::string& terms) const
{
  std::vector<std::shared_ptr<FigureSearchHitViewModel>> made;
  if (!figures)
    return made;
  const auto bookViewModel = std::make_shared<BookViewModel>(book_);
  for (const auto& token : figures->tokens())
    made.push_back(std::make_shared<FigureSearchHitViewModel>(
        figures, token, bookViewModel, std::make_shared<FigureViewModel>(figures, token), terms));
  return made;
}

void IntegratedBookSearchViewModel::groupFiguresByChapter(const std::shared_ptr<JQTableOfContentsCollection>& toc,
                                                          const std::shared_ptr<FigureCollection>& figures)
{
  if (!figures)
    return;
  const auto figureTokens = figures->tokens();
  std::vector<FiguresInTOCItem> sections;
  if (!toc) {
    FiguresInTOCItem untitled;
    for (const auto& token : figureTokens)
      untitled.figures.push_back(std::make_shared<FigureViewModel>(figures, token));
    if (!untitled.figures.empty())
      sections.push_back(std::move(untitled));
    _flattenedFiguresByChapterSectionsSearchResults.accept(sections);
    return;
  }
  for (const auto& group : JQCollectionUtil::groupFiguresByTOC(toc, chapterTokens(*toc), figures, figureTokens)) {
    if (group.figureTokens.empty())
      continue;
    FiguresInTOCItem section{std::make_shared<TableOfContentsItemViewModel>(toc, group.tocToken), {}};
    for (const auto& token : group.figureTokens)
      section.figures.push_back(std::make_shared<FigureViewModel>(figures, token));
    sections.push_back(std::move(section));
  }
  _flattenedFiguresByChapterSectionsSearchResults.accept(sections);
}

IntegratedBookSearchViewModel::Hits
IntegratedBookSearchViewModel::makeCombinedRows(const std::shared_ptr<JQCombinedSortResults>& combined) const
{
  Hits hits;
  if (!combined)
    return hits;
  const auto figures = combined->getFigureCollection();
  const auto text = combined->getBookTextCollection();
  const auto terms = _currentSearchTerm.value();
  // One book view model for the whole list: a model per hit costs more than the rest of
  // the split for a common word, and nothing tells the hits' models apart.
  const auto bookViewModel = std::make_shared<BookViewModel>(book_);
  for (std::int32_t i = 0; i < combined->count(); ++i) {
    switch (combined->getKindAtIndex(i)) {
    case JQCombinedSortResults::figure: {
      const auto token = combined->getFigureTokenAtIndex(i);
      if (!token || token->id < 0) {
        logInvalid("Invalid figure token in combined content & figures search results.");
        continue;
      }
      hits.push_back(std::make_shared<FigureSearchHitViewModel>(figures, *token, bookViewModel,
                                                                std::make_shared<FigureViewModel>(figures, *token),
                                                                terms));
      break;
    }
    case JQCombinedSortResults::bookText: {
      const auto token = combined->getBookTextTokenAtIndex(i);
      if (!token || token->id() < 0) {
        logInvalid("Invalid book text token in combined content & figures search results.");
        continue;
      }
      hits.push_back(std::make_shared<SearchHitViewModel>(text, *token, bookViewModel, terms));
      break;
    }
    default:
      logInvalid("Unexpected result kind in combined content & figures search results.");
    }
  }
  return hits;
}

std::vector<std::shared_ptr<WorkbookSearchHitViewModel>>
IntegratedBookSearchViewModel::makeWorkbookHits(const std::shared_ptr<JQHighlightCollection>& annotations,
                                                const std::shared_ptr<JQBookmarkCollection>& marks) const
{
  std::vector<std::shared_ptr<WorkbookSearchHitViewModel>> hits;
  if (!annotations || !marks)
    return hits;
  const auto bookViewModel = std::make_shared<BookViewModel>(book_);
  const auto combined = JQCollectionUtil::combinedSortNotes(annotations, marks, notesAndBookmarksSort);
  if (!combined)
    return hits;
  const auto terms = _currentSearchTerm.value();
  for (std::int32_t i = 0; i < combined->count(); ++i) {
    if (combined->getKindAtIndex(i) == JQCombinedSortResults::bookmark) {
      const auto token = combined->getBookmarkTokenAtIndex(i);
      if (!token)
        continue;
      hits.push_back(std::make_shared<WorkbookSearchHitViewModel>(
          nullptr, marks, std::nullopt, *token, bookViewModel, nullptr,
          std::make_shared<BookmarkViewModel>(marks, *token, book_), WorkbookSearchHitType::bookmark, terms,
          std::nullopt));
    } else {
      const auto token = combined->getHighlightTokenAtIndex(i);
      if (!token)
        continue;
      hits.push_back(std::make_shared<WorkbookSearchHitViewModel>(
          annotations, nullptr, *token, std::nullopt, bookViewModel,
          std::make_shared<HighlightItem>(*token, book_, annotations), nullptr, WorkbookSearchHitType::annotation,
          terms, std::nullopt));
    }
  }
  return hits;
}

void IntegratedBookSearchViewModel::applyTotals(int content, int figures, int workbook,
                                                std::optional<SearchResultsTab> preferredTab)
{
  BookSearchScreen screen = BookSearchScreen::bookContentResults;
  SearchResultsTab candidate = SearchResultsTab::content;
  if (content > 0) {
  } else if (figures == 0 && workbook == 0) {
    screen = BookSearchScreen::nullResults;
  } else if (figures > 0) {
    screen = BookSearchScreen::figuresResults;
    candidate = SearchResultsTab::figures;
  } else {
    screen = BookSearchScreen::workbookResults;
    candidate = SearchResultsTab::workbook;
  }
  _bookSearchScreen.accept(screen);
  _currentTab.accept(preferredTab.value_or(candidate));
}

namespace {

template <class Section, class Hit>
std::vector<Section> groupRows(const std::vector<SearchResultRow>& rows)
{
  std::vector<Section> result;
  std::optional<Section> open;
  int headings = 0;
  int taken = 0;
  for (const auto& row : rows) {
    if (const auto* heading = std::get_if<ChapterHeadingRow>(&row)) {
      open = Section{row, headings, heading->title, heading->count, {}, true};
      ++headings;
      continue;
    }
    const auto& hit = std::get<SearchHitRow>(row);
    if (!open) {
      const int all = int(rows.size());
      open = Section{ChapterHeadingRow{std::string(), all}, headings, " ", all, {}, true};
    }
    if (auto cast = std::dynamic_pointer_cast<Hit>(hit.vm))
      open->rows.push_back(std::move(cast));
    if (++taken == open->numRows) {
      result.push_back(*open);
      taken = 0;
    }
  }
  return result;
}

} // namespace

void IntegratedBookSearchViewModel::groupContentResults(const Rows& rows)
{
  _groupedContentResults.accept(groupRows<GroupedContentResultSection, SearchHitViewModel>(rows));
}

void IntegratedBookSearchViewModel::groupFiguresResults(const Rows& rows)
{
  _groupedFiguresResults.accept(groupRows<GroupedFiguresResultSection, FigureSearchHitViewModel>(rows));
}
