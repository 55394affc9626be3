#pragma once

#include "core/mac/controllers/Reader/Margin/GutterCardsViewController.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/controls/NSTextView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class FocusEventTextView;
class HighlightItem;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSScrollView;
class NSShadow;
class NSTextField;
class TintedImageButton;

// The margin's card of one note: a bar in the highlight's colour, the date, a
// "Shared by" line for shared notes and the note, five lines at most until "more" is
// pressed. An own note opens an inline editor on a click: Return or Save stores it,
// Escape or Cancel leaves it. The card reports only through its five callbacks.
class GutterTextViewController : public GutterCardsViewController, public NSTextViewDelegate {
public:
  using SaveNoteMethod = std::function<bool(const std::shared_ptr<BasicButton>& button, const std::string& text)>;
  using CancelEditMethod = std::function<void(const std::shared_ptr<BasicButton>& button)>;
  using DeleteHighlightMethod = std::function<void()>;
  using ResizedMethod = std::function<void(bool skipScroll)>;
  using FocusMethod = std::function<void()>;

  GutterTextViewController(std::optional<std::string> nibName, const Bundle* bundle);
  explicit GutterTextViewController(const NSCoder& coder);
  ~GutterTextViewController() override;

  void loadView() override;

  std::shared_ptr<HighlightItem> highlightItem() override;
  CGFloat resizeToWidth(CGFloat width) override;
  std::shared_ptr<NSView> focusView() override;

  virtual void updateHeight(bool notify, bool skipScroll);
  virtual void setEditMode(bool editing, bool skipScroll);
  virtual void toggleMore();
  virtual void saveNote(bool skipScroll);
  virtual void cancelEdit(bool skipScroll);
  virtual void configure(const NSAttributedString& dateText, bool noteIsMine, const std::string& noteText,
                         bool startEditing, bool deleteIfNoNote, const std::shared_ptr<HighlightItem>& highlight,
                         const std::shared_ptr<BasicButton>& button, ResizedMethod resizedMethod,
                         FocusMethod focusMethod, SaveNoteMethod saveNoteMethod, CancelEditMethod cancelEditMethod,
                         DeleteHighlightMethod deleteHighlightMethod);
  virtual void bindInputs();
  virtual void refresh(const std::string& noteText, bool startEditing, bool deleteIfNoNote,
                       const std::shared_ptr<HighlightItem>& highlight);

  // The editor's delegate.
  bool textShouldBeginEditing(NSText& text) override;
  bool textShouldEndEditing(NSText& text) override;
  bool textView(NSText& textView, const std::string& doCommandBy) override;

  // Outlets.
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> highlightColorLine() const { return highlightColorLine_.get(); }
  std::shared_ptr<NSLayoutConstraint> highlightColorLineTopConstraint() const
  {
    return highlightColorLineTopConstraint_.get();
  }
  std::shared_ptr<NSTextField> dateLabel() const { return dateLabel_.get(); }
  std::shared_ptr<NSTextField> sharedByLabel() const { return sharedByLabel_.get(); }
  std::shared_ptr<NSTextField> noteEditLabel() const { return noteEditLabel_.get(); }
  std::shared_ptr<NSScrollView> noteEditScrollView() const { return noteEditScrollView_.get(); }
  std::shared_ptr<FocusEventTextView> noteEditTextView() const { return noteEditTextView_; }
  std::shared_ptr<BasicTextField> noteTextField() const { return noteTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> noteTextTopConstraint() const { return noteTextTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> noteTextHeightConstraint() const { return noteTextHeightConstraint_.get(); }
  std::shared_ptr<TintedImageButton> saveButton() const { return saveButton_.get(); }
  std::shared_ptr<TintedImageButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewHeightConstraint() const
  {
    return contentViewHeightConstraint_.get();
  }
  std::shared_ptr<BasicButton> moreToggleButton() const { return moreToggleButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> moreToggleWidthConstraint() const { return moreToggleWidthConstraint_.get(); }

  const std::string& savedNoteText() const { return savedNoteText_; }
  const std::string& noteTextIn() const { return noteTextIn_; }
  bool inEditMode() const { return inEditMode_; }
  // Called by the save method when the note it was given could not be kept: the editor
  // then stays open with the text.
  void keepEditing() { keepEditing_ = true; }
  bool noteIsMine() const { return noteIsMine_; }
  bool moreShowing() const { return moreShowing_; }
  bool deleteIfNoNote() const { return deleteIfNoNote_; }
  bool skipNextEdit() const { return skipNextEdit_; }
  std::shared_ptr<BasicButton> button() const { return button_; }
  const std::shared_ptr<NSShadow>& normalDropShadow() const { return normalDropShadow_; }
  const std::shared_ptr<NSShadow>& hoverDropShadow() const { return hoverDropShadow_; }

  bool keepEditing_ = false;
  // Owned by a margin button; set and cleared only by the margin's pool.
  bool inUse = false;

private:
  std::weak_ptr<GutterTextViewController> weakSelf();
  NSAttributedString noteStyled(const std::string& text) const;
  void showNoteText(const std::string& text);
  const TextMeasures& noteMeasures(CGFloat textWidth);
  void showHighlightBar();
  void setMoreTitle(const std::string& title);
  bool automaticSaveAllowed() const;

  // Outlets: the root and the editor strongly, the others weakly.
  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> highlightColorLine_;
  weak<NSLayoutConstraint> highlightColorLineTopConstraint_;
  weak<NSTextField> dateLabel_;
  weak<NSTextField> sharedByLabel_;
  weak<NSTextField> noteEditLabel_;
  weak<NSScrollView> noteEditScrollView_;
  std::shared_ptr<FocusEventTextView> noteEditTextView_;
  weak<BasicTextField> noteTextField_;
  weak<NSLayoutConstraint> noteTextTopConstraint_;
  weak<NSLayoutConstraint> noteTextHeightConstraint_;
  weak<TintedImageButton> saveButton_;
  weak<TintedImageButton> cancelButton_;
  weak<BasicView> contentView_;
  weak<NSLayoutConstraint> contentViewHeightConstraint_;
  weak<BasicButton> moreToggleButton_;
  weak<NSLayoutConstraint> moreToggleWidthConstraint_;

  SaveNoteMethod saveNoteMethod_;
  CancelEditMethod cancelEditMethod_;
  DeleteHighlightMethod deleteHighlightMethod_;
  ResizedMethod resizedMethod_;
  std::shared_ptr<BasicButton> button_;
  std::string savedNoteText_;
  bool noteEditable_ = false;
  std::string noteTextIn_;
  std::shared_ptr<HighlightItem> highlight_;
  bool inEditMode_ = false;
  FocusMethod focusMethod_;
  std::string baseToolTip_;
  std::optional<NSAttributedString> dateText_;
  bool noteIsMine_ = true;
  std::string noteText_;
  bool skipNextEdit_ = false;
  std::shared_ptr<NSMutableParagraphStyle> naturalParagraphStyle_;
  bool adjustOnFirstDraw_ = true;
  std::shared_ptr<NSShadow> normalDropShadow_;
  std::shared_ptr<NSShadow> hoverDropShadow_;
  bool moreShowing_ = false;
  std::shared_ptr<NSMutableParagraphStyle> wrappingParagraphStyle_;
  bool deleteIfNoNote_ = false;
  // The shown note's measures at the width they were taken for: a layout asks for them
  // several times, and a reload of an unchanged note at an unchanged width not at all.
  struct MeasuredNote {
    std::string text;
    CGFloat width = 0;
    TextMeasures measures;
  };
  std::string shownNoteText_;
  std::optional<MeasuredNote> measuredNote_;
  Cancellables subscriptions_;
};
