#pragma once

#include "core/mac/controllers/Home Redesign/Search/ResultsTabs.h"
#include "core/mac/ui/accessibility/AccessibilityHiddenViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>

class BasicImageView;
class BasicTextField;
class BasicView;
class NSMutableParagraphStyle;

// The screen of a results tab whose list is empty while the other tab has results: it
// names the query and links to the other tab. A press anywhere on it sends the tab it
// stands in.
class PartialSearchResultsNullViewController : public AccessibilityHiddenViewController {
public:
  explicit PartialSearchResultsNullViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(ResultsTabs tab, const std::string& query);
  virtual void bindPresses();

  const PassthroughSubject<ResultsTabs>& buttonPressed() const { return buttonPressed_; }
  ResultsTabs tab() const { return tab_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<BasicImageView> imageView() const { return imageView_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<BasicImageView> imageView_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> descriptionLabel_;
  PassthroughSubject<ResultsTabs> buttonPressed_;
  ResultsTabs tab_ = ResultsTabs::Content;
  Cancellables subscriptions_;
  std::shared_ptr<NSMutableParagraphStyle> centeredParagraphStyle_;
};
