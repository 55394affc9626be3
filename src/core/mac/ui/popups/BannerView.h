#pragma once

#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BorderedButton;
class NSImage;
class NSTextField;

// The declarative form of the home screen's banner: the picture filling a clipped
// area 33 points inside the view, and over it, 20 points further in, a 300-point
// stack of a white heading, an optional description and a bordered button that runs
// `action`. An immutable value: new content makes a new view.
class BannerView : public NSView {
public:
  static constexpr CGFloat outerPadding = 33;
  static constexpr CGFloat innerPadding = 20;
  static constexpr CGFloat stackHeight = 300;
  static constexpr CGFloat buttonWidth = 181;
  static constexpr CGFloat buttonHeight = 40;
  static constexpr CGFloat spacing = 8;

  BannerView(std::string header, std::optional<std::string> descriptionString,
             std::shared_ptr<NSImage> backgroundImage, std::string buttonLabel, std::function<void()> action);
  void didMake() override;
  NSSize intrinsicContentSize() const override;
  void resizeSubviews(NSSize withOldSize) override;

  const std::string& header() const { return header_; }
  const std::optional<std::string>& descriptionString() const { return descriptionString_; }
  const std::shared_ptr<NSView>& picture() const { return picture_; }
  const std::shared_ptr<NSTextField>& headerText() const { return headerText_; }
  const std::shared_ptr<NSTextField>& descriptionText() const { return descriptionText_; }
  const std::shared_ptr<BorderedButton>& button() const { return button_; }

private:
  void layOut();

  std::string header_;
  std::optional<std::string> descriptionString_;
  std::shared_ptr<NSImage> backgroundImage_;
  std::string buttonLabel_;
  std::function<void()> action_;
  std::shared_ptr<NSView> picture_;
  std::shared_ptr<NSTextField> headerText_;
  std::shared_ptr<NSTextField> descriptionText_;
  std::shared_ptr<BorderedButton> button_;
};
