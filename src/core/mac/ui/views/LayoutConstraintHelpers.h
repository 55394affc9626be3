#pragma once

#include <memory>

class NSView;

// Pinning a child inside a container. The child-and-container functions accept a
// child that is a direct subview of the container or of its first subview (a box's
// content view); otherwise they print why on standard output and change nothing.

// Leading, trailing, top and bottom equal to the container's.
void addFullViewConstraints(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView);
void addTopConstraint(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView);
void addWidthHeightConstraints(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView);
void addWidthConstraints(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView);

// Pinning a view to its superview's edges with a minimum size, by visual format; a
// view without a superview prints why and gains nothing.
void addFullWidthHeightConstraints(const std::shared_ptr<NSView>& toView);
void addFullHorizontalConstraints(const std::shared_ptr<NSView>& toView);
void addHorizontalConstraintsAt38(const std::shared_ptr<NSView>& toView);

bool mainViewContainsSubView(const std::shared_ptr<NSView>& subView, const std::shared_ptr<NSView>& mainView);
