#pragma once

#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>

class CALayer;
class NSColor;

// A button style: the label padded by 16 points on a rounded shape (corner radius 24)
// filled in one colour and outlined 2 points wide in another. It has no pressed,
// hover, focus or disabled look. Main thread only.
struct PrimaryButtonStyle {
  std::shared_ptr<NSColor> fillColor;
  std::shared_ptr<NSColor> borderColor;

  class PrimaryButton : public NSView {
  public:
    static constexpr CGFloat padding = 16;
    static constexpr CGFloat cornerRadius = 24;
    static constexpr CGFloat lineWidth = 2;

    PrimaryButton(ButtonStyleConfiguration configuration, std::shared_ptr<NSColor> fillColor,
                  std::shared_ptr<NSColor> borderColor);
    void didMake() override;
    const ButtonStyleConfiguration& configuration() const { return configuration_; }
    void viewDidChangeEffectiveAppearance() override;

  private:
    void updateLook();

    ButtonStyleConfiguration configuration_;
    std::shared_ptr<NSColor> fillColor_;
    std::shared_ptr<NSColor> borderColor_;
    std::shared_ptr<CALayer> outline_;
  };

  std::shared_ptr<PrimaryButton> makeBody(const ButtonStyleConfiguration& configuration) const;
};

// A framework button with the style: the style draws the label, and holding the mouse
// down on it changes nothing.
std::shared_ptr<PlainButton> buttonStyle(const PrimaryButtonStyle& style, std::shared_ptr<NSView> label,
                                         std::function<void()> action);
