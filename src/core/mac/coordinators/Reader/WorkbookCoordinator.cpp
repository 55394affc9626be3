#include "core/mac/coordinators/Reader/WorkbookCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookBookmarksViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookViewController.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/shared/dependencies/UserDataStoreClient.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "core/shared/viewmodels/WorkbookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/operators/CatchError.h"

std::shared_ptr<WorkbookCoordinator> WorkbookCoordinator::make(Partners partners)
{
  auto coordinator = std::make_shared<WorkbookCoordinator>(std::move(partners));
  coordinator->setUpWorkbookView();
  if (coordinator->bookViewModel_)
    coordinator->bookViewModel_->tableOfContentsViewModel()->setActive(true);
  coordinator->bind();
  coordinator->workbookViewController()->show(coordinator->searchNullScreenVC());
  coordinator->setUpTabs();
  return coordinator;
}

WorkbookCoordinator::WorkbookCoordinator(Partners partners)
    : readerViewModel_(partners.readerViewModel), bookPanelsCoordinator_(partners.bookPanelsCoordinator),
      lexivaneBookVC_(partners.viewer), bookmarksViewModel_(partners.bookmarksViewModel),
      flashcardPanelCoordinator_(partners.flashcardPanelCoordinator),
      highlightersCoordinator_(partners.highlightersCoordinator), bookReaderDelegate_(partners.readerDelegate),
      bookNavBarCoordinator_(partners.navBarCoordinator), userViewModel_(partners.userViewModel.lock()),
      bookViewModel_(partners.bookViewModel.lock()),
      userDataStore_(std::make_unique<Dependency<UserDataStoreClient>>(__FILE__, __LINE__))
{
}

WorkbookCoordinator::~WorkbookCoordinator() = default;

// MARK: Storyboards and controllers

NSStoryboard& WorkbookCoordinator::workbookStoryboard()
{
  if (!workbookStoryboard_)
    workbookStoryboard_ = ::make<NSStoryboard>("Workbook");
  return *workbookStoryboard_;
}

NSStoryboard& WorkbookCoordinator::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = ::make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

NSStoryboard& WorkbookCoordinator::searchStoryboard()
{
  if (!searchStoryboard_)
    searchStoryboard_ = ::make<NSStoryboard>("Search");
  return *searchStoryboard_;
}

namespace {

// The type in which the reader preferences take the tab to show.
template <class Owner, class Tab>
Tab tabParameterOf(void (Owner::*)(Tab));
using ReaderPreferencesTabType = decltype(tabParameterOf(&PreferencesCoordinator::showReaderPreferences));
// The preferences' highlighters tab.
constexpr int highlightersTab = 1;

template <class Controller>
void makeOnce(std::shared_ptr<Controller>& field, NSStoryboard& storyboard)
{
  if (field)
    return;
  auto controller = instantiateControllerOrFail<Controller>(storyboard);
  controller->loadViewIfNeeded();
  field = std::move(controller);
}

} // namespace

const std::shared_ptr<WorkbookViewController>& WorkbookCoordinator::workbookViewController()
{
  makeOnce(workbookViewController_, workbookStoryboard());
  return workbookViewController_;
}

const std::shared_ptr<TabbedViewController>& WorkbookCoordinator::tabbedViewController()
{
  makeOnce(tabbedViewController_, commonStoryboard());
  return tabbedViewController_;
}

const std::shared_ptr<SearchNullScreenViewController>& WorkbookCoordinator::searchNullScreenVC()
{
  makeOnce(searchNullScreenVC_, searchStoryboard());
  return searchNullScreenVC_;
}

const std::shared_ptr<WorkbookAnnotationsViewController>& WorkbookCoordinator::workbookAnnotationsVC()
{
  makeOnce(workbookAnnotationsVC_, workbookStoryboard());
  return workbookAnnotationsVC_;
}

const std::shared_ptr<WorkbookBookmarksViewController>& WorkbookCoordinator::workbookBookmarksVC()
{
  makeOnce(workbookBookmarksVC_, workbookStoryboard());
  return workbookBookmarksVC_;
}

// MARK: Building

void WorkbookCoordinator::setUpWorkbookView()
{
  const auto title = styled(NSLocalizedString("Workbook"), NSFont::boldSystemFont(26), paletteBrightText());
  const std::weak_ptr<WorkbookCoordinator> weakSelf = weak_from_this();
  const auto& panel = workbookViewController();
  panel->configure(title, [weakSelf] {
    const auto self = weakSelf.lock();
    if (const auto panels = self ? self->bookPanelsCoordinator_.lock() : nullptr)
      panels->setTrailingVC(TrailingPanelType::none, true, false, false);
  });
  panel->focusCloseButtonSoon();
  DispatchQueue::main().asyncAfter(3.0, [self = shared_from_this()] {
    if (self->workbookViewController_)
      self->workbookViewController_->focusCloseButtonSoon();
  });
}

void WorkbookCoordinator::bind()
{
  const auto delegate = bookReaderDelegate_.lock();
  if (!delegate)
    return;
  const std::weak_ptr<WorkbookCoordinator> weakSelf = weak_from_this();
  delegate->didFinishLoadingPage()
      .asDriver(Unit{})
      .drive(weakSelf, [](WorkbookCoordinator& self) { self.workbookAnnotationsVC()->finishPendingLoad(); })
      .disposed(bag_);
}

void WorkbookCoordinator::setUpTabs()
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto self = shared_from_this();
  const auto& workbook = reader->workbookViewModel();
  workbookAnnotationsVC()->populate(bookViewModel_, workbook ? workbook->workbookAnnotationsViewModel_v2 : nullptr,
                                    self, userViewModel_, highlightersCoordinator_.lock());
  workbookBookmarksVC()->populate(bookmarksViewModel_.lock(), bookViewModel_, self, bookNavBarCoordinator_.lock());
  const auto flashcards = flashcardPanelCoordinator_.lock();
  if (!flashcards)
    return;
  tabbedViewController()->configureTabs(
      NSLocalizedString("Annotations"), NSImage::imageNamed("iconhighlight+notes"), std::nullopt,
      workbookAnnotationsVC(), NSLocalizedString("bookmarks_title"), NSImage::imageNamed("bookmark"), std::nullopt,
      workbookBookmarksVC(), NSLocalizedString("flashcards_title"), NSImage::imageNamed("iconflashcards"),
      std::nullopt, flashcards->workbookFlashcardsVC());
  const auto& panel = workbookViewController();
  panel->show(tabbedViewController());
  panel->progressIndicatorVC()->showProgress(false);
}

// MARK: Requests

void WorkbookCoordinator::showPanel(const std::shared_ptr<SplitviewViewController>& host, bool animate)
{
  assertMainThread("WorkbookCoordinator.showPanel");
  const auto split = host ? host->splitView() : nullptr;
  if (!split)
    return;
  const auto title = NSLocalizedString("Workbook");
  split->showInDetailsPanel(workbookViewController(), title, animate);
  announce(String::format(NSLocalizedString("Opening the %@ Panel"), title));
}

void WorkbookCoordinator::navigateToHighlight(const std::shared_ptr<HighlightItem>& highlight)
{
  if (!highlight || !highlight->collection)
    return;
  const auto location = highlight->collection->getBookLocation(highlight->token);
  if (!location)
    return;
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->navigate(*location);
}

bool WorkbookCoordinator::bookmarkCurrentPage()
{
  const auto viewer = lexivaneBookVC_.lock();
  return viewer ? viewer->makeUserBookmark() : false;
}

void WorkbookCoordinator::deleteBookmark(const std::shared_ptr<BookmarkViewModel>& bookmark)
{
  if (bookmark && bookmark->collection)
    bookmark->collection->deleteBookmark(bookmark->token);
}

void WorkbookCoordinator::showReaderPreferences()
{
  const auto panels = bookPanelsCoordinator_.lock();
  if (const auto preferences = panels ? panels->preferencesCoordinator() : nullptr)
    preferences->showReaderPreferences(static_cast<ReaderPreferencesTabType>(highlightersTab));
}

bool WorkbookCoordinator::isFastHighlightingOn()
{
  const auto highlighters = highlightersCoordinator_.lock();
  const auto reader = highlighters ? highlighters->readerViewModel() : nullptr;
  return reader ? reader->storedFastHighlighting() : false;
}
