#pragma once

// A view that puts its tooltip aside while a slide-over panel covers it: true hides
// it, false restores it.
class HideForSlideOverProtocol {
public:
  virtual ~HideForSlideOverProtocol() = default;
  virtual void hideTooltipForSlideOver(bool hide) = 0;
};
