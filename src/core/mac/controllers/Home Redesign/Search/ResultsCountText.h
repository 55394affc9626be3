#pragma once

#include <string>

// "1 Result", or the count with the locale's grouping inside "%@ results" (empty when
// the number cannot be formatted).
std::string resultsCountText(long count);
