#pragma once

#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/NSView.h"

#include <memory>
#include <vector>

class NSAttributedString;
class NSImage;

namespace detail {

class AlertButton;

// The alert's panel: Return presses the default button, Escape the one titled
// "Cancel"; other keys take the window's path (Tab moves between the buttons).
class AlertPanel : public NSPanel {
public:
  using NSPanel::NSPanel;

  void setButtons(std::vector<std::shared_ptr<AlertButton>> buttons) { buttons_ = std::move(buttons); }
  void keyDown(const NSEvent& event) override;

private:
  std::vector<std::shared_ptr<AlertButton>> buttons_;
};

// The panel's content: icon and texts at the places the layout gave them.
class AlertContent : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSImage> icon;
  NSRect iconRect;
  std::shared_ptr<NSAttributedString> message;
  NSRect messageRect;
  std::shared_ptr<NSAttributedString> informative;
  NSRect informativeRect;
};

} // namespace detail
