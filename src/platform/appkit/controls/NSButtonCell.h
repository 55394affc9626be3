#pragma once

#include "platform/appkit/controls/NSActionCell.h"
#include "platform/appkit/views/NSEvent.h"

#include <memory>
#include <optional>
#include <string>

class NSColor;

// Raw values as on the platform.
enum class NSButtonType : unsigned long {
  momentaryLight = 0,
  pushOnPushOff = 1,
  toggle = 2,
  switch_ = 3,
  radio = 4,
  momentaryChange = 5,
  onOff = 6,
  momentaryPushIn = 7,
};

enum class NSBezelStyle : unsigned long { rounded = 1, regularSquare = 2, circular = 7, inline_ = 15 };

enum class NSCellImagePosition : unsigned long {
  noImage = 0,
  imageOnly = 1,
  imageLeft = 2,
  imageRight = 3,
  imageBelow = 4,
  imageAbove = 5,
  imageLeading = 7,
  imageTrailing = 8,
};

// What highlighting shows: pushed in, the alternate contents, a darker bezel.
struct NSCellStyleMask {
  unsigned long rawValue = 0;
  static constexpr unsigned long pushInCellMask = 1, contentsCellMask = 2, changeGrayCellMask = 4,
                                 changeBackgroundCellMask = 8;
  bool contains(unsigned long flag) const { return (rawValue & flag) != 0; }
  friend bool operator==(const NSCellStyleMask&, const NSCellStyleMask&) = default;
};

// The cell of a button: bezel, image and title laid out by the image position, the
// check box and radio glyphs, and the state rules of the button types.
class NSButtonCell : public NSActionCell {
public:
  NSButtonCell();
  explicit NSButtonCell(std::string textCell);
  explicit NSButtonCell(std::shared_ptr<NSImage> imageCell);
  explicit NSButtonCell(const NSCoder& coder);

  std::string title() const override { return title_; }
  void setTitle(std::string title) override;
  // Without one of its own, the title in the cell's font and colour, centred.
  NSAttributedString attributedTitle() const;
  void setAttributedTitle(std::optional<NSAttributedString> title);
  const std::string& alternateTitle() const { return alternateTitle_; }
  void setAlternateTitle(std::string title);
  std::shared_ptr<NSImage> alternateImage() const { return alternateImage_; }
  void setAlternateImage(std::shared_ptr<NSImage> image);
  NSCellImagePosition imagePosition() const { return imagePosition_; }
  void setImagePosition(NSCellImagePosition position);
  NSImageScaling imageScaling() const { return imageScaling_; }
  void setImageScaling(NSImageScaling scaling);
  bool imageHugsTitle() const { return imageHugsTitle_; }
  void setImageHugsTitle(bool hugs);
  NSBezelStyle bezelStyle() const { return bezelStyle_; }
  void setBezelStyle(NSBezelStyle style);
  NSButtonType buttonType() const { return buttonType_; }
  void setButtonType(NSButtonType type);
  bool allowsMixedState() const { return allowsMixedState_; }
  void setAllowsMixedState(bool allows) { allowsMixedState_ = allows; }
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key);
  NSEventModifierFlags keyEquivalentModifierMask() const { return keyEquivalentModifierMask_; }
  void setKeyEquivalentModifierMask(NSEventModifierFlags mask) { keyEquivalentModifierMask_ = mask; }
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::shared_ptr<NSColor> color);
  bool imageDimsWhenDisabled() const { return imageDimsWhenDisabled_; }
  void setImageDimsWhenDisabled(bool dims) { imageDimsWhenDisabled_ = dims; }
  NSCellStyleMask highlightsBy() const { return highlightsBy_; }
  void setHighlightsBy(NSCellStyleMask mask) { highlightsBy_ = mask; }
  bool showsBorderOnlyWhileMouseInside() const { return showsBorderOnlyWhileMouseInside_; }
  void setShowsBorderOnlyWhileMouseInside(bool shows);
  // The button is the window's default button: Return presses it.
  bool isDefaultButton() const { return keyEquivalent_ == "\r"; }
  // Whether the pointer is over the button, for showsBorderOnlyWhileMouseInside.
  void setMouseInside(bool inside);

  // The state a click leads to.
  NSControlStateValue nextState() const;
  // Whether the type shows its state (toggle types), as opposed to momentary ones.
  bool showsState() const;

  // Draws the title in the frame (centred vertically) and answers the rectangle drawn.
  virtual NSRect drawTitle(const NSAttributedString& title, NSRect withFrame, NSView& in);
  virtual void drawImage(const std::shared_ptr<NSImage>& image, NSRect withFrame, NSView& in);
  virtual void drawBezel(NSRect withFrame, NSView& in);

  void draw(NSRect withFrame, NSView& in) override;
  void drawInterior(NSRect withFrame, NSView& in) override;
  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
  NSRect titleRect(NSRect forBounds) const override;
  NSRect imageRect(NSRect forBounds) const override;
  NSRect drawingRect(NSRect forBounds) const override;
  NSSize cellSize() const override;

protected:
  std::shared_ptr<NSColor> defaultTextColor() const override;

private:
  struct Layout {
    NSRect glyph;
    NSRect image;
    NSRect title;
  };
  Layout layout(NSRect bounds) const;
  bool drawsBezel() const;
  bool isCheckOrRadio() const { return buttonType_ == NSButtonType::switch_ || buttonType_ == NSButtonType::radio; }
  bool showsAlternate() const;
  std::shared_ptr<NSImage> shownImage() const;
  NSAttributedString shownTitle() const;
  NSSize imageSizeFor(NSSize available) const;
  NSRect bezelRect(NSRect frame) const;
  void drawGlyph(NSRect rect) const;
  bool isFlipped() const;

  std::string title_;
  std::optional<NSAttributedString> attributedTitle_;
  std::string alternateTitle_;
  std::shared_ptr<NSImage> alternateImage_;
  NSCellImagePosition imagePosition_ = NSCellImagePosition::noImage;
  NSImageScaling imageScaling_ = NSImageScaling::scaleProportionallyDown;
  bool imageHugsTitle_ = false;
  NSBezelStyle bezelStyle_ = NSBezelStyle::rounded;
  NSButtonType buttonType_ = NSButtonType::momentaryPushIn;
  bool allowsMixedState_ = false;
  std::string keyEquivalent_;
  NSEventModifierFlags keyEquivalentModifierMask_;
  std::shared_ptr<NSColor> backgroundColor_;
  bool imageDimsWhenDisabled_ = true;
  NSCellStyleMask highlightsBy_{NSCellStyleMask::pushInCellMask | NSCellStyleMask::changeGrayCellMask |
                                NSCellStyleMask::changeBackgroundCellMask};
  bool showsBorderOnlyWhileMouseInside_ = false;
  bool mouseInside_ = false;
};
