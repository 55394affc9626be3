#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <vector>

class NSPrintInfo;

namespace detail {

// Where the pages of a printed view come from and where each lands on the paper.
// Pure arithmetic on the print info, so that it is checked without printing.
namespace PrintPagination {

// One page: the rectangle of the view it shows (view coordinates) and where that
// rectangle lands on the paper (points, origin at the paper's bottom left), drawn at
// `scale` points per view unit.
struct Page {
  NSRect rect;
  NSRect onPaper;
  CGFloat scale = 1;
  friend bool operator==(const Page&, const Page&) = default;
};

// The pages of a view that leaves pagination to the printing: its bounds cut into
// pieces of the paper inside the margins, in reading order (rows from the top, each
// from the left). Automatic pagination cuts along that direction; fit shrinks the
// view (never enlarges it) until it spans one page that way; clip keeps the first
// page that way. A direction that needs one page is centred, otherwise pages start
// at the top or left margin.
std::vector<Page> automaticPages(NSRect bounds, bool flipped, const NSPrintInfo& info);

// A page the view chose itself (rectForPage:), centred inside the margins at full size.
Page viewPage(NSRect rect, const NSPrintInfo& info);

// The part of the paper inside the margins.
NSRect marginRect(const NSPrintInfo& info);

} // namespace PrintPagination

} // namespace detail
