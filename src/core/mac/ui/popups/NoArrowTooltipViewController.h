#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <string>

class BasicView;
class NSTextField;
class NSView;
class NSWindowController;

// A short text in a small borderless window just above a view, without an arrow. It
// closes when its window stops being key or main, and on Escape. Scene
// "NoArrowTooltipViewController" of the "Common" storyboard, made once and kept.
class NoArrowTooltipViewController : public NSViewController, public NSWindowDelegate {
public:
  explicit NoArrowTooltipViewController(const NSCoder& coder);
  ~NoArrowTooltipViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Shows the text above the source view and announces it.
  void showTooltip(const std::string& text, const std::shared_ptr<NSView>& sourceView);
  void closeTooltip();
  // Builds the window once, then centres it 5 points above the source view, kept on
  // the main screen, as a child of the source view's window.
  void openTooltipWindow(const std::shared_ptr<NSViewController>& viewController, const std::string& title,
                         const std::shared_ptr<NSView>& sourceView);

  bool windowShouldClose(NSWindow& window) override;
  void windowDidResignKey(NSWindow& window) override;
  void windowDidResignMain(NSWindow& window) override;
  bool respondsTo(const std::string& selector) const override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSTextField> descriptionTextField() const { return descriptionTextField_.get(); }
  std::shared_ptr<NSWindowController> windowController() const { return windowController_; }

private:
  void closeOnNextTurn();

  std::shared_ptr<BasicView> theView_;
  weak<NSTextField> descriptionTextField_;
  std::shared_ptr<NSWindowController> windowController_;
};
