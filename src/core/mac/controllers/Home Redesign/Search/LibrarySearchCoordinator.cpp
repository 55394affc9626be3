#include "core/mac/controllers/Home Redesign/Search/LibrarySearchCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Home Redesign/Search/HomeSearchViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibraryContentResultsViewController.h"
#include "core/mac/controllers/Home Redesign/Search/NoSearchNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/NoSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/PartialSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"
#include "core/mac/controllers/Home Redesign/Search/SearchView.h"
#include "core/mac/controllers/Home Redesign/Search/TitleResultsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSHostingController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/operators/CombineLatest.h"

namespace {

// Spaces and tabs; line breaks stay.
bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

template <class Controller>
Controller& created(std::shared_ptr<Controller>& slot, NSStoryboard& storyboard)
{
  if (!slot) {
    slot = instantiateControllerOrFail<Controller>(storyboard);
    slot->loadViewIfNeeded();
  }
  return *slot;
}

} // namespace

LibrarySearchCoordinator::LibrarySearchCoordinator() : searchDisposeBag_(std::in_place) {}

LibrarySearchCoordinator::~LibrarySearchCoordinator() = default;

NSStoryboard& LibrarySearchCoordinator::librarySearchStoryboard()
{
  if (!librarySearchStoryboard_)
    librarySearchStoryboard_ = make<NSStoryboard>("LibrarySearch");
  return *librarySearchStoryboard_;
}

NoSearchNullViewController& LibrarySearchCoordinator::noSearchNullViewController()
{
  return created(noSearchNullViewController_, librarySearchStoryboard());
}
ResultsContainerViewController& LibrarySearchCoordinator::resultsContainerViewController()
{
  return created(resultsContainerViewController_, librarySearchStoryboard());
}
NoSearchResultsNullViewController& LibrarySearchCoordinator::noSearchResultsNullViewController()
{
  return created(noSearchResultsNullViewController_, librarySearchStoryboard());
}
PartialSearchResultsNullViewController& LibrarySearchCoordinator::noTitleResultsNullViewController()
{
  return created(noTitleResultsNullViewController_, librarySearchStoryboard());
}
PartialSearchResultsNullViewController& LibrarySearchCoordinator::noContentResultsNullViewController()
{
  return created(noContentResultsNullViewController_, librarySearchStoryboard());
}
TitleResultsViewController& LibrarySearchCoordinator::titleResultsViewController()
{
  return created(titleResultsViewController_, librarySearchStoryboard());
}
LibraryContentResultsViewController& LibrarySearchCoordinator::libraryContentResultsViewController()
{
  return created(libraryContentResultsViewController_, librarySearchStoryboard());
}

void LibrarySearchCoordinator::configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                         const std::shared_ptr<WindowController>& windowController,
                                         bool preferDeclarative, const std::shared_ptr<BasicView>& mainView,
                                         const std::shared_ptr<NSViewController>& parentViewController,
                                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                                         const std::shared_ptr<UserState>& userState)
{
  assertMainThread("LibrarySearchCoordinator.configure");
  libraryCoordinator_ = libraryCoordinator;
  windowController_ = windowController;
  libraryViewModel_ = libraryCoordinator ? libraryCoordinator->libraryViewModel : std::weak_ptr<LibraryViewModel_V2>();
  preferDeclarativeUI = preferDeclarative;
  mainView_ = mainView;
  parentViewController_ = parentViewController;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  userState_ = userState;
  executingDisposeBag_.reset();
  bindNullViews();
}

void LibrarySearchCoordinator::bindNullViews()
{
  subscriptions_.clear();
  const std::weak_ptr<LibrarySearchCoordinator> weak = weak_from_this();
  subscriptions_.push_back(noContentResultsNullViewController().buttonPressed().sink(
      weak, [](LibrarySearchCoordinator& self, ResultsTabs) {
        if (self.homeSearchViewController_ && !self.libraryCoordinator_.expired())
          self.homeSearchViewController_->selectResultsTab(ResultsTabs::Titles);
      }));
  subscriptions_.push_back(noTitleResultsNullViewController().buttonPressed().sink(
      weak, [](LibrarySearchCoordinator& self, ResultsTabs) {
        if (self.homeSearchViewController_ && !self.libraryCoordinator_.expired())
          self.homeSearchViewController_->selectResultsTab(ResultsTabs::Content);
      }));
  subscriptions_.push_back(
      noSearchResultsNullViewController().buttonPressed().sink(weak, [](LibrarySearchCoordinator& self) {
        const auto library = self.libraryCoordinator_.lock();
        if (!library || !self.homeSearchViewController_)
          return;
        library->closeInfoPanel(true, true);
        spawn([](std::shared_ptr<LibraryCoordinator> coordinator) -> Task<> { co_await coordinator->showStore(false); },
              library);
      }));
}

void LibrarySearchCoordinator::showSearchView()
{
  assertMainThread("LibrarySearchCoordinator.showSearchView");
  const auto parent = parentViewController_.lock();
  if (!mainView_ || !parent)
    return;
  // The page area's current page is the parent's child that shows in the main view.
  std::shared_ptr<NSViewController> current;
  for (const auto& child : parent->children())
    if (child->isViewLoaded() && child->view()->superview().get() == mainView_.get())
      current = child;
  if (preferDeclarativeUI) {
    if (!searchViewHost_)
      searchViewHost_ = make<NSHostingController>(std::make_shared<SearchView>(
          std::vector<std::string>{}, std::vector<std::string>{}, false));
    currentSubViewController_ = embedChildViewController(searchViewHost_, parent, mainView_, current);
    return;
  }
  if (!homeSearchViewController_) {
    homeSearchViewController_ = instantiateControllerOrFail<HomeSearchViewController>(librarySearchStoryboard());
    homeSearchViewController_->loadViewIfNeeded();
    homeSearchViewController_->configure(libraryCoordinator_.lock(), windowController_.lock(), shared_from_this(),
                                         userState_.lock());
  }
  showNoSearchNullView();
  currentSubViewController_ = embedChildViewController(homeSearchViewController_, parent, mainView_, current);
  // The field takes the keys once its page is in the window: the page loads before it is
  // placed, and a later showing does not load it again.
  homeSearchViewController_->focusSearchField();
}

void LibrarySearchCoordinator::showNoSearchNullView()
{
  if (!homeSearchViewController_)
    return;
  noSearchNullViewController();
  homeSearchViewController_->showSubViewController(noSearchNullViewController_);
  homeSearchViewController_->contentViewHeightConstraint()->setConstant(noSearchNullVCHeight);
}

void LibrarySearchCoordinator::subscribeToExecuting()
{
  const auto model = libraryViewModel_.lock();
  if (!model || executingDisposeBag_)
    return;
  executingDisposeBag_.emplace();
  const std::weak_ptr<LibrarySearchCoordinator> weak = weak_from_this();
  // A search that runs when it is free again was refused for the present query: run that
  // query now, on a later turn, once the search has ended.
  model->contentSearchAction.executing()
      .subscribe(weak,
                 [weak](LibrarySearchCoordinator& self, bool executing) {
                   self.content_.executing = executing;
                   if (executing && !self.content_.starting)
                     self.content_.runningQuery.reset();
                   if (!executing && self.currentQuery_ && self.content_.runningQuery != self.currentQuery_ &&
                       !self.libraryContentSearchResults.value())
                     DispatchQueue::main().async([weak] {
                       if (const auto coordinator = weak.lock(); coordinator && coordinator->currentQuery_)
                         coordinator->runContentSearch(*coordinator->currentQuery_);
                     });
                 })
      .disposed(*executingDisposeBag_);
  model->searchAndExecuteAction.executing()
      .subscribe(weak,
                 [weak](LibrarySearchCoordinator& self, bool executing) {
                   self.titles_.executing = executing;
                   if (executing && !self.titles_.starting)
                     self.titles_.runningQuery.reset();
                   if (!executing && self.currentQuery_ && self.titles_.runningQuery != self.currentQuery_ &&
                       !self.libraryTitlesSearchResults2.value())
                     DispatchQueue::main().async([weak] {
                       if (const auto coordinator = weak.lock(); coordinator && coordinator->currentQuery_)
                         coordinator->runTitleSearch(*coordinator->currentQuery_);
                     });
                 })
      .disposed(*executingDisposeBag_);
}

void LibrarySearchCoordinator::runContentSearch(const std::string& query)
{
  const auto model = libraryViewModel_.lock();
  if (!model || content_.executing || content_.runningQuery == query)
    return;
  content_.starting = true;
  content_.runningQuery = query;
  model->contentSearchAction.execute(query);
  content_.starting = false;
}

void LibrarySearchCoordinator::runTitleSearch(const std::string& query)
{
  const auto model = libraryViewModel_.lock();
  if (!model || titles_.executing || titles_.runningQuery == query)
    return;
  titles_.starting = true;
  titles_.runningQuery = query;
  model->searchAndExecuteAction.execute(query);
  titles_.starting = false;
}

void LibrarySearchCoordinator::performSearch(const std::string& query, PreferedSearchResults prefered)
{
  assertMainThread("LibrarySearchCoordinator.performSearch");
  if (blank(query)) {
    if (homeSearchViewController_)
      homeSearchViewController_->searchBoxViewController()->resetAfterSearch();
    return;
  }
  preferedResults = prefered;
  if (homeSearchViewController_) {
    const auto box = homeSearchViewController_->searchBoxViewController();
    box->resetAfterSearch();
    homeSearchViewController_->showProgressOverlay(NSLocalizedString("Searching your books,"),
                                                   NSLocalizedString("this may take a moment!"));
    box->setSearchText(query);
  }
  libraryContentSearchResults = std::nullopt;
  libraryTitlesSearchResults2 = std::nullopt;
  searchDisposeBag_.emplace();
  currentQuery_ = query;

  searchSubscriptions_.clear();
  const std::weak_ptr<LibrarySearchCoordinator> weak = weak_from_this();
  searchSubscriptions_.push_back(
      combineLatest(libraryContentSearchResults.publisher(), libraryTitlesSearchResults2.publisher())
          .sink([weak, query](const auto& lists) {
            const auto& [content, titles] = lists;
            if (!content || !titles)
              return;
            DispatchQueue::main().async([weak, query, content = *content, titles = *titles] {
              const auto self = weak.lock();
              if (!self)
                return;
              if (self->homeSearchViewController_)
                self->homeSearchViewController_->showProgressOverlay(std::nullopt, std::nullopt);
              self->showResults(query, content, titles);
            });
          }));

  subscribeToExecuting();
  if (const auto model = libraryViewModel_.lock()) {
    // Lists of an earlier query (its search was still running) are not this search's.
    model->contentSearchAction.elements()
        .subscribe(weak,
                   [query](LibrarySearchCoordinator& self,
                           const std::vector<std::shared_ptr<BookContentSearchResultsViewModel>>& list) {
                     if (self.content_.runningQuery == query)
                       self.libraryContentSearchResults = std::optional(list);
                   })
        .disposed(*searchDisposeBag_);
    model->searchAndExecuteAction.elements()
        .subscribe(weak,
                   [query](LibrarySearchCoordinator& self, const std::vector<std::shared_ptr<BookViewModel>>& list) {
                     if (self.titles_.runningQuery == query)
                       self.libraryTitlesSearchResults2 = std::optional(list);
                   })
        .disposed(*searchDisposeBag_);
  }
  logDebug("Searching Library Content for '" + query + "'");
  // A search still running for an earlier query runs this one when it ends.
  content_.runningQuery.reset();
  titles_.runningQuery.reset();
  runContentSearch(query);
  runTitleSearch(query);
}

void LibrarySearchCoordinator::showResults(
    const std::string& query, const std::vector<std::shared_ptr<BookContentSearchResultsViewModel>>& contentResults,
    const std::vector<std::shared_ptr<BookViewModel>>& titleResults)
{
  const auto library = libraryCoordinator_.lock();
  if (!library)
    return;
  if (contentResults.empty() && titleResults.empty()) {
    noSearchResultsNullViewController().configure(query, library->shopNowEnabled, library->tovarinStore);
    if (homeSearchViewController_) {
      homeSearchViewController_->showSubViewController(noSearchResultsNullViewController_);
      homeSearchViewController_->contentViewHeightConstraint()->setConstant(noSearchResultsNullVCHeight);
    }
    return;
  }
  const bool selectContent = preferedResults == PreferedSearchResults::book ||
                             (preferedResults == PreferedSearchResults::matches && !contentResults.empty());
  const std::weak_ptr<LibrarySearchCoordinator> weak = weak_from_this();
  const auto scrollToPosition = [weak](CGFloat y) {
    if (const auto self = weak.lock(); self && self->homeSearchViewController_)
      self->homeSearchViewController_->scrollToPosition(y);
  };
  std::shared_ptr<NSViewController> titles;
  if (titleResults.empty()) {
    noTitleResultsNullViewController().configure(ResultsTabs::Titles, query);
    titles = noTitleResultsNullViewController_;
  } else {
    titleResultsViewController().configure(query, titleResults, library, bookOptionsMenuCoordinator_.lock(),
                                           homeSearchViewController_, scrollToPosition, [weak] {
                                             const auto self = weak.lock();
                                             const auto page = self ? self->homeSearchViewController_ : nullptr;
                                             if (!page)
                                               return;
                                             const auto scroller = page->scrollView()->verticalScroller();
                                             if (const auto window = page->view()->window(); window && scroller)
                                               window->selectKeyViewFollowingView(scroller);
                                           });
    titles = titleResultsViewController_;
  }
  std::shared_ptr<NSViewController> content;
  if (contentResults.empty()) {
    noContentResultsNullViewController().configure(ResultsTabs::Content, query);
    content = noContentResultsNullViewController_;
  } else {
    libraryContentResultsViewController().configure(query, contentResults, library, homeSearchViewController_,
                                                    scrollToPosition);
    content = libraryContentResultsViewController_;
  }
  resultsContainerViewController().populate({NSLocalizedString("Titles"), NSLocalizedString("Book Content")},
                                            {titles, content}, selectContent, homeSearchViewController_);
  if (homeSearchViewController_)
    homeSearchViewController_->showSubViewController(resultsContainerViewController_);
}
