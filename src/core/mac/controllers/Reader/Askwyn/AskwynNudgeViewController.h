#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class AskwynCoordinator;
class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class GutterViewController;
class JQContentPoiAskwyn;
class NSImage;
class NSImageView;
class TintedImageButton;

// The card at the bottom of the reader that announces a question set come into view:
// its status icon, title and status, Open (also a click anywhere on the card) and
// Close. It only reports to its coordinator, which shows and hides it. Scene
// "AskwynNudgeViewController" of "Askwyn"; main thread only.
class AskwynNudgeViewController : public NSViewController {
public:
  static constexpr float shadowOpacity = 0.8f;
  static constexpr float hoverShadowOpacity = 0.6f;

  explicit AskwynNudgeViewController(const NSCoder& coder);
  ~AskwynNudgeViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  virtual void bindActions();
  virtual void setDelegate(const std::weak_ptr<AskwynCoordinator>& delegate);
  // Fills the card for a set and answers its title (empty for a point without a set).
  virtual std::string populate(const JQContentPoiAskwyn& poi, const std::shared_ptr<GutterViewController>& gutter);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> tooltipAnchorView() const { return tooltipAnchorView_.get(); }
  std::shared_ptr<BasicBox> outerBox() const { return outerBox_.get(); }
  std::shared_ptr<BasicView> boxView() const { return boxView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSImageView> imageView() const { return imageView_.get(); }
  std::shared_ptr<BasicTextField> titleTextField() const { return titleTextField_.get(); }
  std::shared_ptr<BasicTextField> statusTextField() const { return statusTextField_.get(); }
  std::shared_ptr<TintedImageButton> openButton() const { return openButton_.get(); }
  std::shared_ptr<TintedImageButton> closeButton() const { return closeButton_.get(); }
  const std::optional<JQAskwynEnrichmentToken>& token() const { return token_; }

private:
  std::weak_ptr<AskwynNudgeViewController> weakSelf();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> tooltipAnchorView_;
  weak<BasicBox> outerBox_;
  weak<BasicView> boxView_;
  weak<BasicView> innerView_;
  weak<NSImageView> imageView_;
  weak<BasicTextField> titleTextField_;
  weak<BasicTextField> statusTextField_;
  weak<TintedImageButton> openButton_;
  weak<TintedImageButton> closeButton_;
  std::weak_ptr<AskwynCoordinator> askwynCoordinatorDelegate_;
  std::shared_ptr<NSImage> upArrowImage_;
  std::optional<JQAskwynEnrichmentToken> token_;
  Cancellables subscriptions_;
};
