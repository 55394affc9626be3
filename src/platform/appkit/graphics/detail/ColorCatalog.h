#pragma once

#include "platform/appkit/graphics/CGColor.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace detail {

// A colour set file: resources/colors/<Name>.json holding
//   {"any": "#RRGGBB", "dark": "#RRGGBB"}
// where "dark" is optional and either value may carry an alpha byte ("#RRGGBBAA").
struct ColorSet {
  CGColor any;
  std::optional<CGColor> dark;
};

struct ColorSetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ColorCatalog {
public:
  explicit ColorCatalog(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // The application's colour sets (resources/colors); tests may point it elsewhere.
  static const ColorCatalog& shared();
  static void setSharedDirectory(std::filesystem::path directory);

  // None when there is no such set (or the name is not a plain file name); a file that
  // exists but cannot be read as a colour set throws ColorSetError naming the file.
  std::optional<ColorSet> load(const std::string& name) const;

private:
  std::filesystem::path directory_;
};

// "#RRGGBB" or "#RRGGBBAA"; none for anything else.
std::optional<CGColor> parseHexColor(std::string_view text);

} // namespace detail
