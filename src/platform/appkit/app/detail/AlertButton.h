#pragma once

#include "platform/appkit/views/NSView.h"

#include <functional>
#include <string>

namespace detail {

// A push button of the alert panel: its title on a rounded bezel, the default button
// filled with the accent colour. A click released inside, or Space while it is first
// responder, presses it.
class AlertButton : public NSView {
public:
  AlertButton(std::string title, std::function<void()> pressed);

  const std::string& title() const { return title_; }
  bool isDefault() const { return default_; }
  void setDefault(bool isDefault);
  void performClick();
  // The width the title needs.
  CGFloat fittingWidth() const;

  bool isFlipped() const override { return true; }
  bool acceptsFirstResponder() const override { return true; }
  bool takesFocusOnClick() const override { return false; }
  void draw(NSRect dirtyRect) override;
  void mouseDown(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void keyDown(const NSEvent& event) override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

private:
  std::string title_;
  std::function<void()> pressed_;
  bool default_ = false;
  bool highlighted_ = false;
  bool focused_ = false;
};

} // namespace detail
