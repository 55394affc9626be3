#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSTextAttachment;
class NSView;

// Draws an attachment inside text. Subclasses override draw and cellSize; the base
// draws its attachment's image into the frame.
class NSTextAttachmentCell {
public:
  NSTextAttachmentCell() = default;
  virtual ~NSTextAttachmentCell() = default;

  // `withFrame` is in the coordinates of `in`, the view the text is drawn in (none
  // when the text is drawn outside a view's drawing).
  virtual void draw(const NSRect& withFrame, NSView* in);
  // The attachment's image size; zero without an image.
  virtual NSSize cellSize() const;

  std::shared_ptr<NSTextAttachment> attachment() const { return attachment_.lock(); }
  void setAttachment(std::weak_ptr<NSTextAttachment> attachment) { attachment_ = std::move(attachment); }

private:
  std::weak_ptr<NSTextAttachment> attachment_;
};
