#pragma once

#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/controls/NSControl.h"

#include <memory>
#include <optional>
#include <string>

class NSColor;
class NSTrackingArea;

// A push button, check box or radio button.
//   - Mouse: a press highlights and tracks; leaving and re-entering switch the
//     highlight; a release inside changes the state (toggle types) and sends the action.
//     A radio button turns itself on and turns off the radio buttons of the same
//     superview that have the same action.
//   - Keys: Space presses the focused button on release. A button whose key
//     equivalent is "\r" is the window's default button, pressed by a Return that no
//     responder took; "\u{1b}" likewise for Escape.
//   - With full keyboard access off a button never becomes first responder, and a
//     click never makes it so.
//   - An untitled button given its first image is an image button: the image alone,
//     without the bezel, unless its owner asks for the bezel again (setBordered).
class NSButton : public NSControl {
public:
  explicit NSButton(NSRect frame = {});
  explicit NSButton(const NSCoder& coder);
  ~NSButton() override;

  // The button's cell; another button cell may replace it (a cell of another kind is refused).
  std::shared_ptr<NSButtonCell> buttonCell() const { return buttonCell_; }
  void setCell(std::shared_ptr<NSCell> cell) override;

  std::string title() const { return buttonCell_->title(); }
  void setTitle(std::string title) { buttonCell_->setTitle(std::move(title)); }
  NSAttributedString attributedTitle() const { return buttonCell_->attributedTitle(); }
  void setAttributedTitle(NSAttributedString title) { buttonCell_->setAttributedTitle(std::move(title)); }
  const std::string& alternateTitle() const { return buttonCell_->alternateTitle(); }
  void setAlternateTitle(std::string title) { buttonCell_->setAlternateTitle(std::move(title)); }
  std::shared_ptr<NSImage> image() const { return buttonCell_->image(); }
  void setImage(std::shared_ptr<NSImage> image);
  std::shared_ptr<NSImage> alternateImage() const { return buttonCell_->alternateImage(); }
  void setAlternateImage(std::shared_ptr<NSImage> image) { buttonCell_->setAlternateImage(std::move(image)); }
  NSCellImagePosition imagePosition() const { return buttonCell_->imagePosition(); }
  void setImagePosition(NSCellImagePosition position) { buttonCell_->setImagePosition(position); }
  NSImageScaling imageScaling() const { return buttonCell_->imageScaling(); }
  void setImageScaling(NSImageScaling scaling) { buttonCell_->setImageScaling(scaling); }
  bool imageHugsTitle() const { return buttonCell_->imageHugsTitle(); }
  void setImageHugsTitle(bool hugs) { buttonCell_->setImageHugsTitle(hugs); }
  bool isBordered() const { return buttonCell_->isBordered(); }
  void setBordered(bool bordered) { buttonCell_->setBordered(bordered); }
  NSBezelStyle bezelStyle() const { return buttonCell_->bezelStyle(); }
  void setBezelStyle(NSBezelStyle style) { buttonCell_->setBezelStyle(style); }
  void setButtonType(NSButtonType type) { buttonCell_->setButtonType(type); }
  NSControlStateValue state() const { return buttonCell_->state(); }
  void setState(NSControlStateValue state) { buttonCell_->setState(state); }
  bool allowsMixedState() const { return buttonCell_->allowsMixedState(); }
  void setAllowsMixedState(bool allows) { buttonCell_->setAllowsMixedState(allows); }
  const std::string& keyEquivalent() const { return buttonCell_->keyEquivalent(); }
  void setKeyEquivalent(std::string key) { buttonCell_->setKeyEquivalent(std::move(key)); }
  NSEventModifierFlags keyEquivalentModifierMask() const { return buttonCell_->keyEquivalentModifierMask(); }
  void setKeyEquivalentModifierMask(NSEventModifierFlags mask) { buttonCell_->setKeyEquivalentModifierMask(mask); }
  void highlight(bool flag) { buttonCell_->setHighlighted(flag); }
  bool isHighlighted() const { return buttonCell_->isHighlighted(); }
  std::shared_ptr<NSColor> contentTintColor() const { return contentTintColor_; }
  void setContentTintColor(std::shared_ptr<NSColor> color);
  bool showsBorderOnlyWhileMouseInside() const { return buttonCell_->showsBorderOnlyWhileMouseInside(); }
  void setShowsBorderOnlyWhileMouseInside(bool shows);

  void performClick(const std::any& sender) override;
  bool performKeyEquivalent(const NSEvent& event) override;

  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void mouseEntered(const NSEvent& event) override;
  void mouseExited(const NSEvent& event) override;
  void keyDown(const NSEvent& event) override;
  void keyUp(const NSEvent& event) override;
  bool acceptsFirstResponder() const override;
  bool takesFocusOnClick() const override { return false; }

  // Accessibility: the role follows the type; the value of a toggle type is its state.
  // The label is only one set on the button, or the image's description for an
  // untitled one: a label never set stays missing, and screen readers hear a titled
  // button by its title.
  NSAccessibilityRole accessibilityRole() const override;
  std::optional<std::string> accessibilityLabel() const override;
  std::optional<std::string> accessibilityTitle() const override;
  std::any accessibilityValue() const override;
  // A disclosure button is expanded while its state is on.
  bool isAccessibilityExpanded() const override;

private:
  // The click: next state, radio group, action.
  void activate();
  bool isInside(const NSEvent& event) const;

  std::shared_ptr<NSButtonCell> buttonCell_;
  std::shared_ptr<NSColor> contentTintColor_;
  std::shared_ptr<NSTrackingArea> borderTracking_;
  bool tracking_ = false;
  bool spaceDown_ = false;
};
