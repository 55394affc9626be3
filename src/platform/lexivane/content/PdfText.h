#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct BookNavigation;
struct BookText;

// What a PDF gives besides its pages: its text and its navigation. Page i is spine item i
// (idref "page<i+1>") with the page's text as its chapter text, one character for each
// character of the page, so that an offset is the page's own character index (a line's
// end, "\r\n", reads as " \n"). Runs on any thread; throws FixedLayoutBook::Unreadable
// for a file that cannot be read.
namespace PdfText {

// The outline as the table of contents (titles, nesting, each entry's page) and one
// page-list entry per page: the file's own label, else the page's number.
BookNavigation navigation(const std::string& file, const std::string& bookId);

// Every page's text, and the navigation.
std::shared_ptr<const BookText> read(const std::string& file, const std::string& bookId);

// Page `index` (from 0) on a print page of PrintPages' size, as PNG bytes: as large as
// the paper allows, its proportions kept.
std::vector<std::uint8_t> printPage(const std::string& file, std::int32_t index);

} // namespace PdfText
