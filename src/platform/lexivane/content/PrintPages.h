#pragma once

#include "platform/lexivane/base/JQBookLocation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JQImage;
struct BookText;

// Printed pages of a book: the text of one page-list entry up to the next, laid out as
// the viewer lays it out at its default settings in day mode, on a page of 1275 x 1650
// pixels (letter at 150 dpi), drawn smaller when it does not fit.
namespace PrintPages {

inline constexpr int pageWidth = 1275;
inline constexpr int pageHeight = 1650;
// Longest range one request may print.
inline constexpr std::size_t maximumPages = 100;

// One entry of the page list; none for a target the book does not have.
struct Entry {
  std::string label;
  std::optional<JQBookLocation> location;
};

// The positions (from 0) of the first entry labelled `from` and the first labelled `to`.
// Throws LexivaneError invalidArgument for an empty list, an unknown label, a reversed
// range or one longer than maximumPages.
std::pair<std::size_t, std::size_t> range(const std::vector<Entry>& entries, const std::string& from,
                                          const std::string& to);

// Where the entry at `position` ends: the next entry's location that lies after its own;
// none (the end of its chapter) when there is none.
std::optional<JQBookLocation> endOf(const std::vector<Entry>& entries, std::size_t position);

using ImageLoader = std::function<std::shared_ptr<JQImage>(const std::string& path)>;

// The page from `start` to `end` (the end of start's chapter when none) as PNG bytes; a
// blank page without a start. Runs on any thread.
std::vector<std::uint8_t> render(const BookText& text, const std::optional<JQBookLocation>& start,
                                 const std::optional<JQBookLocation>& end, const ImageLoader& images);

} // namespace PrintPages
