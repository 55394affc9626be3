#pragma once

#include "platform/appkit/controls/NSScroller.h"
#include "platform/reactive/PassthroughSubject.h"

// A scroller that takes keyboard focus, shows the kit's focus border, and scrolls its
// scroll view with the arrow keys (Option: four lines; Command: to the end), and a page
// with Space on a vertical scroller. Under overrideTabHandling it takes Tab and
// Shift-Tab for its owner. A key-up follows the fate of its key-down.
class BasicScroller : public NSScroller {
public:
  using NSScroller::NSScroller;

  bool overrideTabHandling() const { return overrideTabHandling_; }
  void setOverrideTabHandling(bool value) { overrideTabHandling_ = value; }
  const PassthroughSubject<void>& tabPressed() const { return tabPressed_; }
  const PassthroughSubject<void>& backTabPressed() const { return backTabPressed_; }
  bool haveKeyDown() const { return haveKeyDown_; }
  // Whether the key was handled.
  virtual bool handleKey(const NSEvent& event);

  bool isCompatibleWithOverlayScrollers() const override { return true; }
  // A key view, which the platform's scrollers are not.
  bool acceptsFirstResponder() const override { return true; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void keyDown(const NSEvent& event) override;
  void keyUp(const NSEvent& event) override;

private:
  bool overrideTabHandling_ = false;
  PassthroughSubject<void> tabPressed_;
  PassthroughSubject<void> backTabPressed_;
  bool haveKeyDown_ = false;
};
