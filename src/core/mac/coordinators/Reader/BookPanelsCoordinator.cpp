#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/controllers/Reader/Search/SearchViewController.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynPanelViewController.h"
#include "core/mac/coordinators/Reader/BookToolbarCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/coordinators/Reader/WorkbookCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/HighlightEventsObserver.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "core/shared/viewmodels/WorkbookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSSearchField.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/operators/ReceiveOnMain.h"
#include "platform/reactive/operators/Skip.h"
#include "platform/reactive/operators/Take.h"

#include <algorithm>

namespace {

void announceOpening(const std::string& panelTitle)
{
  announce(String::format(NSLocalizedString("Opening the %@ Panel"), NSLocalizedString(panelTitle)));
}

// Characters, not bytes: highlighted text is UTF-8.
std::int64_t characterCount(const std::string& text)
{
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

} // namespace

BookPanelsCoordinator::BookPanelsCoordinator(Partners partners)
    : bookState_(partners.bookState), bookToolbarCoordinator_(partners.bookToolbarCoordinator),
      lexivaneBookVC_(partners.viewer), bookViewModel_(std::move(partners.bookViewModel)),
      readerViewModel_(partners.readerViewModel), userViewModel_(partners.userViewModel),
      readerCoordinator_(partners.readerCoordinator), bookReaderDelegate_(partners.readerDelegate),
      preferencesCoordinator_(partners.preferencesCoordinator),
      highlightersCoordinator_(partners.highlightersCoordinator), bookmarksViewModel_(partners.bookmarksViewModel),
      libraryCoordinator_(partners.libraryCoordinator), windowController_(partners.windowController),
      askwynLearnMoreUrl_(std::move(partners.askwynLearnMoreUrl))
{
}

BookPanelsCoordinator::~BookPanelsCoordinator() = default;

// MARK: Life cycle

void BookPanelsCoordinator::start(NSSize windowSize, const std::string& appTitleAndVersion, bool flashcardsEnabled)
{
  assertMainThread("BookPanelsCoordinator.start");
  auto viewer = lexivaneBookVC_.lock();
  if (!viewer) {
    logDebug("BookPanelsCoordinator:start - lexivaneBookVC nil");
    return;
  }
  const auto self = shared_from_this();
  const auto state = bookState_.lock();
  splitviewVC()->configure(self, viewer, state, paletteThemeColor6A(), paletteHoverBackgroundColor(),
                           windowSize.width, windowSize.height);
  tocCoordinator = std::make_shared<TOCCoordinator>(appTitleAndVersion, bookViewModel_, viewer, state, self);
  tocCoordinator->start();
  if (!flashcardPanelCoordinator)
    createFlashcardPanelCoordinator();
  flashcardsCoordinator = std::make_shared<FlashcardsCoordinator>(FlashcardsCoordinator::Partners{
      readerViewModel_, bookViewModel_, bookReaderDelegate_, flashcardPanelCoordinator, windowController_,
      readerCoordinator_, flashcardsEnabled});
  if (flashcardPanelCoordinator)
    flashcardPanelCoordinator->setFlashcardsCoordinator(flashcardsCoordinator);
  flashcardsCoordinator->start();
  const std::weak_ptr<BookPanelsCoordinator> weakSelf = self;
  subscriptions_.push_back(tocCoordinator->pageLabels.receiveOnMain().sink(
      weakSelf, [](BookPanelsCoordinator& panels, const PageLabels& labels) {
        panels.pageLabels.send(labels);
        panels.bookContainerVC()->setPageLabels(labels);
      }));
  installReaderViewController(viewer);
  setUpMargin();
  bindSplitviewHost();
  createWorkbookCoordinator();
}

void BookPanelsCoordinator::installReaderViewController(const std::shared_ptr<ViewerBookViewController>& viewer)
{
  if (auto installed = readerViewController_.lock())
    installed->view()->removeFromSuperview();
  readerViewController_ = viewer;
  const auto& container = bookContainerVC();
  if (auto contents = container->contentsView()) {
    const auto& view = viewer->view();
    if (contents->subviews().empty())
      contents->addSubview(view);
    else
      contents->addSubview(view, NSWindowOrderingMode::below, contents->subviews().front());
    container->addChild(viewer);
    view->setFrame({0, 0, contents->frame().size.width, contents->frame().size.height});
    addFullViewConstraints(view, contents);
  }
  if (const auto reader = readerCoordinator_.lock(); reader && bookViewModel_)
    container->populate(viewer, bookViewModel_, readerViewModel_.lock(), reader, bookReaderDelegate_.lock(),
                        shared_from_this(), bookState_.lock(), libraryCoordinator_.lock());
  if (auto split = splitviewVC()->splitView())
    split->presentInCenterPanel(container);
}

void BookPanelsCoordinator::setUpMargin()
{
  const auto& gutter = gutterViewController();
  gutter->attachToSplitView(splitviewVC());
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto pointsOfInterest = reader->contentPointsOfInterest();
  if (!pointsOfInterest)
    return;
  gutter->observePointsOfInterest(pointsOfInterest);
  const auto user = userViewModel_.lock();
  if (!bookViewModel_ || !user)
    return;
  askwynCoordinator = std::make_shared<AskwynCoordinator>(reader, bookViewModel_, user, readerCoordinator_.lock(),
                                                          shared_from_this(), gutter, bookReaderDelegate_.lock(),
                                                          askwynLearnMoreUrl_);
  askwynCoordinator->didMake();
  subscriptions_.push_back(askwynCoordinator->hasAskwyn.publisher().dropFirst().sink(
      std::weak_ptr<BookPanelsCoordinator>(shared_from_this()), [](BookPanelsCoordinator& panels, bool has) {
        panels.hasAskwyn = has;
        const auto& margin = panels.gutterViewController();
        margin->showCard(nullptr);
        margin->setStudyQuestionCoordinator(panels.askwynCoordinator);
      }));
}

void BookPanelsCoordinator::bindSplitviewHost()
{
  const auto& host = splitviewVC();
  const std::weak_ptr<BookPanelsCoordinator> weakSelf = shared_from_this();
  subscriptions_.push_back(host->splittersState.publisher().sink(
      weakSelf, [](BookPanelsCoordinator& panels, const BasicSplitView::Sizabilities& sizabilities) {
        panels.bookContainerVC()->updateSplitterStates(sizabilities.first, sizabilities.second);
      }));
  subscriptions_.push_back(host->indexPanelVisible.publisher().sink(
      weakSelf, [](BookPanelsCoordinator& panels, const std::optional<bool>& visible) {
        panels.tocVisible = visible;
        if (visible)
          panels.indexPanelVisibilityChanged(*visible);
      }));
  subscriptions_.push_back(host->detailsPanelVisible.publisher().dropFirst().sink(
      weakSelf, [](BookPanelsCoordinator& panels, const std::optional<bool>& visible) {
        if (visible != false)
          return;
        panels.detailsPanelClosed();
        if (auto toolbar = panels.bookToolbarCoordinator_.lock())
          toolbar->resetPanelButtons();
      }));
  if (auto delegate = bookReaderDelegate_.lock())
    delegate->highlightCreated()
        .subscribe(weakSelf,
                   [](BookPanelsCoordinator& panels, const BookReaderDelegate::HighlightCreation& created) {
                     const auto& [token, context, popupLocation] = created;
                     panels.handleHighlightCreated(token, context, popupLocation);
                   })
        .disposed(bag_);
}

void BookPanelsCoordinator::embedSplitview(const std::shared_ptr<NSViewController>& parent,
                                           const std::shared_ptr<NSView>& view)
{
  const auto& host = splitviewVC();
  parent->addChild(host);
  view->addSubview(host->view());
  host->view()->setFrameSize(view->frame().size);
  addFullViewConstraints(host->view(), view);
}

void BookPanelsCoordinator::restoreTrailingPanel()
{
  const auto state = bookState_.lock();
  setTrailingVC(state ? state->getOpenPanel() : TrailingPanelType::none, false, false, false);
}

void BookPanelsCoordinator::onOpenBook(const std::shared_ptr<JQLink>& link, const std::optional<JQBookLocation>& location,
                                       const std::optional<std::string>& searchQuery,
                                       std::optional<TrailingPanelType> panelType)
{
  assertMainThread("BookPanelsCoordinator.onOpenBook");
  if (panelType == TrailingPanelType::none)
    setTrailingVC(TrailingPanelType::none, true, false, false);
  else if (panelType)
    setTrailingVC(*panelType, false, false, false);

  if (link) {
    openLink(link, searchQuery);
  } else if (location) {
    logDebug("BookPanelsCoordinator:onOpenBook navigate to " + location->getCFI());
    navigate(location, searchQuery);
  } else if (searchQuery) {
    search(*searchQuery);
  }

  if (searchQuery && panelType == TrailingPanelType::search && searchCoordinator)
    if (auto field = searchCoordinator->searchViewController()->searchBoxViewController()->searchField())
      field->setStringValue(*searchQuery);

  const auto reader = readerViewModel_.lock();
  const auto viewer = lexivaneBookVC_.lock();
  if (reader && viewer)
    if (const auto size = reader->storedTextSize(); size != -1)
      viewer->setTextSize(static_cast<std::int32_t>(size));
  if (auto preferences = preferencesCoordinator_.lock())
    preferences->applyContentMode(preferences->currentContentMode());
}

void BookPanelsCoordinator::tearDown()
{
  if (askwynCoordinator)
    askwynCoordinator->reloadPanel();
  if (auto split = splitviewVC()->splitView())
    split->removePanelViewControllers();
  bookContainerVC()->tearDown();
  if (tocCoordinator)
    tocCoordinator->clearTOCItem();
  expectingNewAddNoteHighlightBag_ = DisposeBag();
  if (auto viewer = lexivaneBookVC_.lock())
    viewer->viewWillDisappear();
}

// MARK: Trailing panel

void BookPanelsCoordinator::setTrailingVC(TrailingPanelType type, bool animate, bool showGutterAfter,
                                          bool shouldFocusDisclosureButton)
{
  assertMainThread("BookPanelsCoordinator.setTrailingVC");
  const auto toolbar = bookToolbarCoordinator_.lock();
  if (toolbar) {
    toolbar->setSearchButtonActive(false);
    toolbar->setWorkbookButtonActive(false);
    toolbar->setStudyQuestionButtonActive(false);
  }
  const auto wasOpen = trailingPanelType_;
  if (wasOpen != type)
    leaveTrailingPanel(wasOpen);

  const auto state = bookState_.lock();
  switch (type) {
  case TrailingPanelType::search:
    logDebug("opening search panel");
    if (toolbar)
      toolbar->setSearchButtonActive(true);
    if (!searchCoordinator)
      createSearchCoordinator();
    if (searchCoordinator) {
      searchCoordinator->resetSearchPanel(true);
      searchCoordinator->showSearchPanel(splitviewVC(), animate);
    }
    break;
  case TrailingPanelType::workbook:
    logDebug("opening workbook panel");
    if (toolbar)
      toolbar->setWorkbookButtonActive(true);
    if (!workbookCoordinator)
      createWorkbookCoordinator();
    if (workbookCoordinator)
      workbookCoordinator->showPanel(splitviewVC(), animate);
    break;
  case TrailingPanelType::askwyn:
    if (hasAskwyn.value() && askwynCoordinator) {
      logDebug("opening Askwyn panel");
      if (toolbar)
        toolbar->setStudyQuestionButtonActive(true);
      gutterViewController()->showCard(nullptr);
      askwynCoordinator->markGutterCardSeen();
      askwynCoordinator->dismissNudge();
      if (auto split = splitviewVC()->splitView())
        split->showInDetailsPanel(askwynCoordinator->askwynPanelVC(), NSLocalizedString("Askwyn"), animate);
      announceOpening("Askwyn");
      if (state)
        state->setOpenPanel(TrailingPanelType::askwyn);
      trailingPanelType_ = TrailingPanelType::askwyn;
      return;
    }
    // The panel asked for is closed, so its closing is announced whatever was open.
    closeTrailingPanel(true, animate, showGutterAfter, shouldFocusDisclosureButton);
    return;
  case TrailingPanelType::none:
    closeTrailingPanel(wasOpen != TrailingPanelType::none, animate, showGutterAfter,
                       shouldFocusDisclosureButton);
    return;
  }
  if (state)
    state->setOpenPanel(type);
  trailingPanelType_ = type;
}

void BookPanelsCoordinator::leaveTrailingPanel(TrailingPanelType leaving)
{
  if (leaving == TrailingPanelType::search) {
    if (searchCoordinator) {
      const auto& panel = searchCoordinator->searchViewController();
      panel->showContent(searchCoordinator->searchNullScreenVC());
      panel->showProgress(false);
      panel->searchBoxViewController()->clearSearchField();
    }
    if (auto viewer = lexivaneBookVC_.lock()) {
      viewer->search("");
      viewer->clearTextSelection();
    }
  } else if (leaving == TrailingPanelType::askwyn && askwynCoordinator) {
    askwynCoordinator->reloadPanel();
  }
}

void BookPanelsCoordinator::closeTrailingPanel(bool announceClosing, bool animate,
                                               bool showGutterAfter, bool shouldFocusDisclosureButton)
{
  logDebug("Trailing vc set to none");
  if (auto state = bookState_.lock())
    state->setOpenPanel(TrailingPanelType::none);
  trailingPanelType_ = TrailingPanelType::none;
  const auto split = splitviewVC()->splitView();
  if (showGutterAfter) {
    if (split)
      split->showGutter(shouldFocusDisclosureButton);
    announceOpening("Margin");
    return;
  }
  if (split)
    split->showInDetailsPanel(nullptr, "", animate);
  if (announceClosing)
    announce(NSLocalizedString("Closed Panel"));
}

void BookPanelsCoordinator::toggleSearchPanel()
{
  setTrailingVC(isTrailingPanel(TrailingPanelType::search) ? TrailingPanelType::none : TrailingPanelType::search,
                true, false, false);
}

void BookPanelsCoordinator::toggleWorkbookPanel()
{
  setTrailingVC(isTrailingPanel(TrailingPanelType::workbook) ? TrailingPanelType::none
                                                               : TrailingPanelType::workbook,
                true, false, false);
}

void BookPanelsCoordinator::toggleAskwynPanel()
{
  if (!hasAskwyn.value())
    return;
  if (isTrailingPanel(TrailingPanelType::askwyn)) {
    if (askwynCoordinator)
      askwynCoordinator->closePanel();
    return;
  }
  if (askwynCoordinator)
    askwynCoordinator->openPanel(std::nullopt);
  setTrailingVC(TrailingPanelType::askwyn, true, false, false);
}

void BookPanelsCoordinator::openAskwynPanelIfAvailable()
{
  if (hasAskwyn.value())
    setTrailingVC(TrailingPanelType::askwyn, true, false, false);
}

void BookPanelsCoordinator::showFlashcardsInWorkbook()
{
  if (flashcardPanelCoordinator)
    flashcardPanelCoordinator->reloadDecks();
  setTrailingVC(TrailingPanelType::workbook, true, false, false);
  if (!workbookCoordinator)
    createWorkbookCoordinator();
  if (workbookCoordinator)
    workbookCoordinator->tabbedViewController()->selectTab(3);
}

void BookPanelsCoordinator::detailsPanelClosed()
{
  if (auto state = bookState_.lock())
    state->setOpenPanel(TrailingPanelType::none);
  trailingPanelType_ = TrailingPanelType::none;
}

// MARK: Creation

void BookPanelsCoordinator::createSearchCoordinator()
{
  if (!bookViewModel_)
    return;
  searchCoordinator = SearchCoordinator::make(bookViewModel_, shared_from_this(), lexivaneBookVC_.lock(), bookState_.lock(),
                                              libraryCoordinator_.lock());
}

void BookPanelsCoordinator::createWorkbookCoordinator()
{
  if (!bookViewModel_ || readerViewModel_.expired() || userViewModel_.expired())
    return;
  if (!flashcardPanelCoordinator)
    createFlashcardPanelCoordinator();
  const auto reader = readerCoordinator_.lock();
  workbookCoordinator = WorkbookCoordinator::make(WorkbookCoordinator::Partners{
      bookViewModel_, userViewModel_, shared_from_this(), highlightersCoordinator_, lexivaneBookVC_,
      bookmarksViewModel_, flashcardPanelCoordinator, readerViewModel_, bookReaderDelegate_,
      reader ? reader->bookNavBarCoordinator : nullptr});
}

void BookPanelsCoordinator::createFlashcardPanelCoordinator()
{
  if (!bookViewModel_ || readerViewModel_.expired() || readerCoordinator_.expired())
    return;
  flashcardPanelCoordinator = FlashcardPanelCoordinator::make(FlashcardPanelCoordinator::Partners{
      readerViewModel_, bookViewModel_, readerCoordinator_, shared_from_this(), flashcardsCoordinator,
      tocCoordinator});
}

// MARK: Navigation and search

void BookPanelsCoordinator::search(const std::string& query)
{
  auto viewer = lexivaneBookVC_.lock();
  if (!viewer)
    return;
  setTrailingVC(TrailingPanelType::search, false, false, false);
  viewer->search(query);
  if (!searchCoordinator)
    createSearchCoordinator();
  if (searchCoordinator)
    searchCoordinator->performBookSearch(query);
}

void BookPanelsCoordinator::openLink(const std::shared_ptr<JQLink>& link, const std::optional<std::string>& searchQuery)
{
  auto query = searchQuery;
  if (!query && link && !link->getSearchTerms().empty())
    query = link->getSearchTerms();
  if (bookViewModel_ && link)
    if (const auto location = bookViewModel_->book()->resolve(link)) {
      navigate(location, query);
      return;
    }
  if (query)
    search(*query);
}

void BookPanelsCoordinator::navigate(const std::optional<JQBookLocation>& location,
                                     const std::optional<std::string>& searchQuery)
{
  auto viewer = lexivaneBookVC_.lock();
  if (!viewer)
    return;
  if (searchQuery) {
    setTrailingVC(TrailingPanelType::search, false, false, false);
    if (!searchCoordinator)
      createSearchCoordinator();
    if (searchCoordinator)
      searchCoordinator->performBookSearch(*searchQuery);
    viewer->search(*searchQuery);
  }
  if (location) {
    logDebug("BookPanelsCoordinator:navigate(to navigate to " + location->getCFI());
    viewer->navigate(*location);
  }
}

void BookPanelsCoordinator::navigate(const std::string& locationString)
{
  if (!bookViewModel_)
    return;
  const auto location = bookViewModel_->book()->createLocation(locationString);
  if (!location)
    return;
  logDebug("BookPanelsCoordinator:gotoLocation navigate to " + location->getCFI());
  navigate(location, std::nullopt);
}

// MARK: Highlights

std::string BookPanelsCoordinator::bookId() const
{
  return bookViewModel_ ? bookViewModel_->book()->id() : std::string();
}

void BookPanelsCoordinator::handleHighlightCreated(JQHighlightToken token, const std::string& context,
                                                   const std::shared_ptr<JQPopupMenuLocation>& popupLocation)
{
  AnalyticsParameters parameters{{"zpid", bookId()}, {"sync_id", std::int64_t{token.id()}}};
  if (context.empty()) {
    parameters["has_note"] = std::string("false");
    logEvent(AnalyticsEvent::highlight_make, parameters);
    return;
  }
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const CGFloat verticalPosition = popupLocation ? popupLocation->targetTop() : 0;
  if (context == fastHighlightContext) {
    const auto& workbook = reader->workbookViewModel();
    const auto annotations = workbook ? workbook->workbookAnnotationsViewModel_v2 : nullptr;
    if (const auto item = annotations ? annotations->findHighlightItem(token) : nullptr) {
      parameters["length"] = characterCount(item->selectionText());
      logEvent(AnalyticsEvent::highlight_fast, parameters);
    }
  } else {
    parameters["has_note"] = std::string("true");
    logEvent(AnalyticsEvent::highlight_make, parameters);
  }
  expectNewHighlight(token, context, verticalPosition);
}

void BookPanelsCoordinator::expectNewHighlight(JQHighlightToken token, const std::string& context,
                                               CGFloat verticalPosition)
{
  if (!bookViewModel_)
    return;
  expectingNewAddNoteHighlightBag_ = DisposeBag();
  if (!highlightEvents)
    highlightEvents = HighlightEventsObserver::make(bookViewModel_->book(), {});
  highlightEvents->highlights()
      .take(1)
      .subscribe(std::weak_ptr<BookPanelsCoordinator>(shared_from_this()),
                 [token, context, verticalPosition](BookPanelsCoordinator& panels,
                                                    const std::shared_ptr<JQHighlightCollection>& collection) {
                   const auto tokens = collection->tokens();
                   const auto made = std::find_if(tokens.begin(), tokens.end(), [&](const JQHighlightToken& each) {
                     return each.id() == token.id();
                   });
                   if (made == tokens.end() || !panels.bookViewModel_)
                     return;
                   auto item = std::make_shared<HighlightItem>(*made, panels.bookViewModel_->book(), collection);
                   if (context == noteEditContext)
                     panels.showInMargin(item, true, verticalPosition);
                 })
      .disposed(expectingNewAddNoteHighlightBag_);
}

// MARK: Margin

bool BookPanelsCoordinator::isGutterExpanded() { return splitviewVC()->isGutterExpanded(); }

void BookPanelsCoordinator::toggleGutterExpanded(const std::shared_ptr<NSObject>& sender)
{
  if (auto split = splitviewVC()->splitView())
    split->toggleGutterExpanded(sender);
}

void BookPanelsCoordinator::showInMargin(const std::shared_ptr<HighlightItem>& item, bool deleteIfNoNote,
                                         CGFloat verticalPosition)
{
  gutterViewController()->editHighlightNote(item, deleteIfNoNote, verticalPosition);
  setTrailingVC(TrailingPanelType::none, true, true, false);
}

void BookPanelsCoordinator::showMarginAndOpen(const std::shared_ptr<HighlightItem>& item)
{
  setTrailingVC(TrailingPanelType::none, true, false, false);
  if (auto split = splitviewVC()->splitView())
    split->showGutter(false);
  gutterViewController()->focusNoteButton(item);
}

// MARK: Study questions

void BookPanelsCoordinator::askwynButtonClicked(bool show)
{
  const auto& gutter = gutterViewController();
  gutter->setShowsStudyQuestions(show);
  if (!show || !hasAskwyn.value()) {
    gutter->showCard(nullptr);
    return;
  }
  if (!askwynCoordinator || askwynCoordinator->disabledByPublisher.value())
    return;
  const auto askwyn = askwynCoordinator;
  if (auto reader = readerCoordinator_.lock()) {
    reader->installNudgeViewController(askwyn->askwynNudgeVC());
    if (auto button = reader->askwynButton.lock())
      DispatchQueue::main().asyncAfter(askwynPopoverDelay, [weak = std::weak_ptr(askwyn), button] {
        if (const auto coordinator = weak.lock())
          coordinator->showAAPopoverIfNeeded(button);
      });
  }
  gutter->showCard(askwyn->gutterCardIfNeeded());
}

void BookPanelsCoordinator::refreshAskwynMargin()
{
  gutterViewController()->showCard(nullptr);
  if (askwynCoordinator)
    askwynCoordinator->markGutterCardSeen();
}

void BookPanelsCoordinator::refreshAskwynAvailability()
{
  if (!hasAskwyn.value() && !(askwynCoordinator && askwynCoordinator->disabledByPublisher.value()))
    return;
  if (askwynCoordinator)
    askwynCoordinator->markPreferencesSeen();
  if (auto preferences = preferencesCoordinator_.lock())
    preferences->showReaderPreferences(ReaderPreferencesTab::askwyn);
}

// MARK: Table of contents

bool BookPanelsCoordinator::populateTOCMenu(NSMenuItem& item)
{
  return tocCoordinator && tocCoordinator->populateTOCMenu(item);
}

bool BookPanelsCoordinator::populateTOCGoToMenu(NSMenuItem& item)
{
  return tocCoordinator && tocCoordinator->populateTOCSubmenu(item);
}

void BookPanelsCoordinator::setIndexPanel(const std::shared_ptr<ShowPanelViewController>& viewController,
                                          const std::string& title, bool open)
{
  if (auto split = splitviewVC()->splitView())
    split->setIndexPanel(viewController, title, open);
}

void BookPanelsCoordinator::toggleTOCPanel(bool open, bool animate)
{
  if (auto split = splitviewVC()->splitView())
    split->toggleIndexPanel(open, animate);
}

void BookPanelsCoordinator::indexPanelVisibilityChanged(bool visible)
{
  if (auto state = bookState_.lock())
    state->setShowTOCOnOpen(visible);
  const auto reader = readerCoordinator_.lock();
  if (reader && reader->bookToolbarCoordinator)
    reader->bookToolbarCoordinator->updateTOCButton(visible);
}

// MARK: Other services

void BookPanelsCoordinator::readAloudFrom(const JQBookLocation& location)
{
  const auto reader = readerCoordinator_.lock();
  if (reader && reader->readAloudCoordinator)
    reader->readAloudCoordinator->showReadAloud(location);
}

void BookPanelsCoordinator::fitPanelsToWindow()
{
  if (auto split = splitviewVC()->splitView())
    split->fitPanelsToWidth();
}

void BookPanelsCoordinator::setPanelsAccessibilityRolesHidden(bool hidden)
{
  if (auto split = splitviewVC()->splitView())
    split->setAccessibilityRolesHidden(hidden);
}

std::vector<std::shared_ptr<FlashcardDeckViewModel>> BookPanelsCoordinator::flashcardDecks() const
{
  return flashcardPanelCoordinator ? flashcardPanelCoordinator->decks()
                                   : std::vector<std::shared_ptr<FlashcardDeckViewModel>>{};
}

std::optional<NSPoint> BookPanelsCoordinator::detailsPanelPointInWindow(NSSize popupSize)
{
  const auto split = splitviewVC()->splitView();
  const auto panel = split ? split->detailsPanelOuterView() : nullptr;
  const auto window = panel ? panel->window() : nullptr;
  if (!window)
    return std::nullopt;
  // The panel's own rectangle: its frame lies in the split view's coordinates.
  const auto onScreen = window->convertToScreen(panel->convertTo(panel->bounds(), nullptr));
  const CGFloat y = onScreen.maxY() - popupSize.height - popupTopOffset;
  const CGFloat beside = onScreen.maxX() + popupLeftOffset;
  const auto screen = NSScreen::main();
  if (!screen || beside + popupSize.width <= screen->frame().maxX())
    return NSPoint{beside, y};
  // No room beside the window: the screen's edge would push the popup back over the
  // window's edge. It goes inside the window instead, over the panel, as far in from
  // the panel's right edge as it would have stood out from it.
  const CGFloat inside = onScreen.maxX() - popupLeftOffset - popupSize.width;
  return NSPoint{std::max(inside, window->frame().minX()), y};
}

bool BookPanelsCoordinator::resizePanel(bool leading, bool leftArrow, CGFloat step)
{
  const auto split = splitviewVC()->splitView();
  return split && split->moveDivider(leading, leftArrow, step);
}

// MARK: Lazy members

const std::shared_ptr<NSStoryboard>& BookPanelsCoordinator::bookStoryboard()
{
  if (!bookStoryboard_)
    bookStoryboard_ = make<NSStoryboard>("Book");
  return bookStoryboard_;
}

const std::shared_ptr<SplitviewViewController>& BookPanelsCoordinator::splitviewVC()
{
  if (!splitviewVC_) {
    splitviewVC_ = instantiateControllerOrFail<SplitviewViewController>(*bookStoryboard());
    splitviewVC_->loadViewIfNeeded();
  }
  return splitviewVC_;
}

const std::shared_ptr<BookContainerViewController>& BookPanelsCoordinator::bookContainerVC()
{
  if (!bookContainerVC_) {
    bookContainerVC_ = instantiateControllerOrFail<BookContainerViewController>(*bookStoryboard());
    bookContainerVC_->loadViewIfNeeded();
  }
  return bookContainerVC_;
}

const std::shared_ptr<GutterViewController>& BookPanelsCoordinator::gutterViewController()
{
  if (!gutterViewController_) {
    if (!gutterStoryboard_)
      gutterStoryboard_ = make<NSStoryboard>("Gutter");
    gutterViewController_ = instantiateControllerOrFail<GutterViewController>(*gutterStoryboard_);
    gutterViewController_->loadViewIfNeeded();
    gutterViewController_->populate(lexivaneBookVC_.lock(), bookViewModel_, shared_from_this(),
                                    highlightersCoordinator_.lock());
  }
  return gutterViewController_;
}
