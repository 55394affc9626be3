#include "core/mac/coordinators/Reader/FigureContextMenuCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/PanelPaneViewController.h"
#include "core/mac/controllers/Reader/Book/PopupPanelViewController.h"
#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/OneButtonViewController.h"
#include "core/mac/ui/controllers/RoundWrapperViewController.h"
#include "core/mac/ui/controllers/SimpleButtonViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/popups/PopupHeaderViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"

// The will-close report of one popup: it tells the location that popup was opened for,
// whatever has been presented since.
class FigureContextMenuCoordinator::PopupCloseReport : public PopupsWillCloseProtocol {
public:
  PopupCloseReport(std::weak_ptr<FigureContextMenuCoordinator> owner, std::shared_ptr<JQPopupMenuLocation> location)
      : owner_(std::move(owner)), location_(std::move(location))
  {
  }
  void popupWillClose() override
  {
    const auto location = std::exchange(location_, nullptr);
    if (!location)
      return;
    if (const auto owner = owner_.lock())
      owner->popupClosed(location);
    else
      location->popupWasDismissed();
  }

private:
  std::weak_ptr<FigureContextMenuCoordinator> owner_;
  std::shared_ptr<JQPopupMenuLocation> location_;
};

FigureContextMenuCoordinator::FigureContextMenuCoordinator(bool isSideloaded,
                                                           std::weak_ptr<FlashcardsCoordinator> flashcardsCoordinator,
                                                           bool flashcardsEnabled)
    : flashcardsCoordinator_(std::move(flashcardsCoordinator)),
      paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>()), isSideloaded_(isSideloaded),
      flashcardsEnabled_(flashcardsEnabled)
{
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
}

FigureContextMenuCoordinator::~FigureContextMenuCoordinator()
{
  if (currentPopup_)
    currentPopup_->close();
}

void FigureContextMenuCoordinator::didMake()
{
  assertMainThread("FigureContextMenuCoordinator.init");
  topPanel_ = instantiateControllerOrFail<RoundWrapperViewController>(commonStoryboard());
  topPanel_->loadViewIfNeeded();
  buildTopMenu();
  panelViewController()->setRootPanel(topPanel_);
}

NSStoryboard& FigureContextMenuCoordinator::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = std::make_shared<NSStoryboard>("Common");
  return *commonStoryboard_;
}

NSStoryboard& FigureContextMenuCoordinator::highlightersStoryboard()
{
  if (!highlightersStoryboard_)
    highlightersStoryboard_ = std::make_shared<NSStoryboard>("Highlighters");
  return *highlightersStoryboard_;
}

const std::shared_ptr<PopupPanelViewController>& FigureContextMenuCoordinator::panelViewController()
{
  if (!panelViewController_) {
    panelViewController_ = instantiateControllerOrFail<PopupPanelViewController>(commonStoryboard());
    panelViewController_->loadViewIfNeeded();
    panelViewController_->resizeToContent(menuWidth, haveDecksHeight + headerHeight);
  }
  return panelViewController_;
}

const std::shared_ptr<NoScrollStackViewController>& FigureContextMenuCoordinator::noScrollStackViewController()
{
  if (!noScrollStackViewController_) {
    noScrollStackViewController_ = instantiateControllerOrFail<NoScrollStackViewController>(commonStoryboard());
    noScrollStackViewController_->loadViewIfNeeded();
    noScrollStackViewController_->setVerticalInsets(10);
    auto stack = noScrollStackViewController_->stackView();
    stack->setSpacing(0);
    stack->setEdgeInsets({0, 0, 0, 0});
  }
  return noScrollStackViewController_;
}

const std::shared_ptr<SimpleButtonViewController>& FigureContextMenuCoordinator::flashcardButtonVC()
{
  if (!flashcardButtonVC_) {
    flashcardButtonVC_ = instantiateControllerOrFail<SimpleButtonViewController>(commonStoryboard());
    flashcardButtonVC_->loadViewIfNeeded();
  }
  return flashcardButtonVC_;
}

const std::shared_ptr<PanelPaneViewController>& FigureContextMenuCoordinator::panelPaneViewController()
{
  if (!panelPaneViewController_) {
    panelPaneViewController_ = instantiateControllerOrFail<PanelPaneViewController>(highlightersStoryboard());
    panelPaneViewController_->loadViewIfNeeded();
  }
  return panelPaneViewController_;
}

void FigureContextMenuCoordinator::buildTopMenu()
{
  const std::weak_ptr<FigureContextMenuCoordinator> weak = weak_from_this();
  auto viewImage = instantiateControllerOrFail<SingleButtonViewController>(commonStoryboard());
  viewImage->loadViewIfNeeded();
  const std::string viewImageTitle = NSLocalizedString("View image");
  viewImage->configure(viewImageTitle, viewImageTitle, nullptr, paletteBrightText(), 16, paletteBrighterText(),
                       systemFont16(), {}, std::nullopt, [weak](const std::any&) {
                         if (const auto self = weak.lock())
                           self->viewImagePressed();
                       });
  viewImage->theButton()->setAccessibilityLabel(viewImageTitle);
  noScrollStackViewController()->addItem(viewImage);
  topHeight_ = topMenuHeightNoFlashcards;
  if (flashcardsEnabled_ && !isSideloaded_) {
    addToFlashcardVC_ = instantiateControllerOrFail<OneButtonViewController>(commonStoryboard());
    addToFlashcardVC_->loadViewIfNeeded();
    addToFlashcardVC_->configure(styled(NSLocalizedString("Add to Flashcard"), systemFont16(), paletteBrightText()),
                                 NSLocalizedString("Add to Flashcard"),
                                 tinted(NSImage::imageNamed("chevron_right_small"), paletteThemeColor6A()),
                                 NSLocalizedString("Show Add to Flashcard menu"), [weak] {
                                   if (const auto self = weak.lock())
                                     self->addToFlashcardPressed();
                                 });
    noScrollStackViewController()->addItem(addToFlashcardVC_);
    topHeight_ = topMenuHeight;
  }
  topPanel_->setContent(noScrollStackViewController(), menuWidth, topHeight_);
  placeAtTop(*topPanel_, topHeight_);
}

// A wrapper centres its content: one twice as tall as the panel area less the content
// shows that content at the top of the area, whatever its height.
void FigureContextMenuCoordinator::placeAtTop(RoundWrapperViewController& wrapper, CGFloat height)
{
  wrapper.view()->setFrameSize({menuWidth, 2 * (haveDecksHeight + headerHeight) - height});
}

void FigureContextMenuCoordinator::presentMenu(const std::shared_ptr<JQPopupMenuLocation>& location,
                                               std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks)
{
  assertMainThread("FigureContextMenuCoordinator.presentMenu");
  // The menu still open goes first, telling its own location.
  closeCurrentPopup();
  menuLocation_ = location;
  decks_ = std::move(decks);
  while (panelViewController()->popPanel(false)) {
  }
  currentPopup_ = make<PopupWindows>(PopupWindowStyle::noTitleBar, panelViewController(),
                                     NSLocalizedString("Figure menu"));
  currentReport_ = std::make_shared<PopupCloseReport>(weak_from_this(), location);
  currentPopup_->willCloseDelegate = std::static_pointer_cast<PopupsWillCloseProtocol>(currentReport_);
  if (location)
    location->setDelegate(shared_from_this());

  NSPoint origin{0, 0};
  const auto view = location ? location->view() : nullptr;
  const NSRect target = location ? location->targetRect() : NSRect{};
  if (const auto window = view ? view->window() : nullptr) {
    const NSRect onScreen = window->convertToScreen(view->convertTo(target, nullptr));
    origin = {onScreen.origin.x - (menuWidth - target.size.width - 1),
              onScreen.origin.y - (haveDecksHeight + headerHeight) - 5};
  } else {
    origin = {target.origin.x + target.size.width / 2, target.origin.y + target.size.height};
  }
  currentPopup_->showAt(origin);
  focusFirstRow();
  announce(NSLocalizedString("Showing Figure Menu"));
}

void FigureContextMenuCoordinator::focusFirstRow()
{
  const auto& rows = noScrollStackViewController()->itemVCs();
  if (rows.empty())
    return;
  const auto first = std::dynamic_pointer_cast<SingleButtonViewController>(rows.front());
  if (!first)
    return;
  first->focusButton();
  DispatchQueue::main().asyncAfter(refocusDelay, [first] { first->focusButton(); });
}

void FigureContextMenuCoordinator::showDeckMenu()
{
  const std::weak_ptr<FigureContextMenuCoordinator> weak = weak_from_this();
  auto pane = panelPaneViewController();
  auto header = instantiateControllerOrFail<PopupHeaderViewController>(commonStoryboard());
  header->loadViewIfNeeded();
  const std::string title = NSLocalizedString("Add to Flashcard");
  NSAttributedString headerTitle(title, {{NSAttributedString::Key::font, boldSystemFont16()},
                                         {NSAttributedString::Key::paragraphStyle,
                                          std::shared_ptr<NSParagraphStyle>(paragraphCenteredStyle_)}});
  header->configure(headerTitle, title, styled(NSLocalizedString("Back"), systemFont16(), paletteBrandPrimary()),
                    String::format(NSLocalizedString("Back to %@"), NSLocalizedString("Figure menu")),
                    paletteThemeColor6A(), [weak] {
                      if (const auto self = weak.lock())
                        self->backPressed();
                    });
  pane->setHeader(header);
  // The pane shows their views only: the controllers live here.
  deckHeader_ = header;
  deckList_.reset();

  auto wrapper = instantiateControllerOrFail<RoundWrapperViewController>(commonStoryboard());
  wrapper->loadViewIfNeeded();
  const CGFloat contentHeight = decks_.empty() ? noDecksHeight : haveDecksHeight;
  if (!decks_.empty()) {
    auto list = instantiateControllerOrFail<StackViewController>(commonStoryboard());
    list->loadViewIfNeeded();
    list->setup(NSLocalizedString("Flashcard decks"), NSLocalizedString("Flashcard decks scroll area"));
    const std::weak_ptr<StackViewController> weakList = list;
    for (const auto& deck : decks_) {
      auto row = instantiateControllerOrFail<SingleButtonViewController>(commonStoryboard());
      row->loadViewIfNeeded();
      const std::weak_ptr<SingleButtonViewController> weakRow = row;
      row->configure(deck->deck.title, deck->deck.title, nullptr, paletteBrightText(), 16, paletteBrighterText(),
                     systemFont16(), {}, NSSize{menuWidth, deckRowHeight},
                     [weak, deck](const std::any&) {
                       if (const auto self = weak.lock())
                         self->deckPressed(deck);
                     },
                     [weakList, weakRow] {
                       const auto list = weakList.lock();
                       const auto row = weakRow.lock();
                       if (list && row)
                         list->scrollToItem(row);
                     });
      row->theButton()->setAccessibilityLabel(deck->deck.title);
      list->addItem(row);
    }
    pane->setContent(list);
    deckList_ = list;
  } else {
    flashcardButtonVC()->configure(NSLocalizedString("Go to your flashcards panel to create a new deck!"), [weak] {
      if (const auto self = weak.lock())
        self->noDecksPressed();
    });
    pane->setContent(flashcardButtonVC());
  }
  if (auto progress = pane->progressIndicatorVC(); progress && progress->parentView()) {
    progress->setVisible(false);
    progress->stopAnimating();
  }
  pane->theView()->setFrameSize({menuWidth, headerHeight + contentHeight});
  pane->headerView()->setFrameSize({menuWidth, headerHeight});
  pane->contentView()->setFrameSize({menuWidth, contentHeight});
  pane->theView()->setBackgroundColor(paletteAllOnes());
  wrapper->setContent(pane, menuWidth, headerHeight + contentHeight);
  placeAtTop(*wrapper, headerHeight + contentHeight);
  panelViewController()->pushPanel(wrapper, true);
  header->dispatchAfterDelay();
  const std::weak_ptr<PopupHeaderViewController> weakHeader = header;
  DispatchQueue::main().asyncAfter(refocusDelay, [weakHeader] {
    if (const auto again = weakHeader.lock())
      again->dispatchAfterDelay();
  });
  announce(NSLocalizedString("Showing Add To Flashcard menu"));
}

void FigureContextMenuCoordinator::closeCurrentPopup()
{
  if (currentPopup_)
    currentPopup_->close();
}

void FigureContextMenuCoordinator::hideMenuForInteraction() { closeCurrentPopup(); }

void FigureContextMenuCoordinator::dismissMenu() { closeCurrentPopup(); }

void FigureContextMenuCoordinator::showMenuWithUpdatedTargetRect(NSRect) {}

void FigureContextMenuCoordinator::popupClosed(const std::shared_ptr<JQPopupMenuLocation>& location)
{
  location->popupWasDismissed();
  if (menuLocation_ == location)
    menuLocation_.reset();
}

void FigureContextMenuCoordinator::viewImagePressed()
{
  closeCurrentPopup();
  if (const auto flashcards = flashcardsCoordinator_.lock())
    flashcards->viewFigureImage();
}

void FigureContextMenuCoordinator::addToFlashcardPressed() { showDeckMenu(); }

void FigureContextMenuCoordinator::deckPressed(const std::shared_ptr<FlashcardDeckViewModel>& deck)
{
  closeCurrentPopup();
  if (const auto flashcards = flashcardsCoordinator_.lock())
    flashcards->addFigureToDeck(deck);
}

void FigureContextMenuCoordinator::noDecksPressed()
{
  closeCurrentPopup();
  if (const auto flashcards = flashcardsCoordinator_.lock())
    flashcards->addFigureToDeck(nullptr);
}

void FigureContextMenuCoordinator::backPressed()
{
  panelViewController()->popPanel(true);
  focusFirstRow();
  announce(NSLocalizedString("Showing Figure Menu"));
}
