#pragma once

#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocks.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>

class BasicButton;
class BasicTextField;
class BasicView;
class NSImage;
class NSMutableParagraphStyle;

// One tile of the home dashboard: a block's icon, title and description. A press
// anywhere on it reports its block (none before the first configure); its icon is
// redrawn in the colours of each new appearance. It decides nothing about the block.
class BlockViewController : public NSViewController, public AccessibiltyFrameProtocol {
public:
  static constexpr CGFloat imageSize = 40;
  static constexpr CGFloat iconSize = 18;

  explicit BlockViewController(const NSCoder& coder);
  ~BlockViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  virtual void bindEvents();
  virtual void configure(FeatureBlocks block);
  // The icon button's accessibility frame covers the whole tile.
  void updateAccessibilityFrames() override;

  const PassthroughSubject<std::optional<FeatureBlocks>>& pressed() const { return pressed_; }
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }
  std::optional<FeatureBlocks> featureBlock() const { return featureBlock_; }
  bool backgroundCircle() const { return backgroundCircle_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicButton> imageButton() const { return imageButton_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }

private:
  void showIcon();

  std::shared_ptr<BasicView> theView_;
  weak<BasicButton> imageButton_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> descriptionLabel_;
  PassthroughSubject<std::optional<FeatureBlocks>> pressed_;
  PassthroughSubject<bool> focusChange_;
  const std::shared_ptr<NSMutableParagraphStyle> naturalParagraphStyle_;
  Cancellables subscriptions_;
  std::shared_ptr<NSImage> image_;
  bool backgroundCircle_ = true;
  std::optional<FeatureBlocks> featureBlock_;
};
