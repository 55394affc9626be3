#pragma once

#include <QFont>

#include <optional>
#include <string>

class NSFont;

namespace detail {

QFont qtFont(const NSFont& font);
// The installed family for a family name, through the alias table of common
// platform families; none when nothing fits.
std::optional<std::string> installedFamily(const std::string& family);

} // namespace detail
