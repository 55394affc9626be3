#pragma once

#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

#include <QImage>
#include <QPolygonF>
#include <QSize>
#include <QSizeF>

#include <memory>
#include <string>
#include <vector>

// How a fixed-layout book's pages are measured and drawn.
struct FixedLayoutBook::Pages {
  virtual ~Pages() = default;
  virtual std::int32_t pageCount() const = 0;
  // In points.
  virtual QSizeF pageSize(std::int32_t index) const = 0;
  // The spine item's id (a PDF page's "page<n>").
  virtual std::string idref(std::int32_t index) const = 0;
  // The page drawn to fill `pixels` on white; a null image when it cannot be drawn. Main
  // thread only.
  virtual QImage render(std::int32_t index, QSize pixels) = 0;
  // Where a folded search query (TextSearch::foldQuery) occurs on the page, in points;
  // none for pages without text. Main thread only.
  virtual std::vector<QPolygonF> find(std::int32_t /*index*/, const std::u16string& /*foldedQuery*/) { return {}; }
};

namespace FixedLayoutPages {

// Throw FixedLayoutBook::Unreadable.
std::unique_ptr<FixedLayoutBook::Pages> openPdf(const std::string& file);
std::unique_ptr<FixedLayoutBook::Pages> openPrePaginatedEpub(const std::string& file);

} // namespace FixedLayoutPages
