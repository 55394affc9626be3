#pragma once

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/weak.h"

#include <any>

class NSImageView;
class NSTextField;

// The view of one cell of a view-based table, with outlets for the usual text field
// and image. A reused cell keeps everything from its last use until it is configured.
class NSTableCellView : public NSView {
public:
  using NSView::NSView;

  std::shared_ptr<NSTextField> textField() const { return textField_.get(); }
  void setTextField(const std::shared_ptr<NSTextField>& field) { textField_ = field; }
  std::shared_ptr<NSImageView> imageView() const { return imageView_.get(); }
  void setImageView(const std::shared_ptr<NSImageView>& view) { imageView_ = view; }
  const std::any& objectValue() const { return objectValue_; }
  void setObjectValue(std::any value) { objectValue_ = std::move(value); }
  virtual void prepareForReuse() {}

private:
  weak<NSTextField> textField_;
  weak<NSImageView> imageView_;
  std::any objectValue_;
};
