#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/text/NSParagraphStyle.h"

class NSLayoutManager;

// The region a layout manager fills with lines, from its top down. A width or height
// of 1e7 or more counts as unlimited (3.4028234663852886e38 is the usual spelling).
class NSTextContainer {
public:
  explicit NSTextContainer(NSSize size = {1e7, 1e7}) : containerSize_(size) {}
  NSTextContainer(const NSTextContainer&) = delete;
  NSTextContainer& operator=(const NSTextContainer&) = delete;

  NSSize containerSize() const { return containerSize_; }
  void setContainerSize(NSSize size);
  // Space kept free at both ends of every line.
  CGFloat lineFragmentPadding() const { return lineFragmentPadding_; }
  void setLineFragmentPadding(CGFloat padding);
  // 0 means no limit.
  int maximumNumberOfLines() const { return maximumNumberOfLines_; }
  void setMaximumNumberOfLines(int lines);
  // A truncating mode cuts the last line when text remains beyond it, with "…" at its
  // end, start or middle.
  NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(NSLineBreakMode mode);

  // Whether a text view keeps the container's width to its own (less its insets).
  bool widthTracksTextView() const { return widthTracksTextView_; }
  void setWidthTracksTextView(bool tracks) { widthTracksTextView_ = tracks; }
  NSLayoutManager* layoutManager() const { return layoutManager_; }
  void setLayoutManager(NSLayoutManager* layoutManager) { layoutManager_ = layoutManager; }

private:
  void changed();

  NSSize containerSize_;
  CGFloat lineFragmentPadding_ = 5;
  int maximumNumberOfLines_ = 0;
  NSLineBreakMode lineBreakMode_ = NSLineBreakMode::byWordWrapping;
  bool widthTracksTextView_ = false;
  NSLayoutManager* layoutManager_ = nullptr;
};
