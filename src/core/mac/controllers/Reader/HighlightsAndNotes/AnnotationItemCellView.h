#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/controls/NSTextView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AnnotationMenuCoordinator;
class BasicBox;
class BasicButton;
class BasicImageView;
class BasicTextField;
class BasicView;
class BookViewModel;
class FocusEventTextView;
class HighlightItem;
class NSBox;
class NSImage;
class NSImageView;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSScrollView;
class NSTextField;

// One highlight of the Highlights & Notes outline: the colour bar, date and page, the
// passage, the note with its inline editor, the options button and the current-page
// marker. It changes no data: requests go to the callbacks its owner configured.
class AnnotationItemCellView : public BasicTableCellView, public NSTextViewDelegate {
public:
  using Callback = std::function<void()>;
  using ItemCallback = std::function<void(const std::shared_ptr<HighlightItem>&)>;
  // True when the note was kept.
  using SaveCallback = std::function<bool(const std::string&, const std::shared_ptr<HighlightItem>&)>;

  static constexpr const char* identifier = "AnnotationItemCellView";

  struct Heights {
    CGFloat highlightHeight = 0;
    CGFloat noteHeight = 0;
    CGFloat contentHeight = 0;
  };
  struct Callbacks {
    SaveCallback saveMethod;
    Callback cancelEditMethod;
    ItemCallback deleteMethod;
    ItemCallback focusMethod;
    Callback actionMethod;
    Callback tabMethod;
    Callback backtabMethod;
    Callback upMethod;
    Callback downMethod;
  };

  explicit AnnotationItemCellView(NSRect frame = {});
  explicit AnnotationItemCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the outline makes it.
  static std::shared_ptr<AnnotationItemCellView> makeWithViews();

  static Heights calculateHeights(const std::string& highlightedText, const std::string& noteText, CGFloat width);

  virtual void configure(const NSAttributedString& dateText, const std::string& highlightedText, bool noteIsMine,
                         const std::string& noteText, Heights heights, bool noteEditable,
                         const std::shared_ptr<HighlightItem>& highlightItem, bool isCurrentPage,
                         const std::shared_ptr<BookViewModel>& bookViewModel, Callbacks callbacks);
  virtual void updateHeights();
  virtual void showOptionsMenu();
  virtual void setEditMode(bool on);
  virtual void saveNote();
  virtual void updateResponders(const std::shared_ptr<NSView>& focus);
  virtual void cancelEdit();
  virtual void setOptionsButtonHovered(bool hovered);
  virtual void updateOptionsButtonVisibility();
  virtual void setRowHovered(bool hovered);
  virtual void setRowFocused(bool focused);
  virtual void makeImages();
  virtual void deleteHighlight();
  virtual void addNote();
  virtual void markAsCurrentRow();
  virtual void clearCurrentRowMark();
  // "View in Book": marks the row and opens its highlight.
  void viewInBook();
  const std::shared_ptr<AnnotationMenuCoordinator>& annotationMenuCoordinator() const
  {
    return annotationMenuCoordinator_;
  }

  void setFrame(NSRect frame) override;
  bool becomeFirstResponder() override;
  void viewDidChangeEffectiveAppearance() override;

  bool textShouldBeginEditing(NSText& text) override;
  bool textShouldEndEditing(NSText& text) override;
  bool textView(NSText& textView, const std::string& doCommandBy) override;

  std::shared_ptr<BasicImageView> sharedByImageView() const { return sharedByImageView_.get(); }
  std::shared_ptr<BasicTextField> sharedByTextField() const { return sharedByTextField_.get(); }
  std::shared_ptr<BasicBox> highlightColorLine() const { return highlightColorLine_.get(); }
  std::shared_ptr<NSLayoutConstraint> highlightColorLineTopConstraint() const
  {
    return highlightColorLineTopConstraint_.get();
  }
  std::shared_ptr<NSTextField> dateLabel() const { return dateLabel_.get(); }
  std::shared_ptr<NSTextField> pageLabel() const { return pageLabel_.get(); }
  std::shared_ptr<BasicButton> optionsButton() const { return optionsButton_.get(); }
  std::shared_ptr<BasicTextField> highlightedText() const { return highlightedText_.get(); }
  std::shared_ptr<NSLayoutConstraint> highlightedTextTopConstraint() const { return highlightedTextTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> highlightedTextHeightConstraint() const
  {
    return highlightedTextHeightConstraint_.get();
  }
  std::shared_ptr<NSImageView> noteImageView() const { return noteImageView_.get(); }
  std::shared_ptr<NSTextField> noteEditLabel() const { return noteEditLabel_.get(); }
  std::shared_ptr<NSScrollView> noteEditScrollView() const { return noteEditScrollView_.get(); }
  const std::shared_ptr<FocusEventTextView>& noteEditTextView() const { return noteEditTextView_; }
  std::shared_ptr<NSBox> lineBelowNoteEdit() const { return lineBelowNoteEdit_.get(); }
  std::shared_ptr<NSLayoutConstraint> scrollViewHeightConstraint() const { return scrollViewHeightConstraint_.get(); }
  std::shared_ptr<BasicTextField> noteTextField() const { return noteTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> noteTextHeightConstraint() const { return noteTextHeightConstraint_.get(); }
  std::shared_ptr<BasicButton> saveButton() const { return saveButton_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicBox> currentPageLine() const { return currentPageLine_.get(); }
  std::shared_ptr<NSBox> bottomLine() const { return bottomLine_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewHeightConstraint() const { return contentViewHeightConstraint_.get(); }

  const std::shared_ptr<HighlightItem>& highlightItem() const { return highlightItem_; }
  bool inEditMode() const { return inEditMode_; }
  bool noteEditable() const { return noteEditable_; }
  bool hasFocus() const { return hasFocus_; }
  const std::string& savedNoteText() const { return savedNoteText_; }
  const std::string& noteTextIn() const { return noteTextIn_; }
  const std::string& labelText() const { return labelText_; }
  const std::shared_ptr<NSImage>& threeDotImage() const { return threeDotImage_; }
  const std::shared_ptr<NSImage>& hoveredThreeDotImage() const { return hoveredThreeDotImage_; }
  const std::shared_ptr<NSImage>& selectedThreeDotImage() const { return selectedThreeDotImage_; }

private:
  void setDefaults();
  virtual void bindEvents();
  std::shared_ptr<NSImage> makeThreeDotImage(bool hovered, bool selected) const;
  void showNote(const std::string& text);
  // The date, page, passage and note in the selected-row text colour, or their own.
  void showTextsEmphasised(bool emphasised);
  void saveUnsavedEdit();
  // Leaving the editor saves only when the keyboard cannot reach Save and Cancel.
  bool savesOnFocusLoss() const;
  // An item focused by a click or by the editor's own Tab becomes the current item.
  void followFocus(const std::shared_ptr<NSView>& item);
  void call(const Callback& callback) const;
  bool menuShowing() const;

  weak<BasicImageView> sharedByImageView_;
  weak<BasicTextField> sharedByTextField_;
  weak<BasicBox> highlightColorLine_;
  weak<NSLayoutConstraint> highlightColorLineTopConstraint_;
  weak<NSTextField> dateLabel_;
  weak<NSTextField> pageLabel_;
  weak<NSLayoutConstraint> pageLabelWidthConstraint_;
  weak<BasicButton> optionsButton_;
  weak<BasicTextField> highlightedText_;
  weak<NSLayoutConstraint> highlightedTextTopConstraint_;
  weak<NSLayoutConstraint> highlightedTextHeightConstraint_;
  weak<NSImageView> noteImageView_;
  weak<NSTextField> noteEditLabel_;
  weak<NSScrollView> noteEditScrollView_;
  std::shared_ptr<FocusEventTextView> noteEditTextView_;
  weak<NSBox> lineBelowNoteEdit_;
  weak<NSLayoutConstraint> scrollViewHeightConstraint_;
  weak<BasicTextField> noteTextField_;
  weak<NSLayoutConstraint> noteTextHeightConstraint_;
  weak<BasicButton> saveButton_;
  weak<BasicButton> cancelButton_;
  weak<BasicBox> currentPageLine_;
  weak<NSBox> bottomLine_;
  weak<BasicView> contentView_;
  weak<NSLayoutConstraint> contentViewHeightConstraint_;

  Callbacks callbacks_;
  std::string savedNoteText_;
  bool noteEditable_ = false;
  std::string noteTextIn_;
  std::shared_ptr<HighlightItem> highlightItem_;
  bool inEditMode_ = false;
  std::shared_ptr<NSImage> threeDotImage_;
  std::shared_ptr<NSImage> hoveredThreeDotImage_;
  std::shared_ptr<NSImage> selectedThreeDotImage_;
  std::string trailingImageToolTip_;
  std::optional<NSAttributedString> dateText_;
  std::string highlightedTextValue_;
  bool noteIsMine_ = true;
  std::string noteText_;
  std::shared_ptr<AnnotationMenuCoordinator> annotationMenuCoordinator_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphStyle_;
  std::shared_ptr<NSMutableParagraphStyle> centerParagraphStyle_;
  std::shared_ptr<NSMutableParagraphStyle> wrappingParagraphStyle_;
  std::string labelText_;
  Cancellables subscriptions_;
  bool hasFocus_ = false;
  bool textsEmphasised_ = false;
};
