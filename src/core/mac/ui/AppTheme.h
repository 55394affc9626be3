#pragma once

#include "core/mac/ui/Palette.h"

// The three ramps of a brand: colour sets A, B and C. Read on the main thread.
class AppTheme {
public:
  AppTheme(Palette paletteA, Palette paletteB, Palette paletteC)
      : paletteA_(paletteA), paletteB_(paletteB), paletteC_(paletteC)
  {
  }

  const Palette& paletteA() const { return paletteA_; }
  const Palette& paletteB() const { return paletteB_; }
  const Palette& paletteC() const { return paletteC_; }

private:
  Palette paletteA_;
  Palette paletteB_;
  Palette paletteC_;
};
