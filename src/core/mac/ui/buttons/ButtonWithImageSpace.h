#pragma once

#include "core/mac/ui/buttons/BasicButton.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSImage;
class NSLayoutConstraint;
class NSShadow;

// A button that lays out an optional image beside its title itself. While the pointer
// is over it, title, background and image tint take their mouse-over colours; the
// selected look rests in those colours. In big-button mode the pointer casts a shadow
// instead, and the button grows a little while hovered or selected (its owner's
// constraints follow) and draws its own focus ring under full keyboard access.
class ButtonWithImageSpace : public BasicButton {
public:
  // The image to show and its tint; every assignment shows it anew.
  struct BaseImage {
    std::shared_ptr<NSImage> image;
    std::shared_ptr<NSColor> color;
  };

  struct Setup {
    std::string title;
    std::shared_ptr<NSColor> textColor;
    std::shared_ptr<NSColor> mouseOverTextColor;
    std::shared_ptr<NSFont> font;
    std::optional<std::string> toolTip;
    CGFloat maxRows = 1;
    CGFloat imageSpacing = 12;
    CGFloat horizontalBorder = 0;
    std::shared_ptr<NSColor> backgroundColor;
    std::shared_ptr<NSColor> mouseOverBackgroundColor;
    bool centered = true;
    bool trailing = false;
    bool imageHugsTitle = true;
    std::shared_ptr<NSImage> image;
    std::shared_ptr<NSColor> imageColor;
    std::shared_ptr<NSColor> mouseOverImageColor;
    bool circleOnMouseOver = false;
    bool isBigButton = false;
    std::shared_ptr<NSLayoutConstraint> widthConstraint;
    std::shared_ptr<NSLayoutConstraint> heightConstraint;
  };

  explicit ButtonWithImageSpace(NSRect frame = {});
  explicit ButtonWithImageSpace(const NSCoder& coder);

  // Laid out from the top left corner.
  bool isFlipped() const override { return true; }

  virtual void setup(const Setup& values);
  // The height the title needs beside the image, with at most `maxRows` rows.
  virtual CGFloat heightForTitle(CGFloat maxRows) const;
  // Title and image on one row.
  virtual CGFloat titleWidth() const;
  virtual void trackMouseOver();
  virtual void setMinWidth(CGFloat width);
  void setSelected(bool selected) override;
  void appearanceChanged() override;
  void draw(NSRect dirtyRect) override;

  const BaseImage& baseImage() const { return baseImage_; }
  virtual void setBaseImage(BaseImage value);
  std::shared_ptr<NSImage> handledBaseImage() const { return handledBaseImage_; }

  std::shared_ptr<NSColor> textColor() const { return textColor_; }
  void setTextColor(std::shared_ptr<NSColor> color) { textColor_ = std::move(color); }
  std::shared_ptr<NSColor> mouseOffTextColor() const { return mouseOffTextColor_; }
  std::shared_ptr<NSColor> mouseOverTextColor() const { return mouseOverTextColor_; }
  std::shared_ptr<NSColor> mouseOffTextColorSaved() const { return mouseOffTextColorSaved_; }
  std::shared_ptr<NSColor> mouseOffBackgroundColor() const { return mouseOffBackgroundColor_; }
  std::shared_ptr<NSColor> mouseOverBackgroundColor() const { return mouseOverBackgroundColor_; }
  std::shared_ptr<NSColor> mouseOffBackgroundColorSaved() const { return mouseOffBackgroundColorSaved_; }
  CGFloat imageSpacing() const { return imageSpacing_; }
  void setImageSpacing(CGFloat spacing) { imageSpacing_ = spacing; }
  bool trailing() const { return trailing_; }
  void setTrailing(bool trailing) { trailing_ = trailing; }
  bool centered() const { return centered_; }
  void setCentered(bool centered) { centered_ = centered; }
  CGFloat maxRows() const { return maxRows_; }
  void setMaxRows(CGFloat rows) { maxRows_ = rows; }
  std::shared_ptr<NSImage> mouseOffImage() const { return mouseOffImage_; }
  std::shared_ptr<NSColor> imageColor() const { return imageColor_; }
  std::shared_ptr<NSColor> mouseOverImageColor() const { return mouseOverImageColor_; }
  bool circleOnMouseOver() const { return circleOnMouseOver_; }
  bool selected() const { return selected_; }
  CGFloat horizontalBorder() const { return horizontalBorder_; }
  void setHorizontalBorder(CGFloat border) { horizontalBorder_ = border; }
  bool isBigButton() const { return isBigButton_; }
  std::shared_ptr<NSShadow> buttonDropShadow() const { return buttonDropShadow_; }
  std::shared_ptr<NSLayoutConstraint> widthConstraint() const { return widthConstraint_; }
  std::shared_ptr<NSLayoutConstraint> heightConstraint() const { return heightConstraint_; }
  CGFloat minWidth() const { return minWidth_; }

protected:
  // The font the title is drawn in now.
  std::shared_ptr<NSFont> drawingFont() const;

private:
  void setDefaults();
  void mouseDidEnter();
  void mouseDidExit();
  // The big button's size steps follow hover, selection and the minimum width; set
  // whenever one changes, never while drawing.
  void updateBigButtonSize();

  std::vector<AnyCancellable> subscriptions_;
  std::shared_ptr<NSColor> textColor_;
  std::shared_ptr<NSColor> mouseOffTextColor_;
  std::shared_ptr<NSColor> mouseOverTextColor_;
  std::shared_ptr<NSColor> mouseOffTextColorSaved_;
  std::shared_ptr<NSColor> mouseOffBackgroundColor_;
  std::shared_ptr<NSColor> mouseOverBackgroundColor_;
  std::shared_ptr<NSColor> mouseOffBackgroundColorSaved_;
  CGFloat imageSpacing_ = 12;
  bool trailing_ = false;
  bool centered_ = true;
  CGFloat maxRows_ = 1;
  std::shared_ptr<NSImage> mouseOffImage_;
  std::shared_ptr<NSColor> imageColor_;
  std::shared_ptr<NSColor> mouseOverImageColor_;
  bool circleOnMouseOver_ = false;
  bool selected_ = false;
  CGFloat horizontalBorder_ = 0;
  bool isBigButton_ = false;
  std::shared_ptr<NSShadow> buttonDropShadow_;
  std::shared_ptr<NSLayoutConstraint> widthConstraint_;
  std::shared_ptr<NSLayoutConstraint> heightConstraint_;
  CGFloat minWidth_ = 10;
  std::shared_ptr<NSImage> handledBaseImage_;
  BaseImage baseImage_;
};
