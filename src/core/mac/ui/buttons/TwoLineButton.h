#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <memory>
#include <string>

class NSLayoutConstraint;

// A button whose title may wrap onto a second line, inset by `indent` on both sides
// and centred vertically. It keeps its height constraint at 32 for one line and 48
// for two. The height is worked out when the title, the frame or the constraint
// changes and at layout, never while drawing, so that drawing cannot loop back into
// layout.
class TwoLineButton : public BasicButton {
public:
  static constexpr CGFloat indent = 15;

  using BasicButton::BasicButton;

  virtual void setHeightConstraint(std::shared_ptr<NSLayoutConstraint> constraint);
  std::shared_ptr<NSLayoutConstraint> constraint() const { return constraint_; }
  void setConstraint(std::shared_ptr<NSLayoutConstraint> constraint) { constraint_ = std::move(constraint); }

  // The title's height at the inset width, at most two lines.
  CGFloat measuredTitleHeight() const;
  // A new title re-sets the height at once.
  void setTitle(std::string title);
  void setAttributedTitle(NSAttributedString title);

  void setFrame(NSRect frame) override;
  void layout() override;
  void draw(NSRect dirtyRect) override;

private:
  void updateHeightConstraint();

  std::shared_ptr<NSLayoutConstraint> constraint_;
};
