#pragma once

#include "core/mac/controllers/Reader/Book/PanelStackViewController.h"
#include "platform/appkit/views/weak.h"

class BasicView;
class NSLayoutConstraint;

// The popup panel: its panels keep their own size in a content area set in by a
// transparent margin, and the client sizes the popup to its content. Scene
// "PopupPanelViewController" of the "Common" storyboard.
class PopupPanelViewController : public PanelStackViewController {
public:
  explicit PopupPanelViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  // Sizes the content area; the popup grows by the margin on every side.
  virtual void resizeToContent(CGFloat width, CGFloat height);

  static constexpr CGFloat borderSize = 5.0;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewWidthConstraint() const { return contentViewWidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewHeightConstraint() const
  {
    return contentViewHeightConstraint_.get();
  }

protected:
  std::shared_ptr<NSView> panelContainer() override;
  void insertPushed(const Panel& panel, const Panel& covered, CGFloat width, CGFloat height) override;
  void insertRevealed(const Panel& panel, const Panel& popped, CGFloat width, CGFloat height) override;
  void tie(const Panel&) override {}

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> contentView_;
  weak<NSLayoutConstraint> contentViewWidthConstraint_;
  weak<NSLayoutConstraint> contentViewHeightConstraint_;
};
