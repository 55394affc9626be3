#pragma once

#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>
#include <string>

class BasicView;
class NSImage;
class NSImageView;
class NSTextField;
class PlainButton;
struct CombinedFocusableView;

// One entry of the declarative library sidebar, a page tab or an action button: a
// 32-point rounded highlight body holding the icon (when there is one) and the title.
// The body lights up under the pointer, or while the entry is the selected tab; a ring
// shows while it has the keyboard focus under full keyboard access. A click, or Return
// or Space while it holds the focus, runs the action. Main thread only.
class SidebarEntryView : public NSView {
public:
  static constexpr CGFloat bodyHeight = 32;
  static constexpr CGFloat sideSpace = 3;
  static constexpr CGFloat leadingSpace = 27;
  static constexpr CGFloat spacing = 8;

  // maxLines 0: no limit.
  SidebarEntryView(CGFloat width, std::string title, std::shared_ptr<NSImage> icon, CGFloat iconSize, long maxLines,
                   bool selected, std::function<void()> action);
  void didMake() override;
  bool isFlipped() const override { return true; }
  void viewDidChangeEffectiveAppearance() override;
  void setFrame(NSRect frame) override;

  bool isHovered() const { return hovered_; }
  bool isSelected() const { return selected_; }
  bool isButtonFocused() const { return isButtonFocused_; }
  const std::string& title() const { return title_; }
  const std::shared_ptr<BasicView>& body() const { return body_; }
  const std::shared_ptr<NSTextField>& titleLabel() const { return label_; }
  const std::shared_ptr<NSImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<PlainButton>& button() const { return button_; }
  const std::shared_ptr<NSView>& focusBridge() const { return bridge_; }
  // The ring's width now (3 when shown).
  CGFloat ringWidth() const;
  void onHover(bool hovering);

private:
  void setButtonFocused(bool focused);
  void tint();
  void layOut();
  void updateLook();
  void updateRing();

  std::string title_;
  std::shared_ptr<NSImage> icon_;
  CGFloat iconSize_;
  long maxLines_;
  bool selected_;
  std::function<void()> action_;
  bool hovered_ = false;
  bool isButtonFocused_ = false;
  CGFloat fade_ = 0;
  std::shared_ptr<NSImage> tintedImage_;
  std::shared_ptr<NSImage> hoveredTintedImage_;
  std::shared_ptr<NSView> ringHolder_;
  std::shared_ptr<PlainButton> button_;
  std::shared_ptr<BasicView> body_;
  std::shared_ptr<NSImageView> iconView_;
  std::shared_ptr<NSTextField> label_;
  std::shared_ptr<NSView> bridge_;
};
