#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/lexivane/viewer/JQContentPoiAskwyn.h"
#include "platform/lexivane/viewer/JQContentPoiNote.h"
#include "platform/lexivane/viewer/JQContentPoiPageBoundary.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

class AskwynCoordinator;
class AskwynGutterItemViewController;
class BasicButton;
class BasicView;
class BookPanelsCoordinator;
class BookViewModel;
class DisclosureButton;
class FlippedBasicView;
class GutterCardsViewController;
class GutterTextViewController;
class HighlightItem;
class HighlightersCoordinator;
class JQAskwynEnrichmentCollection;
class JQContentPointOfInterestSet;
class JQHighlightCollection;
class JQObserverConnection;
class NSBox;
class NSClipView;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSScrollView;
class NSStoryboard;
class NSTextField;
class NSView;
class SplitviewViewController;
class ViewerBookViewController;

// The margin beside the page: a round button at the height of every note and
// study-question set, laid out page by page, with the cards beside the buttons while
// it is expanded, and scrolled in step with the page. One per reader window.
class GutterViewController : public NSViewController {
public:
  enum class PoiType { note, askwyn };
  struct ButtonMapKey {
    std::int32_t id = 0;
    PoiType type = PoiType::note;
    bool operator==(const ButtonMapKey&) const = default;
  };
  struct ButtonMapKeyHash {
    std::size_t operator()(const ButtonMapKey& key) const;
  };
  using ContentPoi = std::variant<JQContentPoiNote, JQContentPoiAskwyn>;
  struct ButtonEntry {
    std::shared_ptr<BasicButton> button;
    std::shared_ptr<GutterCardsViewController> cardVC;
    ContentPoi poi;
    CGFloat pageRelativeY = 0;
  };
  struct PageSeparator {
    std::shared_ptr<NSBox> line;
    JQContentPoiPageBoundary poi;
    CGFloat gutterTop = 0;
    CGFloat gutterHeight = 0;
  };
  struct HighlightToEdit {
    std::shared_ptr<HighlightItem> highlightItem;
    bool deleteIfNoNote = false;
    CGFloat yPosition = 0;
  };
  using ButtonMap = std::unordered_map<ButtonMapKey, ButtonEntry, ButtonMapKeyHash>;

  GutterViewController(std::optional<std::string> nibName, const Bundle* bundle);
  explicit GutterViewController(const NSCoder& coder);
  ~GutterViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;
  void viewDidDisappear() override;

  // Set-up.
  const std::shared_ptr<NSStoryboard>& gutterStoryboard();
  int buttonPixelSize() const;
  virtual void attachToSplitView(const std::shared_ptr<SplitviewViewController>& splitViewController);

  // Layout.
  virtual void reloadPointsOfInterest(const std::vector<JQContentPoiNote>& notes,
                                      const std::shared_ptr<JQHighlightCollection>& noteCollection,
                                      const std::vector<JQContentPoiAskwyn>& askwynPois,
                                      const std::shared_ptr<const JQAskwynEnrichmentCollection>& askwynCollection,
                                      const std::vector<JQContentPoiPageBoundary>& pageBoundaries);
  virtual void layoutButtons(const std::vector<JQContentPoiNote>& notes,
                             const std::shared_ptr<JQHighlightCollection>& noteCollection,
                             const std::vector<JQContentPoiAskwyn>& askwynPois,
                             const std::shared_ptr<const JQAskwynEnrichmentCollection>& askwynCollection,
                             const std::vector<JQContentPoiPageBoundary>& pageBoundaries);
  virtual void refreshAllButtons();
  virtual bool hasOnlyTwoBottomPages() const;
  virtual void layoutPages(const std::optional<std::vector<JQContentPoiPageBoundary>>& boundaries);
  virtual void layoutPageByPage();
  virtual void layoutSingleColumn();
  virtual CGFloat placeItems(const std::vector<ButtonMapKey>& keys, bool pageRelative, CGFloat top, CGFloat height);
  virtual NSRect placeItem(const std::shared_ptr<BasicButton>& button,
                           const std::shared_ptr<GutterCardsViewController>& card, const ContentPoi& poi,
                           std::vector<NSRect>& placed, CGFloat pageRelativeY, CGFloat top);
  virtual void compactPage(const std::vector<ButtonMapKey>& keys, CGFloat& overflow, CGFloat top);
  virtual void updatePageSeparators(const std::vector<JQContentPoiPageBoundary>& boundaries);
  virtual void updatePageRelativePositions();
  virtual void pageScrolled(CGFloat toContentY);
  virtual void announceVisibleButtons();

  // Buttons and cards.
  virtual NSRect buttonFrame(CGFloat forY);
  virtual NSRect noteCardFrame(const std::string& text, bool isShared,
                               const std::shared_ptr<GutterCardsViewController>& card, NSRect buttonFrame);
  virtual std::string itemText(const ContentPoi& item, bool isStudyQuestion);
  virtual void configureNoteButtonLabels(const std::shared_ptr<BasicButton>& button, const std::string& label);
  virtual void configureStudyQuestionButtonLabels(const std::shared_ptr<BasicButton>& button,
                                                  const std::string& label, JQAskwynEnrichmentToken token);
  virtual void addButton(const ContentPoi& poi);
  virtual void removeButton(const ButtonMapKey& key);
  virtual bool isSharedNote(const ContentPoi& item, bool isStudyQuestion);
  virtual std::shared_ptr<NSImage> noteIcon(const JQContentPoiNote& poi);
  virtual void toggleGutter(const std::shared_ptr<NSObject>& sender);
  virtual void openAskwyn(const std::shared_ptr<NSObject>& sender);
  virtual void configureNoteCard(const std::shared_ptr<GutterTextViewController>& card, JQHighlightToken token,
                                 const std::shared_ptr<BasicButton>& button, CGFloat y);
  virtual void editHighlightNote(const std::shared_ptr<HighlightItem>& item, bool deleteIfNoNote, CGFloat yPosition);
  virtual void cancelNoteEditing();
  virtual std::shared_ptr<GutterTextViewController> dequeueNoteCard(JQHighlightToken token,
                                                                    const std::shared_ptr<BasicButton>& button,
                                                                    CGFloat y);

  // Scrolling and page mapping.
  virtual bool isVisibleInGutter(const std::shared_ptr<NSView>& view);
  virtual void setNativeContentHeight(CGFloat height);
  virtual void scrollGutter(CGFloat toY);
  virtual void setGutterHeight(CGFloat height);
  virtual void addScrollObservers();
  virtual void gutterBoundsChanged();
  virtual void removeScrollObservers();
  virtual void scrollRectVisible(NSRect rect);
  virtual std::optional<PageSeparator> pageSeparatorAtGutterY(CGFloat y) const;
  virtual std::optional<PageSeparator> pageSeparatorAtContentY(CGFloat y) const;
  virtual CGFloat gutterY(CGFloat fromContentY) const;
  virtual CGFloat contentY(CGFloat fromGutterY) const;

  // What the rest of the reader calls.
  virtual void bindCardFocus();
  virtual void populate(const std::shared_ptr<ViewerBookViewController>& viewer,
                        const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                        const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator);
  virtual void marginVisibilityChanged(bool visible);
  virtual void setExpanded(bool expanded, CGFloat width);
  virtual void finishExpandCollapse(bool expanded);
  virtual void updateWidth(CGFloat width);
  virtual void moveKeyFocus(const std::shared_ptr<NSObject>& button);
  virtual void hideCurrentCard();
  virtual void restoreCurrentCard();
  virtual void showCard(const std::shared_ptr<NSViewController>& card);
  virtual void setStudyQuestionCoordinator(const std::shared_ptr<AskwynCoordinator>& coordinator);
  virtual void observePointsOfInterest(const std::shared_ptr<JQContentPointOfInterestSet>& set);
  virtual void setShowsStudyQuestions(bool show);
  // The height of a bar laid over the foot of the reader (the study-question nudge), 0
  // when none: the column ends above it and no card is placed under it.
  void setCoveredBottom(CGFloat height);
  CGFloat coveredBottom() const { return coveredBottom_; }
  virtual void focusNoteButton(const std::shared_ptr<HighlightItem>& item);
  virtual std::shared_ptr<NSImage> studyQuestionIcon(const JQContentPoiAskwyn& poi);

  // Outlets.
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSTextField> nullLabel() const { return nullLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> nullLabelLeadingConstraint() const { return nullLabelLeadingConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> nullLabelTrailingConstraint() const
  {
    return nullLabelTrailingConstraint_.get();
  }
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<NSClipView> clipView() const { return clipView_.get(); }
  std::shared_ptr<FlippedBasicView> gutter() const { return gutter_.get(); }
  std::shared_ptr<DisclosureButton> gutterDisclosureButton() const { return gutterDisclosureButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> gutterDisclosureTrailingConstraint() const
  {
    return gutterDisclosureTrailingConstraint_.get();
  }
  std::shared_ptr<BasicButton> fakeButton2() const { return fakeButton2_.get(); }
  std::shared_ptr<BasicButton> cardButton() const { return cardButton_.get(); }
  std::shared_ptr<BasicView> cardView() const { return cardView_.get(); }
  std::shared_ptr<NSLayoutConstraint> cardViewHeightConstraint() const { return cardViewHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> scrollBottomConstraint() const { return scrollBottomConstraint_.get(); }
  std::shared_ptr<NSViewController> cardVC() const { return cardVC_.lock(); }

  // State, read by tests and the reader.
  static constexpr CGFloat buttonSize = 36;
  static constexpr CGFloat padding = 5;
  static constexpr CGFloat buttonLeading = 22;
  static constexpr CGFloat noteLeading = 15;
  static constexpr CGFloat noteTrailing = 21;
  static constexpr bool DRAW_PAGE_SEPARATORS_FOR_DEBUGGING = false;
  CGFloat expandedGutterWidth() const { return expandedGutterWidth_; }
  CGFloat noteWidth() const { return noteWidth_; }
  const ButtonMap& buttonMap() const { return buttonMap_; }
  const std::map<std::int32_t, std::vector<ButtonMapKey>>& buttonPageGroups() const { return buttonPageGroups_; }
  const std::map<std::int32_t, PageSeparator>& pageSeparators() const { return pageSeparators_; }
  std::shared_ptr<JQContentPointOfInterestSet> gutterConnection() const { return gutterConnection_; }
  CGFloat nativeContentHeight() const { return nativeContentHeight_; }
  CGFloat adjustedContentHeight() const { return adjustedContentHeight_; }
  bool ignoreScroll() const { return ignoreScroll_; }
  bool expanding() const { return expanding_; }
  bool collapsing() const { return collapsing_; }
  bool rightGutterExpanded() const { return rightGutterExpanded_; }
  bool scrollBarVisibile() const { return scrollBarVisibile_; }
  const std::vector<std::shared_ptr<NSView>>& updatedViews() const { return updatedViews_; }
  const std::optional<HighlightToEdit>& highlightToEdit() const { return highlightToEdit_; }
  bool showAskwyn() const { return showAskwyn_; }
  std::optional<CGFloat> savedContentScroll() const { return savedContentScroll_; }
  int lastAnnouncedNoteCount() const { return lastAnnouncedNoteCount_; }
  int lastAnnouncedAskwynCount() const { return lastAnnouncedAskwynCount_; }
  bool temporarilyHideAskwyn() const { return temporarilyHideAskwyn_; }
  const std::vector<std::shared_ptr<GutterTextViewController>>& noteVCCache() const { return noteVCCache_; }
  const std::vector<std::shared_ptr<AskwynGutterItemViewController>>& askewynVCCache() const
  {
    return askewynVCCache_;
  }
  std::size_t subscriptionCount() const { return subscriptions_.size(); }

  // Keys of the items, from a point of interest.
  static ButtonMapKey key(const ContentPoi& poi);
  static CGFloat anchorY(const ContentPoi& poi);
  static std::int32_t page(const ContentPoi& poi);

private:
  std::weak_ptr<GutterViewController> weakSelf();
  void setScrollBarVisibile(bool visible);
  void updateNullLabel();
  void setNullText(const std::string& text);
  std::shared_ptr<NSImage> cardButtonImage() const;
  void layoutReport(const std::vector<JQContentPoiNote>& notes, const std::shared_ptr<JQHighlightCollection>& noteCollection,
                    const std::vector<JQContentPoiAskwyn>& askwynPois,
                    const std::shared_ptr<const JQAskwynEnrichmentCollection>& askwynCollection,
                    const std::vector<JQContentPoiPageBoundary>& pageBoundaries);
  void refreshButton(const std::shared_ptr<BasicButton>& button, const std::shared_ptr<GutterCardsViewController>& card,
                     const ContentPoi& poi);
  std::optional<std::pair<std::string, bool>> editedNoteText(const ContentPoi& poi) const;
  void endNoteEdit(const std::shared_ptr<HighlightItem>& item, bool restoreCard);
  // Brings the help card back once a note's edit ends, unless it would cover the card
  // of that note: then it stays hidden until the card is clear of it.
  void restoreCurrentCardClearOf(const ButtonMapKey& note);
  void releaseHeldBackCard();
  bool helpCardCovers(const ButtonEntry& entry);
  void scrollCardIntoView(const std::shared_ptr<GutterCardsViewController>& card, bool again);
  void pageReportedScroll(CGFloat toContentY);
  void pageReportedLayout();
  void askPageForHeight();
  std::shared_ptr<AskwynGutterItemViewController> dequeueStudyQuestionCard(JQAskwynEnrichmentToken token, CGFloat y);
  void configureStudyQuestionCard(const std::shared_ptr<AskwynGutterItemViewController>& card,
                                  JQAskwynEnrichmentToken token, CGFloat y);
  void subscribeButtonFocus(const std::shared_ptr<BasicButton>& button,
                            const std::shared_ptr<GutterCardsViewController>& card);
  bool isRightToLeft() const;

  // Outlets: the root strongly, the others weakly.
  std::shared_ptr<BasicView> theView_;
  weak<NSTextField> nullLabel_;
  weak<NSLayoutConstraint> nullLabelLeadingConstraint_;
  weak<NSLayoutConstraint> nullLabelTrailingConstraint_;
  weak<NSScrollView> scrollView_;
  weak<NSClipView> clipView_;
  weak<FlippedBasicView> gutter_;
  weak<DisclosureButton> gutterDisclosureButton_;
  weak<NSLayoutConstraint> gutterDisclosureTrailingConstraint_;
  weak<BasicButton> fakeButton2_;
  weak<BasicButton> cardButton_;
  weak<BasicView> cardView_;
  weak<NSLayoutConstraint> cardViewHeightConstraint_;
  weak<NSLayoutConstraint> scrollBottomConstraint_;
  std::weak_ptr<NSViewController> cardVC_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<AskwynCoordinator> askwynCoordinatorDelegate_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  std::shared_ptr<NSMutableParagraphStyle> wrappingParagraphStyle_;
  CGFloat expandedGutterWidth_ = 300;
  CGFloat noteWidth_ = 100;
  CGFloat scroll_ = 0;
  ButtonMap buttonMap_;
  std::map<std::int32_t, std::vector<ButtonMapKey>> buttonPageGroups_;
  std::map<std::int32_t, PageSeparator> pageSeparators_;
  std::shared_ptr<JQContentPointOfInterestSet> gutterConnection_;
  std::shared_ptr<JQObserverConnection> poiObserver_;
  CGFloat nativeContentHeight_ = 0;
  CGFloat adjustedContentHeight_ = 0;
  CGFloat coveredBottom_ = 0;
  bool layingOut_ = false;
  bool reloadPending_ = false;
  std::optional<NotificationCenter::Token> boundsChangedObserver_;
  std::optional<NotificationCenter::Token> liveScrollObserver_;
  bool ignoreScroll_ = false;
  bool expanding_ = false;
  bool collapsing_ = false;
  bool rightGutterExpanded_ = false;
  bool scrollBarVisibile_ = false;
  std::vector<std::shared_ptr<NSView>> updatedViews_;
  Cancellables subscriptions_;
  std::shared_ptr<JQHighlightCollection> cachedNoteCollection_;
  std::shared_ptr<const JQAskwynEnrichmentCollection> cachedAskwynCollection_;
  std::vector<JQContentPoiNote> cachedNotePoi_;
  std::vector<JQContentPoiAskwyn> cachedAskwynPoi_;
  std::vector<JQContentPoiPageBoundary> cachedPageBoundaries_;
  std::optional<HighlightToEdit> highlightToEdit_;
  bool showAskwyn_ = false;
  std::optional<CGFloat> savedContentScroll_;
  int lastAnnouncedNoteCount_ = 0;
  int lastAnnouncedAskwynCount_ = 0;
  std::map<std::string, std::shared_ptr<NSImage>> colorImages_;
  std::map<std::string, std::shared_ptr<NSImage>> subscribedColorImages_;
  bool temporarilyHideAskwyn_ = false;
  // Moves of the page or the column that the margin neither asked for nor took from a
  // new layout: the reader's own scrolls (wheel, keys, scroller, a jump elsewhere). A
  // card's second scroll into view gives way to any that came after it was asked for.
  std::uint64_t readerScrolls_ = 0;
  bool askingPage_ = false;
  bool pageLaidOut_ = false;
  // The note whose card the hidden help card would cover.
  std::optional<ButtonMapKey> cardHeldBackFor_;
  std::shared_ptr<NSStoryboard> gutterStoryboard_;
  std::vector<std::shared_ptr<GutterTextViewController>> noteVCCache_;
  std::vector<std::shared_ptr<AskwynGutterItemViewController>> askewynVCCache_;
};
