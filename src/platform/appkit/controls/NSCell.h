#pragma once

#include "platform/appkit/accessibility/NSAccessibilityProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/foundation/NSObject.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

class NSColor;
class NSEvent;
class NSFont;
class NSImage;
class NSText;
class NSView;

enum class NSControlSize : unsigned long { regular = 0, small = 1, mini = 2, large = 3 };
enum class NSImageScaling : unsigned long {
  scaleProportionallyDown = 0,
  scaleAxesIndependently = 1,
  scaleNone = 2,
  scaleProportionallyUpOrDown = 3,
};

// The drawing and value part of a control. A control paints by calling
// draw(withFrame: bounds, in: itself), which draws the bezel and then the interior;
// every step is virtual so that subclasses can replace one. isEnabled is read while
// drawing, so a subclass may switch it around a call of the base drawing.
//
// As an accessibility element a cell stands for its control: its properties are the
// control's, and setting one sets the control's.
class NSCell : public NSObject, public NSAccessibilityProtocol {
public:
  NSCell();
  explicit NSCell(std::string textCell);
  explicit NSCell(std::shared_ptr<NSImage> imageCell);
  explicit NSCell(const NSCoder& coder);
  ~NSCell() override;

  // The control that owns the cell (set by the control), or none.
  std::shared_ptr<NSView> controlView() const;
  void setControlView(NSView* view) { controlView_ = view; }

  virtual bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  NSControlStateValue state() const { return state_; }
  virtual void setState(NSControlStateValue state);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  bool isEditable() const { return editable_; }
  virtual void setEditable(bool editable);
  bool isSelectable() const { return selectable_ || editable_; }
  virtual void setSelectable(bool selectable);
  bool isBordered() const { return bordered_; }
  virtual void setBordered(bool bordered);
  bool isBezeled() const { return bezeled_; }
  virtual void setBezeled(bool bezeled);

  // The value: text, attributed text or a number.
  virtual std::string title() const { return stringValue(); }
  virtual void setTitle(std::string title) { setStringValue(std::move(title)); }
  virtual std::string stringValue() const;
  virtual void setStringValue(std::string value);
  // Without attributes of its own, the text in the cell's font, colour, alignment and
  // line-break mode.
  virtual NSAttributedString attributedStringValue() const;
  virtual void setAttributedStringValue(NSAttributedString value);
  std::any objectValue() const;
  // A text, a number (int, long or double) or an attributed string.
  void setObjectValue(const std::any& value);
  int intValue() const { return int(doubleValue()); }
  void setIntValue(int value) { setDoubleValue(value); }
  // The number set, else the number the text starts with (0 when none).
  double doubleValue() const;
  virtual void setDoubleValue(double value);
  float floatValue() const { return float(doubleValue()); }
  void setFloatValue(float value) { setDoubleValue(value); }

  std::shared_ptr<NSFont> font() const;
  virtual void setFont(std::shared_ptr<NSFont> font);
  NSTextAlignment alignment() const { return alignment_; }
  virtual void setAlignment(NSTextAlignment alignment);
  NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
  virtual void setLineBreakMode(NSLineBreakMode mode);
  bool truncatesLastVisibleLine() const { return truncatesLastVisibleLine_; }
  void setTruncatesLastVisibleLine(bool truncates);
  bool wraps() const { return wraps_; }
  virtual void setWraps(bool wraps);
  bool isScrollable() const { return scrollable_; }
  void setScrollable(bool scrollable) { scrollable_ = scrollable; }
  NSControlSize controlSize() const { return controlSize_; }
  virtual void setControlSize(NSControlSize size);
  std::shared_ptr<NSImage> image() const { return image_; }
  virtual void setImage(std::shared_ptr<NSImage> image);

  // Drawing, in the control view's coordinates.
  virtual void draw(NSRect withFrame, NSView& in);
  virtual void drawInterior(NSRect withFrame, NSView& in);
  // Fills the shape the focus ring goes around; the colour does not matter.
  virtual void drawFocusRingMask(NSRect withFrame, NSView& in);
  virtual NSRect focusRingMaskBounds(NSRect forBounds, NSView& in);
  virtual NSRect titleRect(NSRect forBounds) const;
  virtual NSRect drawingRect(NSRect forBounds) const;
  virtual NSRect imageRect(NSRect forBounds) const;
  // What the content needs: the cell's natural size.
  virtual NSSize cellSize() const;
  // The size within the bounds' width (wrapping text grows in height).
  virtual NSSize cellSize(NSRect forBounds) const;

  // Editing: the field editor placed at the frame in the view, showing the cell's text
  // with a range selected (select) or the caret at the end (edit).
  virtual void select(NSRect withFrame, NSView& in, NSText& editor, const std::shared_ptr<NSObject>& delegate,
                      long start, long length);
  virtual void edit(NSRect withFrame, NSView& in, NSText& editor, const std::shared_ptr<NSObject>& delegate,
                    const NSEvent* event);
  virtual void endEditing(NSText& editor);

  // Accessibility: the control's.
  std::optional<std::string> accessibilityLabel() const override;
  void setAccessibilityLabel(std::optional<std::string> label) override;
  std::optional<std::string> accessibilityHelp() const override;
  void setAccessibilityHelp(std::optional<std::string> help) override;
  std::optional<std::string> accessibilityTitle() const override;
  void setAccessibilityTitle(std::optional<std::string> title) override;
  std::any accessibilityValue() const override;
  void setAccessibilityValue(std::any value) override;
  NSAccessibilityRole accessibilityRole() const override;
  void setAccessibilityRole(NSAccessibilityRole role) override;
  NSAccessibilitySubrole accessibilitySubrole() const override;
  bool isAccessibilityElement() const override;
  bool isAccessibilityEnabled() const override;
  NSRect accessibilityFrame() const override;
  std::shared_ptr<NSObject> accessibilityParent() const override;
  std::vector<std::shared_ptr<NSObject>> accessibilityChildren() const override;
  bool isAccessibilityFocused() const override;

protected:
  // The owning control without claiming shared ownership (also while it is built).
  NSView* owningView() const { return controlView_; }
  // The colour of the text when the attributed value has none of its own.
  virtual std::shared_ptr<NSColor> defaultTextColor() const;
  // The paragraph style made from alignment and line-break mode.
  std::shared_ptr<NSParagraphStyle> paragraphStyle() const;
  // Draws the attributed value in the title rectangle of the frame.
  void drawText(const NSAttributedString& text, NSRect titleRect) const;
  // Asks the control view to repaint.
  void needsDisplay() const;

private:
  NSView* controlView_ = nullptr;
  bool enabled_ = true;
  NSControlStateValue state_ = NSControlStateValue::off;
  bool highlighted_ = false;
  bool editable_ = false;
  bool selectable_ = false;
  bool bordered_ = false;
  bool bezeled_ = false;
  NSAttributedString contents_;
  bool attributed_ = false;
  std::optional<double> number_;
  std::shared_ptr<NSFont> font_;
  NSTextAlignment alignment_ = NSTextAlignment::natural;
  NSLineBreakMode lineBreakMode_ = NSLineBreakMode::byWordWrapping;
  bool truncatesLastVisibleLine_ = false;
  bool wraps_ = false;
  bool scrollable_ = false;
  NSControlSize controlSize_ = NSControlSize::regular;
  std::shared_ptr<NSImage> image_;
};
