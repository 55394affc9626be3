#pragma once

#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>
#include <string>

class NSTextField;
class PlainButton;

// One full-width row of a declarative menu, 25 points high: text in the label colour
// on clear at rest, white text on the standard blue under the pointer, in either
// appearance. A click runs the action. Main thread only.
class MenuItemButton : public NSView {
public:
  static constexpr CGFloat rowHeight = 25;

  MenuItemButton(std::string title, std::string toolTip, std::function<void()> action);
  void didMake() override;

  bool isHover() const { return isHover_; }
  const std::string& title() const { return title_; }
  const std::shared_ptr<PlainButton>& button() const { return button_; }
  const std::shared_ptr<NSTextField>& titleLabel() const { return label_; }
  // The row keeps its height; it spans the width it is given.
  void setFrame(NSRect frame) override;
  // The hover handler: the pointer entered (true) or left the button.
  void onHover(bool hovering);
  void viewDidChangeEffectiveAppearance() override;

private:
  void updateLook();

  std::string title_;
  std::string toolTip_;
  std::function<void()> action_;
  bool isHover_ = false;
  std::shared_ptr<PlainButton> button_;
  std::shared_ptr<NSTextField> label_;
};
