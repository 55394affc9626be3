#pragma once

#include <string_view>

enum class ComparisonResult { orderedAscending = -1, orderedSame = 0, orderedDescending = 1 };

// The ordering of file names in a file manager, in the current locale: letter case
// does not decide ("apple" == "Apple"), runs of digits compare by value ("Item 9" <
// "Item 10").
ComparisonResult localizedStandardCompare(std::string_view lhs, std::string_view rhs);
