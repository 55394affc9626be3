#pragma once

#include <array>
#include <cstdint>
#include <string>

// The display settings of the reflowing layout, as the viewer holds them.
struct ReaderSettings {
  static constexpr std::int32_t minTextSize = 1;
  static constexpr std::int32_t maxTextSize = 11;
  static constexpr std::int32_t defaultTextSize = 4;

  std::int32_t textSize = defaultTextSize;
  std::int32_t font = 0;   // JQBookContentControls' font index
  std::int32_t mode = 0;   // 0 day, 1 night, 2 sepia, 3 cyan
  double lineHeight = 1.0; // 1.0, 1.5, 2.0
  double pageMargin = 1.0; // em of side margin: 1.0, 2.5, 5.0
  std::int32_t verticalMarginTop = -1;
  std::int32_t verticalMarginBottom = -1;
  bool paginated = false;
  bool pageScrollDisabled = false; // paginated pages are turned, never scrolled into the room below
  // 0: facing pages when preferred and wide enough; 1: one page always; 2: two pages
  // side by side whenever the view is wide enough.
  std::int32_t columnsMode = 0;
  bool preferFacingPages = false;
  bool swipeVertical = false;
  std::string surroundColor;   // appearance key 5; "" the page's colour
  std::string pageGapColor;    // appearance key 4; "" a shade of the text colour
  std::string searchMarkColor; // appearance key 8

  // Font pixel size of a text-size step.
  double fontPixelSize() const;
  // The family to ask for, with the generic fallback behind it.
  std::string fontFamily() const;
  // Distance between baselines, in multiples of the font size.
  double lineSpacing() const;
  std::string pageColor() const;
  std::string textColor() const;
  std::string linkColor() const;
  // The delegate's colours for the area around the page and for the gaps are the day
  // page's: a night, sepia or cyan page reaches the view's edges in its own colour and
  // draws its gaps in a shade of its text (""), as a white band beside it would glare.
  std::string aroundPageColor() const { return mode == 0 ? surroundColor : std::string(); }
  std::string gapColor() const { return mode == 0 ? pageGapColor : std::string(); }
  bool operator==(const ReaderSettings&) const = default;
};
