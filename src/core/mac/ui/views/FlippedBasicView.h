#pragma once

#include "core/mac/ui/views/BasicView.h"

// A base view whose origin is at the top left.
class FlippedBasicView : public BasicView {
public:
  using BasicView::BasicView;
  bool isFlipped() const override { return true; }
};
