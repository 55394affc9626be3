#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSImage;
class NSTextAttachmentCell;

// An inline object in text: an image, or a cell that draws itself. Text carries it
// on an attachment character (NSAttributedString(attachment)).
class NSTextAttachment : public std::enable_shared_from_this<NSTextAttachment> {
public:
  NSTextAttachment() = default;
  explicit NSTextAttachment(std::shared_ptr<NSImage> image) : image_(std::move(image)) {}
  virtual ~NSTextAttachment() = default;

  std::shared_ptr<NSImage> image() const { return image_; }
  void setImage(std::shared_ptr<NSImage> image) { image_ = std::move(image); }
  // Relative to the baseline, y up: (0, −2, 12, 12) sits 2 points below it.
  NSRect bounds() const { return bounds_; }
  void setBounds(const NSRect& bounds) { bounds_ = bounds; }
  std::shared_ptr<NSTextAttachmentCell> attachmentCell() const { return cell_; }
  // The cell learns its attachment (weakly) when this attachment is owned by a
  // shared_ptr.
  void setAttachmentCell(std::shared_ptr<NSTextAttachmentCell> cell);

  // The rectangle text lays out for it, relative to the baseline: `bounds` when set,
  // else the cell's size, else the image's size, standing on the baseline.
  NSRect attachmentBounds() const;

private:
  std::shared_ptr<NSImage> image_;
  NSRect bounds_;
  std::shared_ptr<NSTextAttachmentCell> cell_;
};
