#pragma once

#include <optional>
#include <string>

// The reader's right-hand panel. The raw values are what a book's state stores.
enum class TrailingPanelType : int { search = 0, workbook = 1, none = 2, askwyn = 3 };

// The case of a stored raw value; none outside 0 to 3.
std::optional<TrailingPanelType> trailingPanelType(int rawValue);
std::string description(TrailingPanelType type);
