#include "platform/lexivane/viewer/detail/ReaderSettings.h"

#include <algorithm>

namespace {

// Steps of roughly an eighth each, from small print to large print; step 4 is the size a
// page of a printed book reads at on a desktop screen.
constexpr std::array<double, 11> pixelSizes = {12, 14, 16, 18, 20, 22, 25, 28, 32, 36, 42};

struct Palette {
  const char* page;
  const char* text;
  const char* link;
};
constexpr std::array<Palette, 4> palettes = {{
    {"#FFFFFF", "#1B1B1B", "#1A56A8"}, // day
    {"#2F2F38", "#E2E2E6", "#8AB4F8"}, // night
    {"#E7DCD1", "#3A2C20", "#7B4514"}, // sepia
    {"#D8E8F0", "#12293A", "#0B4C87"}, // cyan
}};

const Palette& palette(std::int32_t mode)
{
  return palettes[static_cast<std::size_t>(mode >= 0 && mode < 4 ? mode : 0)];
}

} // namespace

double ReaderSettings::fontPixelSize() const
{
  return pixelSizes[static_cast<std::size_t>(std::clamp(textSize, minTextSize, maxTextSize) - 1)];
}

std::string ReaderSettings::fontFamily() const
{
  switch (font) {
  case 1: return "sans-serif";
  case 2: return "Old Standard TT,Linux Libertine O,DejaVu Serif,serif";
  case 3: return "Latin Modern Roman,Nimbus Roman,DejaVu Serif,serif";
  case 4: return "Open Sans,Noto Sans,DejaVu Sans,sans-serif";
  case 5: return "monospace";
  case 6: return "OpenDyslexic,Lexend,Atkinson Hyperlegible,DejaVu Sans,sans-serif";
  default: return "serif";
  }
}

double ReaderSettings::lineSpacing() const
{
  if (lineHeight >= 2.0)
    return 2.1;
  if (lineHeight >= 1.5)
    return 1.8;
  return 1.5;
}

std::string ReaderSettings::pageColor() const
{
  return palette(mode).page;
}

std::string ReaderSettings::textColor() const
{
  return palette(mode).text;
}

std::string ReaderSettings::linkColor() const
{
  return palette(mode).link;
}
