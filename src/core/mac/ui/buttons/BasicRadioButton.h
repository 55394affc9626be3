#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

// A radio button that draws its own 14-point circle and title, the circle at the
// trailing end in right-to-left layout. On: a brand-coloured disc with a white dot;
// off and mixed: a white disc with a faint outline.
class BasicRadioButton : public BasicButton {
public:
  using BasicButton::BasicButton;

  // Flipped, as the platform's buttons are: the circle keeps its place from the top
  // whatever the button's height.
  bool isFlipped() const override { return true; }
  void draw(NSRect dirtyRect) override;
};
