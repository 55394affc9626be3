#pragma once

#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSView.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

enum class NSUserInterfaceLayoutOrientation { horizontal = 0, vertical = 1 };

// Where views sit along the stack: top (leading), centre, bottom (trailing).
enum class NSStackViewGravity { top = 1, leading = 1, center = 2, bottom = 3, trailing = 3 };

enum class NSStackViewDistribution { gravityAreas = -1, fill = 0 };

// A row or column of views placed by constraints the stack makes itself: each view
// after the one before with `spacing` between (or a custom spacing), the ends at the
// edge insets, the views aligned across by `alignment`. Hidden views take no space
// while `detachesHiddenViews` holds. Horizontal stacks follow the layout direction.
class NSStackView : public NSView {
public:
  static constexpr CGFloat useDefaultSpacing = 3.4028234663852886e38; // FLT_MAX

  explicit NSStackView(NSRect frame = {});
  explicit NSStackView(const NSCoder& coder);
  ~NSStackView() override;

  NSUserInterfaceLayoutOrientation orientation() const { return orientation_; }
  void setOrientation(NSUserInterfaceLayoutOrientation orientation);
  // An attribute across the stack: leading, trailing, centerX or width for a vertical
  // stack; top, bottom, centerY or height for a horizontal one.
  NSLayoutAttribute alignment() const { return alignment_; }
  void setAlignment(NSLayoutAttribute alignment);
  NSStackViewDistribution distribution() const { return distribution_; }
  void setDistribution(NSStackViewDistribution distribution);
  CGFloat spacing() const { return spacing_; }
  void setSpacing(CGFloat spacing);
  NSEdgeInsets edgeInsets() const { return edgeInsets_; }
  void setEdgeInsets(NSEdgeInsets insets);
  bool detachesHiddenViews() const { return detachesHiddenViews_; }
  void setDetachesHiddenViews(bool detaches);
  NSLayoutPriority huggingPriority(NSLayoutConstraintOrientation orientation) const;
  void setHuggingPriority(NSLayoutPriority priority, NSLayoutConstraintOrientation orientation);

  // Gravity areas. Adding a view makes it a subview of the stack.
  void addView(const std::shared_ptr<NSView>& view, NSStackViewGravity gravity);
  void insertView(const std::shared_ptr<NSView>& view, std::size_t index, NSStackViewGravity gravity);
  // Takes the view out of the stack and out of its subviews.
  void removeView(const std::shared_ptr<NSView>& view);
  std::vector<std::shared_ptr<NSView>> views() const;
  std::vector<std::shared_ptr<NSView>> views(NSStackViewGravity gravity) const;
  void setViews(const std::vector<std::shared_ptr<NSView>>& views, NSStackViewGravity gravity);

  // The arranged views in order: the gravity areas one after the other.
  std::vector<std::shared_ptr<NSView>> arrangedSubviews() const { return views(); }
  void addArrangedSubview(const std::shared_ptr<NSView>& view);
  void insertArrangedSubview(const std::shared_ptr<NSView>& view, std::size_t index);
  // Takes the view out of the arrangement; it stays a subview.
  void removeArrangedSubview(const std::shared_ptr<NSView>& view);

  void setCustomSpacing(CGFloat spacing, const std::shared_ptr<NSView>& afterView);
  CGFloat customSpacing(const std::shared_ptr<NSView>& afterView) const;

  void updateConstraints() override;
  void willRemoveSubview(NSView* subview) override;

private:
  struct Entry {
    std::shared_ptr<NSView> view;
    NSStackViewGravity gravity;
  };
  static int rank(NSStackViewGravity gravity) { return int(gravity); }
  void arrangementChanged();
  void take(const std::shared_ptr<NSView>& view);
  void rebuildConstraints();

  NSUserInterfaceLayoutOrientation orientation_ = NSUserInterfaceLayoutOrientation::horizontal;
  NSLayoutAttribute alignment_ = NSLayoutAttribute::centerY;
  NSStackViewDistribution distribution_ = NSStackViewDistribution::gravityAreas;
  CGFloat spacing_ = 8;
  NSEdgeInsets edgeInsets_;
  bool detachesHiddenViews_ = true;
  NSLayoutPriority hugging_[2] = {NSLayoutPriorityDefaultLow, NSLayoutPriorityDefaultLow};
  std::vector<Entry> entries_; // sorted by gravity, then order of arrival
  std::map<const NSView*, CGFloat> customSpacing_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> generated_;
  std::vector<const NSView*> shownBefore_;
  bool stale_ = true;
};
