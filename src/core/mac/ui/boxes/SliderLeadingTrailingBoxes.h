#pragma once

#include "core/mac/ui/boxes/BasicBox.h"
#include "platform/reactive/PassthroughSubject.h"

// A bar at either end of a slider's track, drawn in the box's fill colour; a click or
// a double click on it is one `pressed` (a single click one double-click interval after
// its release).
class SliderLeadingTrailingBoxes : public BasicBox {
public:
  explicit SliderLeadingTrailingBoxes(NSRect frame = {});
  explicit SliderLeadingTrailingBoxes(const NSCoder& coder);

  // Which end the bar stands at; the box itself never reads it.
  bool leading() const { return leading_; }
  void setLeading(bool leading) { leading_ = leading; }
  const PassthroughSubject<void>& pressed() const { return pressed_; }
  // Sends `pressed`; also the handler of the selector "takeAction".
  virtual void takeAction();
  virtual bool containsWindowPoint(NSPoint point) const;

  void mouseDown(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void draw(NSRect dirtyRect) override;

private:
  void setDefaults();

  bool leading_ = true;
  PassthroughSubject<void> pressed_;
};
