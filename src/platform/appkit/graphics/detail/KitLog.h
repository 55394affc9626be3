#pragma once

#include <string>

namespace detail {

// The kit's reports of bad input and broken layouts, as error lines of the system log
// under the category given ("layout", "images").
void kitLog(const char* category, const std::string& message);

} // namespace detail
