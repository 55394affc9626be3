#pragma once

#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerProtocol.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/ProficiencyType.h"
#include "platform/appkit/controls/NSTextView.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/study/JQFlashcardContentRecord.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicBox;
class BasicButton;
class BasicImageView;
class BasicTextField;
class BasicView;
class Book;
class FigureViewModel;
class FlashcardCardViewModel;
class FlashcardPanelCoordinator;
class JQImageHandler;
class NSImage;
class NSImageView;
class NSLayoutConstraint;
class NSScrollView;
class NSTextField;
class TintedImageButton;

// One card of an open deck, and the row where it is edited; configured without a card
// it is the new-card row, which opens straight into editing. In view mode the framed box
// shows one side, text (clipped to five lines, with "more") or a figure; a click flips
// it. In edit mode both sides are inputs, each a text or a figure, with Swap, Cancel and
// Save. Saving hands the two sides to the panel coordinator and stays in edit mode until
// the service took the card. Rows are reused: every configure starts afresh, and late
// picture loads of an earlier configuration are dropped. Main thread.
class FlashcardCardItemCellView : public BasicTableCellView,
                                  public NSTextViewDelegate,
                                  public TextViewWithPlaceholderProtocol,
                                  public FlashcardFigurePickerProtocol,
                                  public AnalyticsLoggable {
public:
  using Callback = std::function<void()>;

  // The editable content of one side.
  class CardData {
  public:
    bool isText = true;
    std::optional<std::string> text;
    std::shared_ptr<NSImage> image;
    std::string tooltip;
    std::shared_ptr<FigureViewModel> figureViewModel;
    std::optional<JQBookLocation> imageLocation;
    std::optional<std::string> imagePath;
    std::optional<std::string> altText;
    std::optional<JQFlashcardContentRecord> originalRecord;

    // Everything back to its first value but the original record.
    void reset();
    void setText(const std::string& value);
  };

  static constexpr const char* identifier = "FlashcardCardItemCellView";
  static constexpr CGFloat viewingCardHeight = 165;
  static constexpr CGFloat editingCardHeight = 125;
  // Room around the box in the row.
  static constexpr CGFloat rowMargin = 6;

  explicit FlashcardCardItemCellView(NSRect frame = {});
  explicit FlashcardCardItemCellView(const NSCoder& coder);
  ~FlashcardCardItemCellView() override;

  // The row with its views and constraints in place, as the table makes it.
  static std::shared_ptr<FlashcardCardItemCellView> makeWithViews();

  virtual void configure(const std::shared_ptr<FlashcardCardViewModel>& card,
                         const std::shared_ptr<FlashcardPanelCoordinator>& delegate, bool showConfidenceGraphics,
                         bool hasFigures, const std::optional<std::string>& pendingText,
                         const std::optional<JQBookLocation>& pendingImageLocation,
                         const std::optional<std::string>& pendingImagePath,
                         const std::optional<std::string>& pendingAltText, const std::shared_ptr<Book>& book,
                         Callback focusMethod, Callback tabMethod, Callback backtabMethod);

  // Display.
  virtual void updateCardHeight();
  virtual void updateItemResponders();
  virtual void showCardData();
  virtual void hideErrors();
  virtual void updateInsertFigureButtons();
  virtual void showSide(bool front);
  virtual void showFront();
  virtual void toggleShowMore();
  virtual void flipCard();
  virtual void showHover();
  virtual void hideHover();

  // Content.
  virtual void loadCardData();
  virtual void setPendingContent(const std::optional<std::string>& text, const std::optional<std::string>& imagePath,
                                 const std::optional<JQBookLocation>& imageLocation,
                                 const std::optional<std::string>& altText);
  virtual void setFigure(const std::shared_ptr<FigureViewModel>& figure, bool front,
                         const std::shared_ptr<NSImage>& image);
  virtual void removeFigure(bool front);
  virtual void saveCard();
  virtual void swapSides();
  virtual bool validateCard();
  virtual void announceBlankSide(bool front);
  virtual void showFigurePicker(bool front);
  virtual void insertFigureForFocusedSide();

  // Editing.
  virtual void bindInputs();
  virtual void enterEditMode();
  virtual void exitEditMode(bool save);
  virtual void updateEditBoxBorders(bool front, bool back);
  virtual void refreshEditState();
  virtual void validateCardTexts(TextViewWithPlaceholder& textView);

  // A save handed to the coordinator and not yet answered.
  bool isSaving() const { return saving_; }
  // In edit mode with a side changed since the row was configured.
  bool hasUnsavedEdits() const;
  // Told whenever an edit ends (saved, cancelled) so that the table can show a card
  // list it held back meanwhile.
  void setEditEndedMethod(Callback method) { editEndedMethod_ = std::move(method); }

  // FlashcardFigurePickerProtocol
  void figurePicked(const std::shared_ptr<FigureViewModel>& figure, const std::shared_ptr<NSImage>& image,
                    const std::shared_ptr<FlashcardCardViewModel>& card) override;
  // TextViewWithPlaceholderProtocol
  void responderStatusChanged(bool isFirstResponder, TextViewWithPlaceholder& textView) override;
  // NSTextViewDelegate
  void textDidChange(const Notification& notification) override;
  bool textView(NSText& textView, const std::string& doCommandBy) override;
  void textDidEndEditing(const Notification& notification) override;

  bool becomeFirstResponder() override;
  void setFrame(NSRect frame) override;
  void viewDidMoveToWindow() override;

  // State.
  const std::shared_ptr<FlashcardCardViewModel>& card() const { return card_; }
  std::shared_ptr<FlashcardPanelCoordinator> delegate() const { return delegate_.lock(); }
  const CardData& frontCardData() const { return *frontCardData_; }
  const CardData& backCardData() const { return *backCardData_; }
  bool inEditMode() const { return inEditMode_; }
  bool inTrackingArea() const { return inTrackingArea_; }
  bool mouseOverByMouse() const { return mouseOverByMouse_; }
  bool showConfidenceGraphics() const { return showConfidenceGraphics_; }
  bool frontShowing() const { return frontShowing_; }
  bool frontShowingMore() const { return frontShowingMore_; }
  bool backShowingMore() const { return backShowingMore_; }
  bool hasFigures() const { return hasFigures_; }
  bool frontCardEditted() const { return frontCardEditted_; }
  bool backCardEditted() const { return backCardEditted_; }
  bool figureForFront() const { return figureForFront_; }
  bool frontIsText() const { return frontIsText_; }
  bool backIsText() const { return backIsText_; }
  // The placeholder of a figure side whose picture is on its way or failed.
  static std::shared_ptr<NSImage> placeholderImage();

  // Views.
  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSImageView> leadingConfidenceGraphic() const { return leadingConfidenceGraphic_.get(); }
  std::shared_ptr<NSImageView> trailingConfidenceGraphic() const { return trailingConfidenceGraphic_.get(); }
  std::shared_ptr<BasicButton> deleteButton() const { return deleteButton_.get(); }
  std::shared_ptr<BasicButton> editButton() const { return editButton_.get(); }
  std::shared_ptr<BasicImageView> viewOnlyImageView() const { return viewOnlyImageView_.get(); }
  std::shared_ptr<BasicTextField> viewOnlyLabel() const { return viewOnlyLabel_.get(); }
  std::shared_ptr<NSTextField> frontEditLabel() const { return frontEditLabel_.get(); }
  std::shared_ptr<BasicBox> frontEditBox() const { return frontEditBox_.get(); }
  std::shared_ptr<TextViewWithPlaceholder> frontTextView() const { return frontTextView_; }
  std::shared_ptr<BasicImageView> frontTextImageView() const { return frontTextImageView_.get(); }
  std::shared_ptr<BasicButton> frontImageDelete() const { return frontImageDelete_.get(); }
  std::shared_ptr<NSScrollView> frontTextScrollView() const { return frontTextScrollView_.get(); }
  std::shared_ptr<TintedImageButton> frontTextInsertFigure() const { return frontTextInsertFigure_.get(); }
  std::shared_ptr<BasicTextField> frontErrorLabel() const { return frontErrorLabel_.get(); }
  std::shared_ptr<BasicButton> swapButton() const { return swapButton_.get(); }
  std::shared_ptr<NSTextField> backEditLabel() const { return backEditLabel_.get(); }
  std::shared_ptr<BasicBox> backEditBox() const { return backEditBox_.get(); }
  std::shared_ptr<TextViewWithPlaceholder> backTextView() const { return backTextView_; }
  std::shared_ptr<BasicImageView> backTextImageView() const { return backTextImageView_.get(); }
  std::shared_ptr<BasicButton> backImageDelete() const { return backImageDelete_.get(); }
  std::shared_ptr<NSScrollView> backTextScrollView() const { return backTextScrollView_.get(); }
  std::shared_ptr<TintedImageButton> backTextInsertFigure() const { return backTextInsertFigure_.get(); }
  std::shared_ptr<BasicTextField> backErrorLabel() const { return backErrorLabel_.get(); }
  std::shared_ptr<BasicButton> moreButton() const { return moreButton_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicButton> saveButton() const { return saveButton_.get(); }
  std::shared_ptr<BasicBox> dividerLine() const { return dividerLine_.get(); }
  std::shared_ptr<NSLayoutConstraint> frontTextScrollViewHeightConstraint() const
  {
    return frontTextScrollViewHeightConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> backTextScrollViewHeightConstraint() const
  {
    return backTextScrollViewHeightConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> viewOnlyHeightConstraint() const { return viewOnlyHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> viewOnlyTopConstraint() const { return viewOnlyTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerViewHeightConstraint() const { return innerViewHeightConstraint_.get(); }

private:
  void showMark(ProficiencyType mark);
  std::shared_ptr<FlashcardCardItemCellView> strongSelf();
  std::weak_ptr<FlashcardCardItemCellView> weakSelf();
  CardData& side(bool front) { return front ? *frontCardData_ : *backCardData_; }
  void setSideEditControls(bool front);
  void sizeInput(bool front);
  void leaveEditMode(bool saved);
  void finishSave(bool saved);
  void lightIcons(bool lit);
  void animateShadow(CGFloat from, CGFloat to);
  void recalculateKeyViewLoop();
  void focus(const std::shared_ptr<NSView>& target);
  // The item that has the keyboard focus becomes the row's current item.
  void makeFocusedItemCurrent();
  std::string bookId() const;
  // The widths the texts are measured at, from the row's width.
  CGFloat labelWidth() const;
  CGFloat inputWidth() const;

  weak<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<NSImageView> leadingConfidenceGraphic_;
  weak<NSImageView> trailingConfidenceGraphic_;
  weak<BasicButton> deleteButton_;
  weak<BasicButton> editButton_;
  weak<BasicImageView> viewOnlyImageView_;
  weak<BasicTextField> viewOnlyLabel_;
  weak<NSTextField> frontEditLabel_;
  weak<BasicBox> frontEditBox_;
  std::shared_ptr<TextViewWithPlaceholder> frontTextView_;
  weak<BasicImageView> frontTextImageView_;
  weak<BasicButton> frontImageDelete_;
  weak<NSScrollView> frontTextScrollView_;
  weak<TintedImageButton> frontTextInsertFigure_;
  weak<BasicTextField> frontErrorLabel_;
  weak<BasicButton> swapButton_;
  weak<NSTextField> backEditLabel_;
  weak<BasicBox> backEditBox_;
  std::shared_ptr<TextViewWithPlaceholder> backTextView_;
  weak<BasicImageView> backTextImageView_;
  weak<BasicButton> backImageDelete_;
  weak<NSScrollView> backTextScrollView_;
  weak<TintedImageButton> backTextInsertFigure_;
  weak<BasicTextField> backErrorLabel_;
  weak<BasicButton> moreButton_;
  weak<BasicButton> cancelButton_;
  weak<BasicButton> saveButton_;
  weak<BasicBox> dividerLine_;
  weak<NSLayoutConstraint> frontTextScrollViewHeightConstraint_;
  weak<NSLayoutConstraint> backTextScrollViewHeightConstraint_;
  weak<NSLayoutConstraint> viewOnlyHeightConstraint_;
  weak<NSLayoutConstraint> viewOnlyTopConstraint_;
  weak<NSLayoutConstraint> innerViewHeightConstraint_;

  std::weak_ptr<FlashcardPanelCoordinator> delegate_;
  std::weak_ptr<Book> book_;
  bool inTrackingArea_ = false;
  bool showConfidenceGraphics_ = false;
  bool backShowingMore_ = false;
  bool frontShowingMore_ = false;
  bool hasFigures_ = false;
  std::shared_ptr<FlashcardCardViewModel> card_;
  std::shared_ptr<CardData> frontCardData_ = std::make_shared<CardData>();
  std::shared_ptr<CardData> backCardData_ = std::make_shared<CardData>();
  bool frontShowing_ = true;
  bool mouseOverByMouse_ = false;
  bool frontCardEditted_ = false;
  bool backCardEditted_ = false;
  bool figureForFront_ = true;
  Callback tabMethod_;
  Callback backtabMethod_;
  Callback focusMethod_;
  Callback editEndedMethod_;
  bool inEditMode_ = false;
  bool frontIsText_ = true;
  bool backIsText_ = true;
  bool saving_ = false;
  // The input that edit mode gave the keys while the row was in no window yet: it takes
  // them as the list places the row.
  std::weak_ptr<NSView> keysOnceInWindow_;
  Cancellables subscriptions_;
  // The shown card's mark, which a review may change while the row shows it.
  AnyCancellable markSubscription_;
  const std::shared_ptr<JQImageHandler> frontHandler_;
  const std::shared_ptr<JQImageHandler> backHandler_;
  // Counts configurations: a picture load or a save answer only applies to the
  // configuration that started it.
  std::uint64_t configuration_ = 0;
  CGFloat measuredWidth_ = 0;
};
