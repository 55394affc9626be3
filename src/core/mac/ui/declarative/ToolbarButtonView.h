#pragma once

#include "platform/appkit/app/EnvironmentValues.h"
#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class NSImage;
class NSImageView;
class NSTextField;
class PlainButton;

// A toolbar button: an optional icon (at its own size, centred in a square that grows
// with the text size, 22 points at the standard size) and a one-line title in Roboto
// 14, between gaps of 10 points, on the hover colour under the pointer. A click runs
// the action; the caller's description is its tool tip. Main thread only.
class ToolbarButtonView : public NSView {
public:
  static constexpr CGFloat gap = 10;
  static constexpr CGFloat titleSize = 14;

  ToolbarButtonView(std::string title, std::string toolTip, std::shared_ptr<NSImage> image,
                    std::function<void()> action, std::optional<long> maxLines,
                    const EnvironmentValues& environment = {});
  void didMake() override;

  bool hovered() const { return hovered_; }
  const std::string& title() const { return title_; }
  const std::optional<long>& maxLines() const { return maxLines_; }
  // The side of the icon's square at the environment's text size.
  CGFloat iconSize() const { return iconSize_.value(environment_); }
  const std::shared_ptr<PlainButton>& button() const { return button_; }
  const std::shared_ptr<NSTextField>& titleLabel() const { return label_; }
  // None without an image.
  const std::shared_ptr<NSImageView>& iconView() const { return iconView_; }
  // The hover handler: the pointer entered (true) or left the button.
  void onHover(bool hovering);
  void viewDidChangeEffectiveAppearance() override;

private:
  void updateLook();

  std::string title_;
  std::string toolTip_;
  std::shared_ptr<NSImage> image_;
  std::function<void()> action_;
  std::optional<long> maxLines_;
  ScaledMetric iconSize_{22};
  bool hovered_ = false;
  EnvironmentValues environment_;
  std::shared_ptr<PlainButton> button_;
  std::shared_ptr<NSImageView> iconView_;
  std::shared_ptr<NSTextField> label_;
};
