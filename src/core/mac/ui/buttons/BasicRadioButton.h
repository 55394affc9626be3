#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

// A radio button that draws its own 14-point circle and title, the circle at the
// trailing end in right-to-left layout. On: a brand-coloured disc with a white dot;
// off and mixed: a white disc with a faint outline.
class BasicRadioButton : public BasicButton {
public:
  using BasicButton::BasicButton;

  void draw(NSRect dirtyRect) override;
};
