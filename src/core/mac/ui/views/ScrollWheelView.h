#pragma once

#include "core/mac/ui/views/BasicView.h"

// Turns the start of a scroll gesture into a left or right event; the rest of the
// gesture, and momentum, are ignored and never passed on.
class ScrollWheelView : public BasicView {
public:
  using BasicView::BasicView;

  const PassthroughSubject<void>& onScrollRight() const { return onScrollRight_; }
  const PassthroughSubject<void>& onScrollLeft() const { return onScrollLeft_; }

  void scrollWheel(const NSEvent& event) override;
  bool wantsScrollEventsForSwipeTracking(NSEventGestureAxis axis) const override;

private:
  PassthroughSubject<void> onScrollRight_;
  PassthroughSubject<void> onScrollLeft_;
};
