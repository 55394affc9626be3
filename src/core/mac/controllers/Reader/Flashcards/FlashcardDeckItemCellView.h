#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicButton;
class BasicImageView;
class BasicTextField;
class BasicView;
class FlashcardPanelCoordinator;
class NSLayoutConstraint;
class NSTextField;
class TextFieldWithPlaceholder;

// One deck of the deck list: its name, centred, and the cards control ("1 card",
// "%d cards" or "Add cards"), with delete, rename and study icons that light up only
// while the pointer is over the row or the row has the keyboard focus. Renaming turns
// the name into a field with Save, Cancel and a message for a blank name; configured
// without a title the row is the entry row of a new deck. The row keeps no deck: its
// table hands it callbacks, and a reused row is configured afresh. Main thread.
class FlashcardDeckItemCellView : public BasicTableCellView {
public:
  using Callback = std::function<void()>;
  using SaveMethod = std::function<void(const std::string&)>;
  using OpenMethod = std::function<void(bool)>;

  static constexpr const char* identifier = "FlashcardDeckItemCellView";
  static constexpr CGFloat rowHeight = 132;

  explicit FlashcardDeckItemCellView(NSRect frame = {});
  explicit FlashcardDeckItemCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the table makes it.
  static std::shared_ptr<FlashcardDeckItemCellView> makeWithViews();

  bool becomeFirstResponder() override;
  void viewDidMoveToWindow() override;

  virtual void layoutDeckName();
  virtual void updateItemResponders();
  virtual void bindControls();
  virtual void showFocusIcons(bool focused);
  virtual void beginEditingName();
  virtual void endEditingName(bool save);
  virtual void prepareEditingLayout();
  virtual void showHoverState();
  virtual void hideHoverState();
  virtual void configure(const std::optional<std::string>& title, std::optional<long> numberOfCards,
                         const std::shared_ptr<FlashcardPanelCoordinator>& delegate, Callback deleteDeckMethod,
                         SaveMethod saveDeckMethod, Callback playDeckMethod, OpenMethod openDeckMethod,
                         Callback tabMethod, Callback backtabMethod);

  // Editing while Save shows.
  bool isEditing() const;
  // A name being typed, with the caret or selection while the name has the keyboard: a
  // row made anew for the same entry goes on from there with resumeTypedName.
  struct TypedName {
    std::string text;
    std::optional<NSRange> selection;
  };
  std::optional<TypedName> typedName() const;
  void resumeTypedName(const TypedName& typed);
  bool haveCards() const { return haveCards_; }
  const std::optional<NSAttributedString>& savedAttributedTitle() const { return savedAttributedTitle_; }

  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<BasicButton> deleteButton() const { return deleteButton_.get(); }
  std::shared_ptr<BasicButton> editButton() const { return editButton_.get(); }
  std::shared_ptr<BasicButton> playButton() const { return playButton_.get(); }
  std::shared_ptr<NSTextField> deckNameLabel() const { return deckNameLabel_.get(); }
  std::shared_ptr<TextFieldWithPlaceholder> deckNameTextField() const { return deckNameTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> deckNameHeightConstraint() const { return deckNameHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> deckNameTopConstraint() const { return deckNameTopConstraint_.get(); }
  std::shared_ptr<BasicButton> addCardsButton() const { return addCardsButton_.get(); }
  std::shared_ptr<BasicTextField> inlineError() const { return inlineError_.get(); }
  std::shared_ptr<BasicImageView> errorImage() const { return errorImage_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicButton> saveButton() const { return saveButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerViewLeadingConstraint() const { return innerViewLeadingConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerViewTrailingConstraint() const
  {
    return innerViewTrailingConstraint_.get();
  }

private:
  void setCardCount(std::optional<long> numberOfCards);
  void validateName();
  void returnPressed();
  void lightIcons(bool lit);
  void animateShadow(CGFloat from, CGFloat to);
  void recalculateKeyViewLoop();
  bool controlHasFocus() const;
  std::weak_ptr<FlashcardDeckItemCellView> weakSelf();

  weak<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<BasicButton> deleteButton_;
  weak<BasicButton> editButton_;
  weak<BasicButton> playButton_;
  weak<NSTextField> deckNameLabel_;
  weak<TextFieldWithPlaceholder> deckNameTextField_;
  weak<NSLayoutConstraint> deckNameHeightConstraint_;
  weak<NSLayoutConstraint> deckNameTopConstraint_;
  weak<BasicButton> addCardsButton_;
  weak<BasicTextField> inlineError_;
  weak<BasicImageView> errorImage_;
  weak<BasicButton> cancelButton_;
  weak<BasicButton> saveButton_;
  weak<NSLayoutConstraint> innerViewLeadingConstraint_;
  weak<NSLayoutConstraint> innerViewTrailingConstraint_;

  std::weak_ptr<FlashcardPanelCoordinator> delegate_;
  bool haveCards_ = false;
  // Editing began a moment ago: the name takes the keys when the row comes into a window.
  bool nameAsksForKeys_ = false;
  unsigned editingRound_ = 0;
  std::optional<NSAttributedString> savedAttributedTitle_;
  Callback deleteDeckMethod_;
  SaveMethod saveDeckMethod_;
  Callback playDeckMethod_;
  OpenMethod openDeckMethod_;
  Callback tabMethod_;
  Callback backtabMethod_;
  Cancellables subscriptions_;
};
