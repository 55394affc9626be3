#include "core/mac/controllers/Reader/Book/BookMenuViewController.h"

#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/shared/viewmodels/ReaderPreferencesTab.h"
#include "core/mac/controllers/WindowAndTabManager/QuitCommands.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace {

using Command = void (BookMenuViewController::*)(const std::any&);

NSControlStateValue stateOf(bool on) { return on ? NSControlStateValue::on : NSControlStateValue::off; }

std::shared_ptr<NSMenuItem> menuItemOf(const std::any& sender)
{
  if (const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&sender))
    return std::dynamic_pointer_cast<NSMenuItem>(*object);
  if (const auto* item = std::any_cast<std::shared_ptr<NSMenuItem>>(&sender))
    return *item;
  return nullptr;
}

} // namespace

BookMenuViewController::BookMenuViewController(const NSCoder& coder) : NSViewController(coder) { registerActions(); }

void BookMenuViewController::registerActions()
{
  const std::pair<const char*, Command> commands[] = {
      {"printBookWithSender:", &BookMenuViewController::printBook},
      {"checkForBookUpdateWithSender:", &BookMenuViewController::checkForBookUpdate},
      {"previousPageWithSender:", &BookMenuViewController::previousPage},
      {"nextPageWithSender:", &BookMenuViewController::nextPage},
      {"backToPreviousPageWithSender:", &BookMenuViewController::backToPreviousPage},
      {"gotoPageWithSender:", &BookMenuViewController::gotoPage},
      {"bookHomeWithSender:", &BookMenuViewController::bookHome},
      {"close:", &BookMenuViewController::close},
      {TOCCoordinator::tocTopLevelAction, &BookMenuViewController::handleTOCTopLevel},
      {TOCCoordinator::tocSubLevelAction, &BookMenuViewController::handleTOCSubLevel},
      {"find:", &BookMenuViewController::find},
      {"findNext:", &BookMenuViewController::findNext},
      {"showTOC:", &BookMenuViewController::showTOC},
      {"showSearchPanel:", &BookMenuViewController::showSearchPanel},
      {"showWorkbookPanel:", &BookMenuViewController::showWorkbookPanel},
      {"showAskwynPanel:", &BookMenuViewController::showAskwynPanel},
      {"showMarginNotes:", &BookMenuViewController::showMarginNotes},
      {"closePanels:", &BookMenuViewController::closePanels},
      {"increaseTextSizeOrZoom:", &BookMenuViewController::increaseTextSizeOrZoom},
      {"decreaseTextSizeOrZoom:", &BookMenuViewController::decreaseTextSizeOrZoom},
      {"toggleFitWidth:", &BookMenuViewController::toggleFitWidth},
      {"toggleFitHeight:", &BookMenuViewController::toggleFitHeight},
      {"toggleDoublePage:", &BookMenuViewController::toggleDoublePage},
      {"toggleContinuousScrolling:", &BookMenuViewController::toggleContinuousScrolling},
      {"toggleFastHighlights:", &BookMenuViewController::toggleFastHighlights},
      {"showCitations:", &BookMenuViewController::showCitations},
      {"showCopyURL:", &BookMenuViewController::showCopyURL},
      {"createBookmark:", &BookMenuViewController::createBookmark},
      {"handleReadAloudMenu:", &BookMenuViewController::handleReadAloudMenu},
      {"showReaderPreferences:", &BookMenuViewController::showReaderPreferences},
      {"showHelp:", &BookMenuViewController::showHelp},
      {"toggleConfirmOnQuit:", &BookMenuViewController::toggleConfirmOnQuit},
      {"quitApplication:", &BookMenuViewController::quitApplication},
      {"bookDetailsWithSender:", &BookMenuViewController::bookDetails},
      {"bookAccessibilityClaimsWithSender:", &BookMenuViewController::bookAccessibilityClaims},
      {"toggleFavoritesWithSender:", &BookMenuViewController::toggleFavorites},
      {"downloadOrOpenBookWithSender:", &BookMenuViewController::downloadOrOpenBook},
      {"removeDownloadWithSender:", &BookMenuViewController::removeDownload},
  };
  for (const auto& [selector, command] : commands)
    addAction(selector, [this, command = command](const std::any& sender) {
      assertMainThread("BookMenuViewController action");
      (this->*command)(sender);
    });
}

void BookMenuViewController::populate(const Collaborators& collaborators)
{
  assertMainThread("BookMenuViewController.populate");
  collaborators_ = collaborators;
  bindTOCVisibility();
}

void BookMenuViewController::bindTOCVisibility()
{
  const auto panels = collaborators_.bookPanelsCoordinator.lock();
  if (!panels)
    return;
  const std::weak_ptr<BookMenuViewController> weak =
      std::static_pointer_cast<BookMenuViewController>(shared_from_this());
  subscriptions_.push_back(panels->tocVisible.publisher().sink(
      weak, [](BookMenuViewController& self, const std::optional<bool>& visible) {
        assertMainThread("BookMenuViewController.tocVisible");
        if (visible)
          self.tocVisible_ = *visible;
      }));
}

// Commands

void BookMenuViewController::printBook(const std::any&)
{
  if (const auto print = collaborators_.printCoordinator.lock())
    print->showPrintPage();
}

void BookMenuViewController::checkForBookUpdate(const std::any&)
{
  const auto library = collaborators_.libraryCoordinator.lock();
  if (!library)
    return;
  const auto reader = collaborators_.readerCoordinator.lock();
  library->checkForBookUpdate(reader ? reader->currentBookViewModel() : nullptr, true);
}

void BookMenuViewController::previousPage(const std::any&)
{
  if (const auto navBar = collaborators_.navBarVC.lock())
    navBar->previousPage();
}

void BookMenuViewController::nextPage(const std::any&)
{
  if (const auto navBar = collaborators_.navBarVC.lock())
    navBar->nextPage(false);
}

void BookMenuViewController::backToPreviousPage(const std::any&)
{
  if (const auto navBar = collaborators_.navBarVC.lock())
    navBar->backToPreviousPage();
}

void BookMenuViewController::gotoPage(const std::any&)
{
  if (const auto navBarCoordinator = collaborators_.bookNavBarCoordinator.lock())
    navBarCoordinator->showGoToPage();
}

void BookMenuViewController::bookHome(const std::any&)
{
  if (const auto navBarCoordinator = collaborators_.bookNavBarCoordinator.lock())
    navBarCoordinator->navBarVC()->goToBookStart();
}

void BookMenuViewController::close(const std::any&)
{
  if (const auto reader = collaborators_.readerCoordinator.lock())
    reader->closeReaderWindow();
}

void BookMenuViewController::handleTOCTopLevel(const std::any&)
{
  if (const auto panels = collaborators_.bookPanelsCoordinator.lock())
    panels->toggleTOCPanel(true, true);
}

void BookMenuViewController::handleTOCSubLevel(const std::any& sender) { navigateToTOCItem(sender); }

void BookMenuViewController::find(const std::any&)
{
  if (const auto panels = collaborators_.bookPanelsCoordinator.lock())
    panels->setTrailingVC(TrailingPanelType::search, true, false, false);
}

void BookMenuViewController::findNext(const std::any& sender) { find(sender); }

void BookMenuViewController::showTOC(const std::any&)
{
  if (const auto panels = collaborators_.bookPanelsCoordinator.lock())
    panels->toggleTOCPanel(!tocVisible_, true);
}

void BookMenuViewController::showSearchPanel(const std::any&)
{
  if (const auto panels = collaborators_.bookPanelsCoordinator.lock())
    panels->toggleSearchPanel();
}

void BookMenuViewController::showWorkbookPanel(const std::any&)
{
  if (const auto panels = collaborators_.bookPanelsCoordinator.lock())
    panels->toggleWorkbookPanel();
}

void BookMenuViewController::showAskwynPanel(const std::any&)
{
  if (const auto panels = collaborators_.bookPanelsCoordinator.lock())
    panels->toggleAskwynPanel();
}

void BookMenuViewController::showMarginNotes(const std::any&)
{
  const auto panels = collaborators_.bookPanelsCoordinator.lock();
  if (!panels)
    return;
  if (!panels->isTrailingPanelOpen() && panels->isGutterExpanded())
    panels->toggleGutterExpanded();
  else
    panels->setTrailingVC(TrailingPanelType::none, true, true, true);
}

void BookMenuViewController::closePanels(const std::any&)
{
  const auto panels = collaborators_.bookPanelsCoordinator.lock();
  if (!panels)
    return;
  if (!panels->isTrailingPanelOpen() && panels->isGutterExpanded()) {
    panels->toggleGutterExpanded();
  } else {
    panels->setTrailingVC(TrailingPanelType::none, true, false, false);
    if (panels->isGutterExpanded())
      panels->toggleGutterExpanded();
  }
  panels->toggleTOCPanel(false, true);
}

void BookMenuViewController::increaseTextSizeOrZoom(const std::any&) { increaseTextSizeOrZoom(); }
void BookMenuViewController::decreaseTextSizeOrZoom(const std::any&) { decreaseTextSizeOrZoom(); }

void BookMenuViewController::toggleFitWidth(const std::any&)
{
  if (const auto preferences = collaborators_.preferencesCoordinator.lock())
    preferences->toggleFitToWidth();
}

void BookMenuViewController::toggleFitHeight(const std::any&)
{
  if (const auto preferences = collaborators_.preferencesCoordinator.lock())
    preferences->toggleFitToHeight();
}

void BookMenuViewController::toggleDoublePage(const std::any&)
{
  if (const auto preferences = collaborators_.preferencesCoordinator.lock())
    preferences->toggleFacingPages();
}

void BookMenuViewController::toggleContinuousScrolling(const std::any&)
{
  if (const auto preferences = collaborators_.preferencesCoordinator.lock())
    preferences->toggleContinuousScroll();
}

void BookMenuViewController::toggleFastHighlights(const std::any&)
{
  if (const auto highlighters = collaborators_.highlightersCoordinator.lock())
    highlighters->toggleFastHighlighting();
}

void BookMenuViewController::showCitations(const std::any&)
{
  const auto panels = collaborators_.bookPanelsCoordinator.lock();
  if (panels && panels->tocCoordinator)
    panels->tocCoordinator->showCitations();
}

void BookMenuViewController::showCopyURL(const std::any&)
{
  const auto panels = collaborators_.bookPanelsCoordinator.lock();
  if (panels && panels->tocCoordinator)
    panels->tocCoordinator->showCopyURL();
}

void BookMenuViewController::createBookmark(const std::any&)
{
  if (const auto navBarCoordinator = collaborators_.bookNavBarCoordinator.lock())
    navBarCoordinator->navBarVC()->addBookmark();
}

void BookMenuViewController::handleReadAloudMenu(const std::any& sender)
{
  const auto item = menuItemOf(sender);
  const auto reader = collaborators_.readerCoordinator.lock();
  const auto readAloud = collaborators_.readAloudCoordinator.lock();
  if (item && reader && readAloud)
    readAloud->performReadAloudMenuItem(*item);
}

void BookMenuViewController::showReaderPreferences(const std::any&)
{
  const auto panels = collaborators_.bookPanelsCoordinator.lock();
  const auto preferences = panels ? panels->preferencesCoordinator() : nullptr;
  if (preferences)
    preferences->showReaderPreferences(ReaderPreferencesTab::display);
}

void BookMenuViewController::showHelp(const std::any&)
{
  const auto reader = collaborators_.readerCoordinator.lock();
  if (reader && reader->helpAndOnboardingCoordinator)
    reader->helpAndOnboardingCoordinator->showHelp();
}

void BookMenuViewController::toggleConfirmOnQuit(const std::any& sender) { toggleConfirmOnQuitOfWindowManager(sender); }

void BookMenuViewController::quitApplication(const std::any&) { quitThroughWindowManager(); }

void BookMenuViewController::bookDetails(const std::any&)
{
  const auto library = collaborators_.libraryCoordinator.lock();
  const auto reader = collaborators_.readerCoordinator.lock();
  const auto book = reader ? reader->currentBookViewModel() : nullptr;
  if (library && book)
    library->showBookDetails(book, nullptr);
}

void BookMenuViewController::bookAccessibilityClaims(const std::any&)
{
  const auto library = collaborators_.libraryCoordinator.lock();
  const auto reader = collaborators_.readerCoordinator.lock();
  const auto book = reader ? reader->currentBookViewModel() : nullptr;
  if (library && book)
    library->toggleBookDetails(book, nullptr, true);
}

void BookMenuViewController::toggleFavorites(const std::any&)
{
  const auto library = collaborators_.libraryCoordinator.lock();
  const auto reader = collaborators_.readerCoordinator.lock();
  const auto book = reader ? reader->currentBookViewModel() : nullptr;
  if (!library || !book)
    return;
  if (book->isFavorite().value())
    library->toggleFavorite(book);
  else
    book->addToFavorites();
}

void BookMenuViewController::downloadOrOpenBook(const std::any&) {}

void BookMenuViewController::removeDownload(const std::any&)
{
  const auto library = collaborators_.libraryCoordinator.lock();
  if (!library)
    return;
  const auto reader = collaborators_.readerCoordinator.lock();
  library->removeDownload(reader ? reader->currentBookViewModel() : nullptr);
}

// Validation

std::optional<bool> BookMenuViewController::validateMenuItem(NSMenuItem& item)
{
  assertMainThread("BookMenuViewController.validateMenuItem");
  return validateItem(item);
}

bool BookMenuViewController::validateItem(NSMenuItem& item)
{
  const auto panels = collaborators_.bookPanelsCoordinator.lock();
  const auto navBarCoordinator = collaborators_.bookNavBarCoordinator.lock();
  if (!panels || !navBarCoordinator)
    return false;
  const auto& action = item.action();
  if (action == "toggleConfirmOnQuit:")
    return validateConfirmOnQuitItem(item);
  if (action == "quitApplication:")
    return true;
  const auto reader = collaborators_.readerCoordinator.lock();
  if (!reader)
    return false;
  bool decided = false;
  const bool enabled = validateReaderItem(item, *reader, *panels, *navBarCoordinator, decided);
  if (decided)
    return enabled;
  const bool settingsEnabled = validateSettingsItem(item, decided);
  if (decided)
    return settingsEnabled;
  return validateLibraryItem(item);
}

bool BookMenuViewController::validateReaderItem(NSMenuItem& item, ReaderCoordinator& reader,
                                                BookPanelsCoordinator& panels, BookNavBarCoordinator& navBarCoordinator,
                                                bool& decided)
{
  decided = true;
  const auto& action = item.action();
  const auto navBar = collaborators_.navBarVC.lock();
  if (action == "printBookWithSender:") {
    const auto print = collaborators_.printCoordinator.lock();
    return print && print->canPrint();
  }
  if (action == "showHelp:" || action == "showReaderPreferences:" || action == "gotoPageWithSender:" ||
      action == "close:" || action == "find:" || action == "findNext:")
    return true;
  if (action == "previousPageWithSender:" || action == "nextPageWithSender:") {
    const bool previous = action == "previousPageWithSender:";
    const bool enabled = navBar && (previous ? navBar->hasPreviousPage() : navBar->hasNextPage());
    if (enabled)
      item.setTitle(NSLocalizedString(previous ? "Previous Page" : "Next Page"));
    return enabled;
  }
  if (action == "backToPreviousPageWithSender:")
    return navBar && navBar->isBackToPageButtonVisible();
  if (action == "bookHomeWithSender:")
    return !navBarCoordinator.isAtBookStart();
  if (action == TOCCoordinator::tocTopLevelAction)
    return panels.populateTOCMenu(item);
  if (action == TOCCoordinator::tocSubLevelAction)
    return panels.populateTOCGoToMenu(item);
  if (action == "showTOC:") {
    item.setTitle(NSLocalizedString(tocVisible_ ? "Close table of contents panel" : "Show table of contents panel"));
    return true;
  }
  const bool sideLoaded = reader.isSideLoadedBook();
  if (action == "showMarginNotes:") {
    const bool closes = !panels.isTrailingPanelOpen() && panels.isGutterExpanded();
    item.setTitle(NSLocalizedString(closes ? "Close margin notes" : "Show margin notes"));
    return !sideLoaded;
  }
  if (action == "showSearchPanel:") {
    item.setTitle(NSLocalizedString(panels.isTrailingPanel(TrailingPanelType::search) ? "Close search panel"
                                                                                      : "Show search panel"));
    return true;
  }
  if (action == "showWorkbookPanel:") {
    item.setTitle(NSLocalizedString(panels.isTrailingPanel(TrailingPanelType::workbook) ? "Close workbook panel"
                                                                                        : "Show workbook panel"));
    return !sideLoaded;
  }
  if (action == "showAskwynPanel:") {
    const bool enabled = !sideLoaded && reader.hasStudyQuestions();
    item.setHidden(!enabled);
    if (enabled)
      item.setTitle(NSLocalizedString(panels.isTrailingPanel(TrailingPanelType::askwyn) ? "Close Askwyn panel"
                                                                                        : "Show Askwyn panel"));
    return enabled;
  }
  if (action == "closePanels:")
    return panels.isTrailingPanelOpen() || tocVisible_ || panels.isGutterExpanded();
  if (action == "showCitations:" || action == "showCopyURL:" || action == "createBookmark:")
    return !sideLoaded;
  decided = false;
  return false;
}

bool BookMenuViewController::validateSettingsItem(NSMenuItem& item, bool& decided)
{
  decided = true;
  const auto preferences = collaborators_.preferencesCoordinator.lock();
  const auto highlighters = collaborators_.highlightersCoordinator.lock();
  if (!preferences || !highlighters)
    return false;
  const auto& action = item.action();
  const auto reader = collaborators_.readerCoordinator.lock();
  if (action == "toggleFastHighlights:") {
    item.setState(stateOf(highlighters->isFastHighlightingOn()));
    return reader && !reader->isSideLoadedBook();
  }
  if (action == "increaseTextSizeOrZoom:" || action == "decreaseTextSizeOrZoom:") {
    const bool increase = action == "increaseTextSizeOrZoom:";
    if (canResizeText()) {
      item.setTitle(NSLocalizedString(increase ? "Increase text size" : "Decrease text size"));
      return increase ? canIncreaseTextSize() : canDecreaseTextSize();
    }
    if (canScale()) {
      item.setTitle(NSLocalizedString(increase ? "Make page larger" : "Make page smaller"));
      return increase ? canZoomIn() : canZoomOut();
    }
    return false;
  }
  if (action == "toggleFitWidth:" || action == "toggleFitHeight:") {
    const auto fitted = action == "toggleFitWidth:" ? preferences->fitToWidthState() : preferences->fitToHeightState();
    item.setState(stateOf(fitted.value_or(false)));
    item.setHidden(!fitted);
    return fitted.has_value();
  }
  if (action == "toggleDoublePage:") {
    item.setState(stateOf(preferences->isFacingPagesOn().value_or(false)));
    return true;
  }
  if (action == "toggleContinuousScrolling:") {
    const bool enabled = preferences->bookCanScrollContinuously();
    item.setHidden(!enabled);
    if (enabled)
      item.setState(stateOf(preferences->isContinuousScrollOn()));
    return enabled;
  }
  if (action == "handleReadAloudMenu:") {
    const auto readAloud = collaborators_.readAloudCoordinator.lock();
    return readAloud && readAloud->validateReadAloudMenuItem(item);
  }
  decided = false;
  return false;
}

bool BookMenuViewController::validateLibraryItem(NSMenuItem& item)
{
  const auto library = collaborators_.libraryCoordinator.lock();
  const auto reader = collaborators_.readerCoordinator.lock();
  const auto book = reader ? reader->currentBookViewModel() : nullptr;
  if (!library || !book)
    return false;
  const auto& action = item.action();
  const auto shownWhen = [&item](bool enabled) {
    item.setHidden(!enabled);
    return enabled;
  };
  if (action == "bookDetailsWithSender:")
    return LibraryCoordinator::canShowBookDetailsForBook(book);
  if (action == "bookAccessibilityClaimsWithSender:")
    return shownWhen(LibraryCoordinator::canShowAccessibilityClaimsForBook(book));
  if (action == "toggleFavoritesWithSender:") {
    if (const auto title = LibraryCoordinator::favoritesMenuTitleForBook(book))
      item.setTitle(*title);
    return true;
  }
  if (action == "checkForBookUpdateWithSender:")
    return shownWhen(LibraryCoordinator::canCheckForBookUpdateForBook(book));
  if (action == "downloadOrOpenBookWithSender:") {
    item.setTitle(NSLocalizedString("Download Book"));
    item.setHidden(true);
    return false;
  }
  if (action == "removeDownloadWithSender:")
    return shownWhen(LibraryCoordinator::isBookDownloadedForMenu(book));
  return false;
}

// Text size and zoom

bool BookMenuViewController::canResizeText()
{
  const auto reader = collaborators_.readerViewModel.lock();
  return reader && reader->navigationProtocol->canResizeText();
}

bool BookMenuViewController::canIncreaseTextSize()
{
  const auto reader = collaborators_.readerViewModel.lock();
  return reader && reader->navigationProtocol->textSize() < reader->navigationProtocol->maxTextSize();
}

bool BookMenuViewController::canDecreaseTextSize()
{
  const auto reader = collaborators_.readerViewModel.lock();
  return reader && reader->navigationProtocol->textSize() > reader->navigationProtocol->minTextSize();
}

bool BookMenuViewController::canScale()
{
  const auto reader = collaborators_.readerViewModel.lock();
  return reader && reader->navigationProtocol->canScale();
}

bool BookMenuViewController::canZoomIn()
{
  const auto reader = collaborators_.readerViewModel.lock();
  return reader && reader->navigationProtocol->scale() < reader->navigationProtocol->maxScale();
}

bool BookMenuViewController::canZoomOut()
{
  const auto reader = collaborators_.readerViewModel.lock();
  return reader && reader->navigationProtocol->scale() > reader->navigationProtocol->minScale();
}

void BookMenuViewController::increaseTextSizeOrZoom() { stepTextSizeOrZoom(1); }
void BookMenuViewController::decreaseTextSizeOrZoom() { stepTextSizeOrZoom(-1); }

// A step past the viewer's range would be applied and stored as it stands, so the new
// value is kept within the range.
void BookMenuViewController::stepTextSizeOrZoom(int direction)
{
  const auto reader = collaborators_.readerViewModel.lock();
  if (!reader)
    return;
  const auto& viewer = reader->navigationProtocol;
  if (viewer->canResizeText()) {
    const std::int32_t low = viewer->minTextSize(), high = viewer->maxTextSize();
    const std::int32_t step = (high - low) / 10;
    reader->setTextSize(std::clamp(viewer->textSize() + direction * step, low, std::max(low, high)));
    return;
  }
  const double low = viewer->minScale(), high = viewer->maxScale();
  const double step = (high - low) / 10.0;
  viewer->setScale(std::clamp(viewer->scale() + direction * step, low, std::max(low, high)));
}

void BookMenuViewController::navigateToTOCItem(const std::any& sender)
{
  const auto item = menuItemOf(sender);
  if (!item)
    return;
  const auto* entry = std::any_cast<std::shared_ptr<TableOfContentsItemViewModel>>(&item->representedObject());
  if (!entry || !*entry)
    return;
  const auto location = (*entry)->location();
  if (!location)
    return;
  std::cout << "BookMenuViewController:handleTOCSubLevel navigate to " << location->getCFI() << std::endl;
  const auto lexivane = collaborators_.lexivaneCoordinator.lock();
  if (lexivane && lexivane->lexivaneBookVC)
    lexivane->lexivaneBookVC->navigate(*location);
}
