#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class NSLayoutConstraint;
class NSView;

namespace detail {

// The constraint layout of one view tree (a window's content view): every active
// constraint of the tree in one incremental linear solver, whose variables are the
// edges of the views in the tree's own coordinates (origin at the root's top left,
// y down, as constraints read). Views kept told of every change they make, so that
// a pass re-solves only what changed.
//
// A view named by a constraint, with translatesAutoresizingMaskIntoConstraints off,
// is laid out: the pass sets its frame. Every other view the solver needs (the
// superviews of laid-out views, views whose mask is translated) is held to its frame
// relative to its superview by required equalities.
class LayoutEngine {
public:
  LayoutEngine();
  ~LayoutEngine();
  LayoutEngine(const LayoutEngine&) = delete;
  LayoutEngine& operator=(const LayoutEngine&) = delete;

  // Starts over with the constraints installed in `root`'s tree (none: empty).
  void setRoot(NSView* root);
  NSView* root() const;

  // What views and constraints report.
  void constraintAdded(NSLayoutConstraint& constraint);
  void constraintRemoved(NSLayoutConstraint& constraint);
  void constantChanged(NSLayoutConstraint& constraint);
  void priorityChanged(NSLayoutConstraint& constraint);
  // `view`'s subtree joined the tree, or is about to leave it.
  void subtreeAdded(NSView& view);
  void subtreeRemoved(NSView& view);
  void frameChanged(NSView& view);
  void boundsOriginChanged(NSView& view);
  void translatesChanged(NSView& view);
  void intrinsicSizeInvalidated(NSView& view);

  // One layout pass over the tree: the views' and their controllers' callbacks, the
  // solve, frames set top-down, layout() of the views that need it; repeated while
  // the callbacks change the layout, at most a few times a turn.
  void runPass();
  bool isRunningPass() const;
  // The layout constraints in its solver; those activated since the last pass enter
  // at the next.
  std::size_t constraintCount() const;
  // Solves what changed and sets the frames of the laid-out views (no callbacks).
  void solveAndApply();

  // From here on the view's subtree is solved by an engine of its own, in the view's
  // coordinates, with the view held at its frame's size: moving the view or taking it
  // out of the window costs the window's engine nothing. The engine is told of changes
  // as a window's is, and the engine above runs its passes when it visits the view.
  // The subtree's constraints must stay inside it; those above that place the view
  // itself stay with the engine above.
  static void layOutOnItsOwn(NSView& view);
  // The engine told of the view's own changes (frame, place in the tree, intrinsic
  // size): for a view that lays out on its own, the one above it.
  static LayoutEngine* placing(const NSView& view);

  // A windowless tree laid out once by a short-lived engine.
  static void layoutDetachedTree(NSView& top);
  // The smallest size of `view` that its subtree's constraints allow; with a width,
  // the smallest at that width. A view that lays out on its own is measured by its
  // engine, from the constraints its solver holds already.
  static NSSize fittingSize(const NSView& view, std::optional<CGFloat> width = std::nullopt);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "Type:0x…", as layout messages name views.
std::string layoutItemName(const NSView& view);

} // namespace detail
