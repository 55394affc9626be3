#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicButton;
class BasicImageView;
class BasicView;
class BookViewModel;
class NSBox;
class NSImage;
class NSLayoutConstraint;
class NSTextField;
class PopupWindows;

// A notice about one book in the top-right corner of the application's first window:
// its cover, a message and one or two buttons, each of which runs its action with the
// book and then closes the notice. Scene "PopupToastViewController" of "Library".
class PopupToastViewController : public NSViewController {
public:
  using Action = std::function<void(const std::shared_ptr<BookViewModel>&)>;
  // The width the notice is laid out for.
  static constexpr CGFloat toastWidth = 458;

  explicit PopupToastViewController(const NSCoder& coder);
  ~PopupToastViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Closes a notice that is showing and shows this one in a new popup window; without
  // button2Title one button. The cover shows the placeholder until it has been fetched.
  void showToast(const std::string& text, const std::string& button1Title,
                 const std::optional<std::string>& button2Title, CGFloat labelWidth,
                 const std::shared_ptr<BookViewModel>& bookViewModel, const std::shared_ptr<NSImage>& placeholderImage,
                 Action button1Action, Action button2Action);
  void closePopup();
  void loadBookCover();
  // 10 points inside the first window's right and top edges.
  void placePopup();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicImageView> image() const { return image_.get(); }
  std::shared_ptr<NSTextField> label() const { return label_.get(); }
  std::shared_ptr<BasicButton> button1() const { return button1_.get(); }
  std::shared_ptr<BasicButton> button2() const { return button2_.get(); }
  std::shared_ptr<BasicButton> singleButton() const { return singleButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> button1WidthConstraint() const { return button1WidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> singleButtonWidthConstraint() const
  {
    return singleButtonWidthConstraint_.get();
  }
  std::shared_ptr<NSBox> buttonDividerLine() const { return buttonDividerLine_.get(); }
  std::shared_ptr<PopupWindows> currentPopup() const { return currentPopup_; }

private:
  void subscribe(BasicButton& button, Action action);

  std::shared_ptr<BasicView> theView_;
  weak<BasicImageView> image_;
  weak<NSLayoutConstraint> imageLeadingConstraint_;
  weak<NSTextField> label_;
  weak<NSLayoutConstraint> labelWidthConstraint_;
  weak<BasicButton> button1_;
  weak<BasicButton> button2_;
  weak<BasicButton> singleButton_;
  weak<NSLayoutConstraint> singleButtonWidthConstraint_;
  weak<NSBox> buttonVerticalDividerLine_;
  weak<NSBox> buttonDividerLine_;
  weak<NSLayoutConstraint> button1WidthConstraint_;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  Cancellables subscriptions_;
};
