#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/URL.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>

class AskwynCoordinator;
class BasicBox;
class BasicButton;
class BasicImageView;
class BasicTextField;

// The study-question tab when the publisher disabled the feature for the book: the
// normal pane's description and Learn More, the show switch off and inert, and a
// warning that says so. Scene "AskwynNotAvailablePreferencesViewController".
class AskwynNotAvailablePreferencesViewController : public NSViewController {
public:
  explicit AskwynNotAvailablePreferencesViewController(const NSCoder& coder);
  ~AskwynNotAvailablePreferencesViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void bindActions();

  std::weak_ptr<AskwynCoordinator> askwynCoordinator;
  std::optional<URL> askwynLearnMoreUrl;

  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<BasicButton> learnMoreButton() const { return learnMoreButton_.get(); }
  std::shared_ptr<BasicButton> showAskwynQuestionsButton() const { return showAskwynQuestionsButton_.get(); }
  std::shared_ptr<BasicBox> dividerLine() const { return dividerLine_.get(); }
  std::shared_ptr<BasicImageView> notAvailableImageView() const { return notAvailableImageView_.get(); }
  std::shared_ptr<BasicTextField> notAvailableTextField() const { return notAvailableTextField_.get(); }

private:
  weak<BasicTextField> descriptionLabel_;
  weak<BasicButton> learnMoreButton_;
  weak<BasicButton> showAskwynQuestionsButton_;
  weak<BasicBox> dividerLine_;
  weak<BasicImageView> notAvailableImageView_;
  weak<BasicTextField> notAvailableTextField_;
  Cancellables subscriptions_;
};
