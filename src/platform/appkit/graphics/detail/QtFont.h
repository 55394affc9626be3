#pragma once

// Qt-based internals, shared by the platform's own sources and tests only: system code
// reaches the platform through headers without Qt.
#ifndef LEXISHELF_PLATFORM_INTERNALS
#error "a Qt-based platform internal header, not for system code"
#endif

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
