#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/URL.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class AskwynCoordinator;
class BasicBox;
class BasicButton;
class BasicTextField;
class NSImage;
class NSLayoutConstraint;
class NSStoryboard;
class NoArrowTooltipViewController;
class TintedImageButton;

// The study-question tab of the reader preferences: what the feature does, Learn More,
// and the book's two switches, stored crosswise by the coordinator: "Show Askwyn
// questions in reader" (the feature's gate) and "Display nudge for each question",
// with an info button. Scene "AskwynPreferencesViewController" of "Askwyn".
class AskwynPreferencesViewController : public NSViewController {
public:
  static constexpr CGFloat paneWidth = 360;
  // The user default that names the support site of the built-in article, and its value
  // when nothing is stored there.
  static constexpr const char* learnMoreSiteKey = "AskwynLearnMoreSupportSite";
  static constexpr const char* learnMoreSite = "https://support.libravo.com";
  static constexpr const char* learnMorePath =
      "/hc/en-us/articles/4416580403479-Libravo-Askwyn-Feature-Overview-for-Students";

  explicit AskwynPreferencesViewController(const NSCoder& coder);
  ~AskwynPreferencesViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void populate(const std::shared_ptr<AskwynCoordinator>& coordinator, std::optional<URL> learnMoreUrl);
  virtual void updateEnabledState();
  virtual void bindActions();

  // The description of the feature, which names the margin's side.
  static std::string descriptionText();
  // The given location, else the built-in article on the support site.
  static std::optional<URL> learnMoreLocation(const std::optional<URL>& given);
  // The two switch images drawn at 34 × 22.
  static std::shared_ptr<NSImage> switchImage(const std::shared_ptr<NSImage>& image);

  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<BasicButton> learnMoreButton() const { return learnMoreButton_.get(); }
  std::shared_ptr<BasicButton> showAskwynQuestionsButton() const { return showAskwynQuestionsButton_.get(); }
  std::shared_ptr<BasicBox> dividerLine() const { return dividerLine_.get(); }
  std::shared_ptr<BasicTextField> notificationsTitle() const { return notificationsTitle_.get(); }
  std::shared_ptr<BasicButton> displayNudgeForEachButton() const { return displayNudgeForEachButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> displayNudgeHeightConstraint() const
  {
    return displayNudgeHeightConstraint_;
  }
  std::shared_ptr<TintedImageButton> nudgeTooltipButton() const { return nudgeTooltipButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> nudgeTooltipLeadingConstraint() const
  {
    return nudgeTooltipLeadingConstraint_;
  }
  const std::shared_ptr<NSStoryboard>& commonStoryboard();
  const std::shared_ptr<NoArrowTooltipViewController>& noArrowTooltipVC();
  const std::optional<URL>& askwynLearnMoreUrl() const { return askwynLearnMoreUrl_; }

private:
  std::weak_ptr<AskwynPreferencesViewController> weakSelf();
  void layoutNudgeRow();

  weak<BasicTextField> descriptionLabel_;
  weak<BasicButton> learnMoreButton_;
  weak<BasicButton> showAskwynQuestionsButton_;
  weak<BasicBox> dividerLine_;
  weak<BasicTextField> notificationsTitle_;
  weak<BasicButton> displayNudgeForEachButton_;
  // The nudge row's height and the info button's offset from the title's start.
  std::shared_ptr<NSLayoutConstraint> displayNudgeHeightConstraint_;
  weak<TintedImageButton> nudgeTooltipButton_;
  std::shared_ptr<NSLayoutConstraint> nudgeTooltipLeadingConstraint_;
  std::weak_ptr<AskwynCoordinator> askwynCoordinator_;
  Cancellables subscriptions_;
  std::optional<URL> askwynLearnMoreUrl_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NoArrowTooltipViewController> noArrowTooltipVC_;
};
