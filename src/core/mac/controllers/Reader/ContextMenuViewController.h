#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "core/shared/analytics/AnalyticsLoggable.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/reactive/AnyCancellable.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicImageView;
class BasicView;
class BookPanelsCoordinator;
class BookViewModel;
class BorderedBasicButton;
class ButtonWithImageSpace;
class ContextMenuCoordinator;
class FlashcardDeckViewModel;
class FlashcardMenuViewController;
class FlashcardsCoordinator;
class HighlightItem;
class HighlightButton;
class HighlightersCoordinator;
class JQBookReaderProtocol;
class JQHighlighter;
class JQPopupMenuLocation;
class NSAttributedString;
class NSColor;
class NSImage;
class NSLayoutConstraint;
class NSScrollView;
class NSStoryboard;
class NSTextField;
class NSView;
class PopupWindows;
class PreferencesCoordinator;
class SimpleButtonViewController;
class ViewerBookViewController;

// The menu over a selection or a highlight: who shared it, the highlighter swatches
// (the highlight's own carries a cross that deletes it; another swatch changes it or
// highlights the selection) and the manage button, then Add Note or View note, Copy,
// Define, Search with Wikipedia, Create Flashcard and Read aloud from here. Its owner,
// the context menu coordinator, builds it for each menu and places its popup window.
// Main thread.
class ContextMenuViewController : public NSViewController,
                                  public PopupsViewController,
                                  public PopupsWillCloseProtocol,
                                  public AnalyticsLoggable {
public:
  // What a swatch looks like; the key of the swatch images. Colours compare by value.
  struct ButtonAttributes {
    std::shared_ptr<NSColor> outerCircleColor;
    std::shared_ptr<NSColor> borderColor;
    std::shared_ptr<NSColor> fillColor;
    bool selected = false;
    bool shared = false;
    bool operator==(const ButtonAttributes& other) const;
    bool operator<(const ButtonAttributes& other) const;
  };

  static constexpr CGFloat highlightDiameter = 35;
  static constexpr CGFloat buttonDiameter = 40;
  static constexpr CGFloat highlightOffset = 8;
  static constexpr CGFloat buttonSpacing = 5;
  static constexpr const char* encyclopediaHostKey = "EncyclopediaSearchHost";
  static constexpr const char* defaultEncyclopediaHost = "en.wikipedia.org";

  explicit ContextMenuViewController(const NSCoder& coder);
  ~ContextMenuViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const std::shared_ptr<ViewerBookViewController>& viewer,
                         const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                         const std::shared_ptr<ContextMenuCoordinator>& contextMenuCoordinator,
                         const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                         const std::shared_ptr<FlashcardsCoordinator>& flashcardsCoordinator,
                         const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator, bool flashcardsEnabled);
  // Decides the rows for this selection or highlight and leaves the height in totalSize().
  virtual void buildMenu(const std::shared_ptr<HighlightItem>& highlight,
                         const std::shared_ptr<JQPopupMenuLocation>& location,
                         const std::optional<JQBookTextRange>& range, const std::optional<std::string>& text,
                         const std::shared_ptr<JQHighlighter>& activeHighlighter,
                         const std::vector<std::shared_ptr<JQHighlighter>>& highlighters,
                         const std::vector<std::shared_ptr<FlashcardDeckViewModel>>& decks);
  // The popup window's lower-left corner at a screen point.
  virtual void showHighlightPopup(NSPoint point);
  virtual void hideHighlightPopup();
  virtual void closeHighlightPopup();
  virtual CGFloat totalSize() const { return totalSize_; }

  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override { popupDelegate_ = delegate; }
  void popupWillClose() override;

  // The deck submenu beside the Create Flashcard row, a child window of the popup.
  void showFlashcardMenu();
  void closeChildWindow();
  void closeFlashcardMenu();
  void toggleFlashcardMenu();
  // The pointer left the Create Flashcard row at a point of the menu's window.
  void createFlashcardRowLeft(NSPoint point);
  // A pointer that left the row heading for the submenu gets this long to reach it.
  static constexpr double submenuAimSeconds = 0.3;
  void chooseDeck(int index);
  const std::shared_ptr<FlashcardMenuViewController>& flashcardMenuVC();
  const std::shared_ptr<SimpleButtonViewController>& flashcardButtonVC();
  bool childOnRight() const { return childOnRight_; }
  const std::shared_ptr<FlashcardDeckViewModel>& selectedFlashcardDeck() const { return selectedFlashcardDeck_; }

  // Row actions.
  virtual void copyText();
  virtual void addOrViewNote();
  virtual void define(const std::string& text);
  virtual void searchWikipedia(const std::string& text);
  virtual void startReadAloudFromHere();
  virtual void addToFlashcards(const std::string& text);
  virtual void showMyHighlighters();
  // The application's Copy command while the menu is key.
  void copy(const std::any& sender);
  // True for the Copy command only.
  bool validateMenuItemAction(const std::string& action) const;

  // The swatches.
  void updateTooltips(const std::shared_ptr<HighlightItem>& highlight);
  void sortHighlighters(const std::vector<std::shared_ptr<JQHighlighter>>& highlighters);
  CGFloat layoutHighlighterRows();
  void buildHighlighterButtons();
  void updateHighlighters(const std::vector<std::shared_ptr<JQHighlighter>>& highlighters);
  std::shared_ptr<HighlightButton> cachedHighlighterButton(const std::shared_ptr<JQHighlighter>& highlighter);
  std::shared_ptr<HighlightButton> highlighterButton(const std::shared_ptr<JQHighlighter>& highlighter);
  std::shared_ptr<BasicButton> makeManageHighlightersButton();
  static std::shared_ptr<NSImage> manageHighlightersImage();
  void highlighterButtonPressed(const std::shared_ptr<HighlightButton>& button);
  void changeHighlighter(const std::shared_ptr<JQHighlighter>& highlighter);
  void createHighlight(const std::shared_ptr<JQHighlighter>& highlighter);
  void deleteHighlight();
  void focusFirstHighlighterButton();
  void scrollToButton(const std::shared_ptr<NSView>& button);
  // Where reading aloud starts: the highlight's location, else the selection's start.
  std::optional<JQBookLocation> menuLocation() const;
  // The text has exactly one piece between spaces and tabs (line breaks join).
  static bool isOneWord(const std::string& text);
  // The encyclopedia's search page for the text; none when no valid address comes of it.
  static std::optional<std::string> searchAddress(const std::string& text);

  // Outlets and state, for the coordinator and tests.
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicImageView> sharedByImageView() const { return sharedByImageView_.get(); }
  std::shared_ptr<NSTextField> sharedByLabel() const { return sharedByLabel_.get(); }
  std::shared_ptr<NSTextField> colorLabel() const { return colorLabel_.get(); }
  std::shared_ptr<NSScrollView> highlightersScrollView() const { return highlightersScrollView_.get(); }
  std::shared_ptr<BasicView> highlightersView() const { return highlightersView_.get(); }
  std::shared_ptr<NSLayoutConstraint> highlightersViewHeightConstraint() const
  {
    return highlightersViewHeightConstraint_.get();
  }
  std::shared_ptr<BasicBox> topLine() const { return topLine_; }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_; }
  std::shared_ptr<BorderedBasicButton> addViewNoteButton() const { return addViewNoteButton_.get(); }
  std::shared_ptr<BorderedBasicButton> copyButton() const { return copyButton_.get(); }
  std::shared_ptr<BorderedBasicButton> lookupButton() const { return lookupButton_.get(); }
  std::shared_ptr<BorderedBasicButton> wikipediaButton() const { return wikipediaButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> createFlashcardButton() const { return createFlashcardButton_.get(); }
  std::shared_ptr<ButtonWithImageSpace> readAloudFromHere() const { return readAloudFromHere_.get(); }
  std::shared_ptr<NSLayoutConstraint> topLineTopConstraint() const { return topLineTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> copyButtonTopConstraint() const { return copyButtonTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> lookoutButtonTopConstraint() const { return lookoutButtonTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> createFlashcardTopConstraint() const
  {
    return createFlashcardTopConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> lineAboveReadAloudTopConstraint() const
  {
    return lineAboveReadAloudTopConstraint_.get();
  }
  const std::shared_ptr<BasicButton>& manageHighlightersButton() const { return manageHighlightersButton_; }
  const std::shared_ptr<PopupWindows>& highlightPopup() const { return highlightPopup_; }
  bool highlightPopupShowing() const { return highlightPopupShowing_; }
  const std::vector<std::shared_ptr<JQHighlighter>>& sortedHighlighters() const { return sortedHighlighters_; }
  const std::shared_ptr<JQHighlighter>& selectedHighlighter() const { return selectedHighlighter_; }
  const std::optional<std::string>& bookText() const { return bookText_; }
  bool flashcardsEnabled() const { return flashcardsEnabled_; }
  bool haveFlashcardDecks() const { return haveFlashcardDecks_; }
  CGFloat highlightersFrameHeight() const { return highlightersFrameHeight_; }
  const std::map<std::string, std::shared_ptr<HighlightButton>>& buttonCache() const { return buttonCache_; }
  std::size_t imageCacheSize() const { return imageCache_.size(); }
  std::size_t swatchBuilds() const { return swatchBuilds_; }

protected:
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::weak_ptr<ContextMenuCoordinator> contextMenuCoordinator_;
  std::weak_ptr<JQBookReaderProtocol> bookNavigation_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<PopupsProtocol> popupDelegate_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<FlashcardsCoordinator> flashcardsCoordinator_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<PreferencesCoordinator> preferencesCoordinator_;

private:
  std::weak_ptr<ContextMenuViewController> weakSelf()
  {
    return std::static_pointer_cast<ContextMenuViewController>(shared_from_this());
  }
  void bindControls();
  bool pointerOverSubmenuOrRow(NSPoint onScreen) const;
  bool pointerAimsAtSubmenu(NSPoint exit) const;
  void leaveFlashcardRow();
  void closeMenu();
  void chooseNoDeck();
  bool childWindowVisible() const;
  NSStoryboard& commonStoryboard();
  void setupRowButton(BorderedBasicButton& button, const std::string& title);
  NSAttributedString labelText(const std::string& text) const;

  std::shared_ptr<BasicView> theView_;
  weak<BasicImageView> sharedByImageView_;
  weak<NSTextField> sharedByLabel_;
  weak<NSTextField> colorLabel_;
  weak<NSScrollView> highlightersScrollView_;
  weak<BasicView> highlightersView_;
  weak<NSLayoutConstraint> highlightersViewHeightConstraint_;
  std::shared_ptr<BasicBox> topLine_;
  weak<NSLayoutConstraint> topLineTopConstraint_;
  weak<BorderedBasicButton> addViewNoteButton_;
  weak<BorderedBasicButton> copyButton_;
  weak<NSLayoutConstraint> copyButtonTopConstraint_;
  weak<BorderedBasicButton> lookupButton_;
  weak<NSLayoutConstraint> lookoutButtonTopConstraint_;
  weak<BorderedBasicButton> wikipediaButton_;
  weak<ButtonWithImageSpace> createFlashcardButton_;
  weak<NSLayoutConstraint> createFlashcardTopConstraint_;
  weak<NSLayoutConstraint> lineAboveReadAloudTopConstraint_;
  std::shared_ptr<BasicBox> bottomLine_;
  weak<ButtonWithImageSpace> readAloudFromHere_;

  std::shared_ptr<NSAttributedString> manageHighlightersButtonOnText_;
  std::shared_ptr<BasicButton> manageHighlightersButton_;
  std::shared_ptr<HighlightItem> highlight_;
  std::weak_ptr<NSView> targetView_;
  NSRect targetRect_{};
  std::optional<JQBookTextRange> range_;
  bool isSubscribed_ = false;
  std::shared_ptr<JQHighlighter> activeHighlighter_;
  std::shared_ptr<JQHighlighter> selectedHighlighter_;
  std::vector<std::shared_ptr<JQHighlighter>> sortedHighlighters_;
  std::shared_ptr<JQHighlighter> wasSelectedHighlighter_;
  std::shared_ptr<JQHighlighter> wasActiveHighlighter_;
  std::optional<std::vector<std::shared_ptr<JQHighlighter>>> wasHighlighters_;
  bool flashcardsEnabled_ = false;
  std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks_;
  std::shared_ptr<FlashcardDeckViewModel> selectedFlashcardDeck_;
  std::optional<std::string> bookText_;
  bool isExistingHighlight_ = false;
  std::shared_ptr<PopupWindows> highlightPopup_;
  bool highlightPopupShowing_ = false;
  bool haveFlashcardDecks_ = false;
  CGFloat totalSize_ = 0;
  CGFloat highlightersFrameHeight_ = 40;
  std::optional<bool> highlightWasNil_;
  std::optional<bool> highlightHadNoteText_;
  std::map<std::string, std::shared_ptr<HighlightButton>> buttonCache_;
  Cancellables subscriptions_;
  std::map<ButtonAttributes, std::shared_ptr<NSImage>> imageCache_;
  std::size_t swatchBuilds_ = 0;
  bool childOnRight_ = true;
  // Counts the row's exits, so that a late check of an earlier exit does nothing.
  unsigned submenuAims_ = 0;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<FlashcardMenuViewController> flashcardMenuVC_;
  std::shared_ptr<SimpleButtonViewController> flashcardButtonVC_;
};
