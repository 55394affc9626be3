#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQHighlighterColorEnum.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicTextField;
class BasicView;
class CheckmarkButton;
class HighlightersCoordinator;
class JQHighlighter;
class NSBox;
class NSLayoutConstraint;
class NSTextField;

// Creates a highlighter ("Add": a free colour and its default name, private) or edits
// one ("Save": its name, colour and sharing). Its coordinator saves, closes and logs.
// Main thread.
class AddHighlighterViewController : public NSViewController {
public:
  explicit AddHighlighterViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  void populate(const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator);
  // No highlighter: create mode.
  void configure(const std::shared_ptr<JQHighlighter>& highlighter,
                 const std::vector<std::shared_ptr<JQHighlighter>>& existingHighlighters);
  void selectColor(int index);
  void updateSaveButton();
  void setInitialFocus();

  // The colour of each button, first to tenth.
  static const std::vector<JQHighlighterColorEnum>& colors();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicButton> saveButton() const { return saveButton_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicTextField> highlightNameTextField() const { return highlightNameTextField_.get(); }
  std::shared_ptr<CheckmarkButton> publicCheckBox() const { return publicCheckBox_.get(); }
  std::shared_ptr<NSLayoutConstraint> saveButtonWidthConstraint() const { return saveButtonWidthConstraint_.get(); }
  const std::vector<std::shared_ptr<BasicButton>>& colorButtons() const { return colorButtons_; }
  std::optional<int> selectedButton() const { return selectedButton_; }
  const std::shared_ptr<JQHighlighter>& highlighter() const { return highlighter_; }

private:
  std::weak_ptr<AddHighlighterViewController> weakSelf()
  {
    return std::static_pointer_cast<AddHighlighterViewController>(shared_from_this());
  }
  void bindControls();
  void setupControls();
  void setupColorButton(int index);
  void updateColorButton(int index);
  void setupSaveButton(const std::string& title);
  void confirm();
  void cancel();
  bool valid(int index) const;

  std::shared_ptr<BasicView> theView_;
  weak<NSBox> colorsGroupBox_;
  weak<BasicButton> saveButton_;
  weak<NSLayoutConstraint> saveButtonWidthConstraint_;
  weak<BasicTextField> highlighterNameLabel_;
  weak<BasicTextField> highlightNameTextField_;
  weak<CheckmarkButton> publicCheckBox_;
  weak<NSTextField> privateLabel_;
  weak<BasicButton> cancelButton_;
  weak<NSLayoutConstraint> cancelButtonWidthConstraint_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::vector<std::shared_ptr<JQHighlighter>> existingHighlighters_;
  std::shared_ptr<JQHighlighter> highlighter_;
  std::optional<int> selectedButton_;
  std::vector<std::shared_ptr<BasicButton>> colorButtons_;
  bool userEditedName_ = false;
  Cancellables subscriptions_;
};
