#pragma once

#include "core/mac/controllers/Reader/Book/ShowPanelViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class BasicTextField;
class BasicView;
class NSMutableParagraphStyle;
class NSTextField;

// A stand-in for the reader's index panel, for watching the panel while it is resized
// and toggled: green while the split view reports the panel open, red otherwise, with
// its own width written in the middle ("250.0"). Nothing in the application puts it
// into a reader. Main thread.
class TestPanelViewController : public ShowPanelViewController {
public:
  explicit TestPanelViewController(const NSCoder& coder);
  ~TestPanelViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayout() override;
  void panelShown(bool visible) override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> widthLabel() const { return widthLabel_.get(); }
  std::shared_ptr<NSTextField> minLabel() const { return minLabel_.get(); }
  std::shared_ptr<NSTextField> maxLabel() const { return maxLabel_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> widthLabel_;
  weak<NSTextField> minLabel_;
  weak<NSTextField> maxLabel_;
  const std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
};
