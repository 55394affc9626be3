#pragma once

#include "core/mac/ui/boxes/BasicBox.h"

// A tick mark of a slider: its whole bounds as a rounded bar in "PaletteUnselectedButton".
class TickMarkBox : public BasicBox {
public:
  using BasicBox::BasicBox;

  void draw(NSRect dirtyRect) override;
};
