#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/lexivane/viewer/JQMenuInteractionDelegate.h"

#include <memory>
#include <vector>

class FlashcardDeckViewModel;
class FlashcardsCoordinator;
class JQPopupMenuLocation;
class NSMutableParagraphStyle;
class NSStoryboard;
class NoScrollStackViewController;
class OneButtonViewController;
class PanelPaneViewController;
class PopupPanelViewController;
class PopupHeaderViewController;
class PopupWindows;
class StackViewController;
class RoundWrapperViewController;
class SimpleButtonViewController;

// The menu of a figure in the reader: a small popup under the figure with "View image"
// and, where flashcards are offered, "Add to Flashcard", which slides in the book's
// decks. The flashcards coordinator that owns it carries out the actions. A new menu
// closes the one still open first, and each popup reports its dismissal to its own
// location. Main thread only.
class FigureContextMenuCoordinator : public JQMenuInteractionDelegate,
                                     public std::enable_shared_from_this<FigureContextMenuCoordinator> {
public:
  static constexpr CGFloat headerHeight = 46.0;
  static constexpr CGFloat haveDecksHeight = 140.0;
  static constexpr CGFloat noDecksHeight = 50.0;
  static constexpr CGFloat topMenuHeight = 80.0;
  static constexpr CGFloat topMenuHeightNoFlashcards = 50.0;
  static constexpr CGFloat menuWidth = 252.0;
  static constexpr CGFloat deckRowHeight = 30.0;
  static constexpr double refocusDelay = 2.0;

  // Builds the first panel; call didMake() once the coordinator is owned.
  FigureContextMenuCoordinator(bool isSideloaded, std::weak_ptr<FlashcardsCoordinator> flashcardsCoordinator,
                               bool flashcardsEnabled);
  ~FigureContextMenuCoordinator() override;
  void didMake();

  virtual void presentMenu(const std::shared_ptr<JQPopupMenuLocation>& location,
                           std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks);
  virtual void showDeckMenu();

  void hideMenuForInteraction() override;
  void showMenuWithUpdatedTargetRect(NSRect rect) override;
  void dismissMenu() override;

  std::shared_ptr<JQPopupMenuLocation> menuLocation() const { return menuLocation_; }
  const std::vector<std::shared_ptr<FlashcardDeckViewModel>>& decks() const { return decks_; }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }
  const std::shared_ptr<RoundWrapperViewController>& topPanel() const { return topPanel_; }
  const std::shared_ptr<OneButtonViewController>& addToFlashcardVC() const { return addToFlashcardVC_; }
  const std::shared_ptr<PopupPanelViewController>& panelViewController();
  const std::shared_ptr<NoScrollStackViewController>& noScrollStackViewController();
  const std::shared_ptr<SimpleButtonViewController>& flashcardButtonVC();
  const std::shared_ptr<PanelPaneViewController>& panelPaneViewController();
  // The deck panel's header and list (none without decks), kept while it is shown.
  const std::shared_ptr<PopupHeaderViewController>& deckHeader() const { return deckHeader_; }
  const std::shared_ptr<StackViewController>& deckList() const { return deckList_; }

private:
  class PopupCloseReport;

  NSStoryboard& commonStoryboard();
  NSStoryboard& highlightersStoryboard();
  void buildTopMenu();
  static void placeAtTop(RoundWrapperViewController& wrapper, CGFloat height);
  void closeCurrentPopup();
  void focusFirstRow();
  void viewImagePressed();
  void addToFlashcardPressed();
  void deckPressed(const std::shared_ptr<FlashcardDeckViewModel>& deck);
  void noDecksPressed();
  void backPressed();
  void popupClosed(const std::shared_ptr<JQPopupMenuLocation>& location);

  std::weak_ptr<FlashcardsCoordinator> flashcardsCoordinator_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  std::shared_ptr<JQPopupMenuLocation> menuLocation_;
  std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks_;
  std::shared_ptr<PopupWindows> currentPopup_;
  // Tells the location of its own popup that it went.
  std::shared_ptr<PopupCloseReport> currentReport_;
  std::shared_ptr<RoundWrapperViewController> topPanel_;
  bool isSideloaded_;
  std::shared_ptr<OneButtonViewController> addToFlashcardVC_;
  bool flashcardsEnabled_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> highlightersStoryboard_;
  std::shared_ptr<PopupPanelViewController> panelViewController_;
  std::shared_ptr<NoScrollStackViewController> noScrollStackViewController_;
  std::shared_ptr<SimpleButtonViewController> flashcardButtonVC_;
  std::shared_ptr<PanelPaneViewController> panelPaneViewController_;
  std::shared_ptr<PopupHeaderViewController> deckHeader_;
  std::shared_ptr<StackViewController> deckList_;
  CGFloat topHeight_ = topMenuHeightNoFlashcards;
};
