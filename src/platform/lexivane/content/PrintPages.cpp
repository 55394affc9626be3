#include "platform/lexivane/content/PrintPages.h"

#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/content/detail/PagePng.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace {

// The page is letter size at 150 dpi; the viewer lays out in CSS pixels (96 dpi).
constexpr double cssToPage = 150.0 / 96.0;
constexpr double cssPageWidth = PrintPages::pageWidth / cssToPage;
constexpr double cssPageHeight = PrintPages::pageHeight / cssToPage;
// The viewer's default side margin: 2.5 em of its default 18-pixel font; as much above
// and below.
constexpr double cssMargin = 2.5 * 18;
constexpr double pieceSpacing = 18;
// A page whose next entry lies far on (a list with gaps) prints no more than this: the
// rest could not be read at the size it would have to be drawn at.
constexpr std::int64_t mostCharacters = 12'000;

// The chapter's text between two offsets, in the viewer's document.
std::unique_ptr<QTextDocument> piece(const ChapterText& chapter, std::int64_t from, std::int64_t to,
                                     const PrintPages::ImageLoader& images)
{
  ChapterDocument::Style style;
  style.maxImageWidth = cssPageWidth - 2 * cssMargin;
  auto document = ChapterDocument::makePart(chapter, style, images, from, to);
  document->setTextWidth(cssPageWidth - 2 * cssMargin);
  return document;
}

} // namespace

namespace PrintPages {

std::pair<std::size_t, std::size_t> range(const std::vector<Entry>& entries, const std::string& from,
                                          const std::string& to)
{
  if (entries.empty())
    throw LexivaneError::invalidArgument("The book has no page list to print from.");
  const auto first = std::ranges::find(entries, from, &Entry::label);
  if (first == entries.end())
    throw LexivaneError::invalidArgument("The book has no page \"" + from + "\".");
  const auto last = std::ranges::find(entries, to, &Entry::label);
  if (last == entries.end())
    throw LexivaneError::invalidArgument("The book has no page \"" + to + "\".");
  if (last < first)
    throw LexivaneError::invalidArgument("The page \"" + to + "\" comes before the page \"" + from + "\".");
  const auto count = static_cast<std::size_t>(last - first) + 1;
  if (count > maximumPages)
    throw LexivaneError::invalidArgument("At most " + std::to_string(maximumPages) + " pages can be printed at once; " +
                                         std::to_string(count) + " were asked for.");
  return {static_cast<std::size_t>(first - entries.begin()), static_cast<std::size_t>(last - entries.begin())};
}

std::optional<JQBookLocation> endOf(const std::vector<Entry>& entries, std::size_t position)
{
  const auto& start = entries.at(position).location;
  if (!start)
    return std::nullopt;
  for (auto next = position + 1; next < entries.size(); ++next)
    if (entries[next].location && entries[next].location->compare(start) == 2)
      return entries[next].location;
  return std::nullopt;
}

std::vector<std::uint8_t> render(const BookText& text, const std::optional<JQBookLocation>& start,
                                 const std::optional<JQBookLocation>& end, const ImageLoader& images)
{
  std::vector<std::unique_ptr<QTextDocument>> pieces;
  if (start && text.contains(*start)) {
    const bool ends = end && text.contains(*end) && end->compare(start) == 2;
    const auto lastSpine = ends ? end->spineIndex() : start->spineIndex();
    std::int64_t budget = mostCharacters;
    for (auto spine = start->spineIndex(); spine <= lastSpine && budget > 0; ++spine) {
      const auto* chapter = text.chapter(spine);
      const auto from = spine == start->spineIndex() ? start->offset() : 0;
      auto to = ends && spine == lastSpine ? end->offset() : chapter->length();
      to = std::min(to, from + budget);
      if (to <= from)
        continue;
      budget -= to - from;
      pieces.push_back(piece(*chapter, from, to, images));
    }
  }
  QImage page(pageWidth, pageHeight, QImage::Format_RGB32);
  page.fill(Qt::white);
  double height = 0;
  for (const auto& document : pieces)
    height += document->size().height();
  height += pieceSpacing * static_cast<double>(std::max<std::size_t>(pieces.size(), 1) - 1);
  const double room = cssPageHeight - 2 * cssMargin;
  const double fit = height > room ? room / height : 1.0;
  QPainter painter(&page);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  painter.scale(cssToPage, cssToPage);
  painter.translate(cssMargin, cssMargin);
  painter.scale(fit, fit);
  for (const auto& document : pieces) {
    document->drawContents(&painter);
    painter.translate(0, document->size().height() + pieceSpacing);
  }
  painter.end();
  return PagePng::encode(page);
}

} // namespace PrintPages
