#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Colours of the viewer that the application may set, each a hex text under an integer
// key: 4 the gap between pages, 5 the area around the page, 8 the mark of search terms.
// Other keys are kept but not used. The viewer hands its own object to
// customizeAppearance and redraws with what was set.
class JQAppearance {
public:
  static constexpr std::int32_t pageGapColorKey = 4;
  static constexpr std::int32_t surroundColorKey = 5;
  static constexpr std::int32_t searchMarkColorKey = 8;

  void setColor(const std::string& hex, std::int32_t key) { colors_[key] = hex; }
  // The text set for a key; none when nothing was.
  std::optional<std::string> color(std::int32_t key) const
  {
    const auto found = colors_.find(key);
    return found == colors_.end() ? std::nullopt : std::optional<std::string>(found->second);
  }

private:
  std::map<std::int32_t, std::string> colors_;
};
