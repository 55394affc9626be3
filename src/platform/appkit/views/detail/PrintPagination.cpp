#include "platform/appkit/views/detail/PrintPagination.h"

#include "platform/appkit/views/NSPrintInfo.h"

#include <algorithm>
#include <cmath>

namespace detail::PrintPagination {

namespace {

// Pages needed to cover a length; a sliver left by rounding makes no page.
long pagesFor(CGFloat length, CGFloat page)
{
  if (length <= 0 || page <= 0)
    return 1;
  return std::max(1L, long(std::ceil(length / page - 1e-9)));
}

CGFloat fitScale(NSPrintingPaginationMode mode, CGFloat length, CGFloat room)
{
  return mode == NSPrintingPaginationMode::fit && length > room && length > 0 ? room / length : 1;
}

} // namespace

NSRect marginRect(const NSPrintInfo& info)
{
  const NSSize paper = info.paperSize();
  return {info.leftMargin(), info.bottomMargin(), paper.width - info.leftMargin() - info.rightMargin(),
          paper.height - info.topMargin() - info.bottomMargin()};
}

std::vector<Page> automaticPages(NSRect bounds, bool flipped, const NSPrintInfo& info)
{
  const NSRect area = marginRect(info);
  const CGFloat scale = std::min(fitScale(info.horizontalPagination(), bounds.width(), area.width()),
                                 fitScale(info.verticalPagination(), bounds.height(), area.height()));
  // The page in view units.
  const CGFloat pageWidth = area.width() / scale;
  const CGFloat pageHeight = area.height() / scale;
  const long columns = info.horizontalPagination() == NSPrintingPaginationMode::automatic
                           ? pagesFor(bounds.width(), pageWidth)
                           : 1;
  const long rows =
      info.verticalPagination() == NSPrintingPaginationMode::automatic ? pagesFor(bounds.height(), pageHeight) : 1;

  std::vector<Page> pages;
  for (long row = 0; row < rows; ++row) {
    for (long column = 0; column < columns; ++column) {
      const CGFloat x = bounds.minX() + CGFloat(column) * pageWidth;
      const CGFloat width = std::max<CGFloat>(0, std::min(pageWidth, bounds.maxX() - x));
      CGFloat y, height;
      if (flipped) {
        y = bounds.minY() + CGFloat(row) * pageHeight;
        height = std::max<CGFloat>(0, std::min(pageHeight, bounds.maxY() - y));
      } else {
        const CGFloat top = bounds.maxY() - CGFloat(row) * pageHeight;
        height = std::max<CGFloat>(0, std::min(pageHeight, top - bounds.minY()));
        y = top - height;
      }
      const NSSize size{width * scale, height * scale};
      const CGFloat paperX = columns == 1 ? area.midX() - size.width / 2 : area.minX();
      const CGFloat paperY = rows == 1 ? area.midY() - size.height / 2 : area.maxY() - size.height;
      pages.push_back({{x, y, width, height}, {paperX, paperY, size.width, size.height}, scale});
    }
  }
  return pages;
}

Page viewPage(NSRect rect, const NSPrintInfo& info)
{
  const NSRect area = marginRect(info);
  return {rect, {area.midX() - rect.width() / 2, area.midY() - rect.height() / 2, rect.width(), rect.height()}, 1};
}

} // namespace detail::PrintPagination
