#pragma once

#include "core/mac/ui/views/BasicView.h"

// Swallows the mouse and the scroll wheel, including the first click of an inactive
// window, so that nothing below it can be reached.
class PreventInteractionView : public BasicView {
public:
  using BasicView::BasicView;

  bool acceptsFirstMouse(const NSEvent*) const override { return true; }
  void mouseDown(const NSEvent&) override {}
  void mouseUp(const NSEvent&) override {}
  void scrollWheel(const NSEvent&) override {}
  void mouseDragged(const NSEvent&) override {}
  void cursorUpdate(const NSEvent&) override {}
  void mouseExited(const NSEvent&) override {}
  void mouseEntered(const NSEvent&) override {}
  void mouseMoved(const NSEvent&) override {}
};
