#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// The display settings of a reflowable book that its publisher's controls govern: font,
// page colours, paginated or continuous layout, line height, margins. Every change is
// laid out again keeping the reader's place, and the viewer then asks its delegate to
// customise its appearance.
class JQBookContentControls {
public:
  // Font faces by index: the publisher's, sans serif, old style, modern, humanist,
  // monospace, a dyslexia-friendly face.
  static constexpr std::int32_t fontCount = 7;
  // Page colours: 0 day, 1 night, 2 sepia, 3 cyan.
  static constexpr std::int32_t modeCount = 4;

  struct Values {
    std::int32_t font = 0;
    std::int32_t mode = 0;
    bool paginated = false;
    double lineHeight = 1.0;
    double pageMargin = 1.0;
    std::int32_t verticalMarginTop = -1; // -1: the viewer's own
    std::int32_t verticalMarginBottom = -1;
    bool disablePaginatedScroll = false;
    std::int32_t paginationColumnsMode = 0; // 0: the viewer's own
    friend bool operator==(const Values&, const Values&) = default;
  };

  // `enabled`: the book carries its publisher's display defaults, which `defaults`
  // holds. `apply` lays the viewer out with the new values.
  JQBookContentControls(bool enabled, Values defaults, Values current, std::function<void(const Values&)> apply);

  bool areContentControlsEnabled() const { return enabled_; }
  std::int32_t getFont() const { return values_.font; }
  std::int32_t getMode() const { return values_.mode; }
  bool isViewPaginated() const { return values_.paginated; }
  double getLineHeight() const { return values_.lineHeight; }
  double getPageMargin() const { return values_.pageMargin; }

  // An index outside 0-6 means sans serif.
  void setFont(std::int32_t font);
  // A mode outside 0-3 means day.
  void setMode(std::int32_t mode);
  void setPaginatedView(bool paginated);
  // 1.0, 1.5 or 2.0; other values take the nearest.
  void setLineHeight(double lineHeight);
  // 1.0, 2.5 or 5.0 em of side margin; other values take the nearest.
  void setPageMargin(double pageMargin);
  void setAll(std::int32_t font, double lineHeight, double pageMargin, std::int32_t mode, bool paginated);
  // In points; negative: the viewer's own.
  void setVerticalPageMargins(std::int32_t top, std::int32_t bottom);
  // Paginated pages are turned, never scrolled within.
  void setDisablePaginatedScroll(bool disable);
  // 1: one page always; 2: two pages side by side on a view wide enough.
  void setPaginationColumnsMode(std::int32_t mode);
  void resetAllToDefault();

  const Values& values() const { return values_; }
  // For the viewer, when the layout changed those values another way (a mode change
  // through continuousScroll).
  void setPaginatedQuietly(bool paginated) { values_.paginated = paginated; }

private:
  void change(Values values);

  bool enabled_;
  Values defaults_;
  Values values_;
  std::function<void(const Values&)> apply_;
};
