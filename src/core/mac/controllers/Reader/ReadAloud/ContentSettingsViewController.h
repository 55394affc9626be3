#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>
#include <vector>

class BasicButton;
class BasicTextField;
class BasicView;
class NSLayoutConstraint;
class ReaderViewModel;

// The Content Settings page of the read-aloud settings: simplified or detailed
// reading as two radio choices over the read-aloud view model's
// simplifiedContentFiltering, and a "Leave Feedback" link to the survey. Only EPUB
// books have the choice; for any other book the page is inert and says so. Scene
// "ContentSettingsViewController" of the "ReadAloud" storyboard. Main thread.
class ContentSettingsViewController : public NSViewController {
public:
  static constexpr CGFloat pageWidth = 360;

  explicit ContentSettingsViewController(const NSCoder& coder);
  ~ContentSettingsViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;

  // Lays the texts out for the width and answers the page's height.
  virtual CGFloat updateLayout(CGFloat width);
  virtual void bindButtons();
  virtual void openFeedbackSurvey();
  virtual void bindReadingMode();
  virtual void populate(const std::shared_ptr<ReaderViewModel>& readerViewModel, bool isEPUB,
                        const std::string& feedbackSurveyUrl);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<BasicButton> simplifiedButton() const { return simplifiedButton_.get(); }
  std::shared_ptr<BasicTextField> simplifiedDesciption() const { return simplifiedDesciption_.get(); }
  std::shared_ptr<BasicButton> fullButton() const { return fullButton_.get(); }
  std::shared_ptr<BasicTextField> fullDescription() const { return fullDescription_.get(); }
  std::shared_ptr<BasicButton> leaveFeedbackButton() const { return leaveFeedbackButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> descriptionLabelHeightConstraint() const
  {
    return descriptionLabelHeightConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> simplifiedDescriptionLabelHeightConstraint() const
  {
    return simplifiedDescriptionLabelHeightConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> fullDescriptionLabelHeightConstraint() const
  {
    return fullDescriptionLabelHeightConstraint_.get();
  }
  bool isEPUB() const { return isEPUB_; }
  const std::string& feedbackSurveyUrl() const { return feedbackSurveyUrl_; }

private:
  std::weak_ptr<ContentSettingsViewController> weakSelf();
  void choose(bool simplified);

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> descriptionLabel_;
  weak<NSLayoutConstraint> descriptionLabelHeightConstraint_;
  weak<BasicButton> simplifiedButton_;
  weak<BasicTextField> simplifiedDesciption_;
  weak<NSLayoutConstraint> simplifiedDescriptionLabelHeightConstraint_;
  weak<BasicButton> fullButton_;
  weak<BasicTextField> fullDescription_;
  weak<NSLayoutConstraint> fullDescriptionLabelHeightConstraint_;
  weak<BasicButton> leaveFeedbackButton_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  bool isEPUB_ = false;
  std::vector<AnyCancellable> subscriptions_;
  std::string feedbackSurveyUrl_;
};
