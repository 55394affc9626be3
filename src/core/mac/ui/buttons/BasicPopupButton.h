#pragma once

#include "platform/appkit/controls/NSPopUpButton.h"

#include <memory>

class NSColor;
class NSImage;

// The kit's pop-up menu button: the standard menu and selection, a layer background,
// and its own arrow badge (a filled rounded square with an up and a down chevron) at
// the trailing end, mirrored in right-to-left layout. From the keyboard the menu opens
// on the release of Return or Space, not on the press; for a tenth of a second after
// the menu closed such a release is ignored, so that the Return that chose an item
// does not open the menu again.
class BasicPopupButton : public NSPopUpButton {
public:
  explicit BasicPopupButton(NSRect frame = {});
  BasicPopupButton(NSRect frame, bool pullsDown);
  explicit BasicPopupButton(const NSCoder& coder);

  bool isRTOL() const { return isRTOL_; }
  std::shared_ptr<NSImage> upArrowImage() const { return upArrowImage_; }
  std::shared_ptr<NSImage> downArrowImage() const { return downArrowImage_; }
  bool menuIsOpen() const { return menuIsOpen_; }
  virtual void setMenuIsOpen(bool open) { menuIsOpen_ = open; }
  std::shared_ptr<NSColor> fillColor() const { return fillColor_; }
  // Redraws on a later main-queue turn.
  virtual void setFillColor(std::shared_ptr<NSColor> color);
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  // Gives the button a layer when it has none.
  virtual void setBackgroundColor(std::shared_ptr<NSColor> color);

  // The badge's rectangle in the button (coordinates count from the top).
  NSRect badgeRect() const;

  // Counted from the top, as the platform's buttons are.
  bool isFlipped() const override { return true; }
  void updateLayer() override;
  void viewWillDraw() override;
  void viewDidChangeEffectiveAppearance() override;
  void draw(NSRect dirtyRect) override;
  void keyDown(const NSEvent& event) override;
  void keyUp(const NSEvent& event) override;
  void willOpenMenu(NSMenu& menu, const NSEvent* event) override;
  void didCloseMenu(NSMenu& menu, const NSEvent* event) override;

private:
  void setDefaults();
  void redisplayLater();

  bool isRTOL_ = false;
  std::shared_ptr<NSImage> upArrowImage_;
  std::shared_ptr<NSImage> downArrowImage_;
  bool menuIsOpen_ = false;
  std::shared_ptr<NSColor> fillColor_;
  std::shared_ptr<NSColor> backgroundColor_;
};
