#pragma once

#include "core/mac/controllers/Reader/Book/PanelStackViewController.h"

class BasicView;

// The pane stack: its panels fill the controller's own view. Scene
// "PanelViewController2" of the "Common" storyboard.
class PanelViewController2 : public PanelStackViewController {
public:
  explicit PanelViewController2(const NSCoder& coder);

  void loadView() override;

  using PanelStackViewController::pushPanel;
  // The menus' form: always slides.
  void pushPanel(const Panel& panel) { pushPanel(panel, true); }
  // None when the stack is empty.
  virtual Panel topPanel() const;

  std::shared_ptr<BasicView> theView() const { return theView_; }

protected:
  std::shared_ptr<NSView> panelContainer() override;
  void insertPushed(const Panel& panel, const Panel& covered, CGFloat width, CGFloat height) override;
  void insertRevealed(const Panel& panel, const Panel& popped, CGFloat width, CGFloat height) override;
  void tie(const Panel& panel) override;

private:
  std::shared_ptr<BasicView> theView_;
};
