// One chapter's XHTML grown into a chapter too long to lay out at once, as the viewer lays
// a huge one out: its body, or (one input in two that holds a table row) that row, written
// over and over until the chapter holds a few stretches of text or a table long enough to
// be cut between its rows. Laid out growing, a place a little way ahead and one far ahead
// are jumped to and shown, the pages before the far one reached back for, and the rest
// laid out a slice at a time, the stretch ahead let go once; then its pages, or its
// height and the places' lines, are those of the chapter laid out whole.
#include "support/FuzzInput.h"

#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/viewer/detail/ChapterLayout.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double columnWidth = 480;
constexpr double pageHeight = 640;
constexpr std::int32_t spineIndex = 2;
// Two stretches and a half of text (a place past the far one's reach and one far past
// that), and no more markup than this.
constexpr std::int64_t targetCharacters = 5 * ChapterLayout::sectionCharacters / 2;
constexpr std::size_t mostMarkup = 2 * 1024 * 1024;

ChapterText build(const std::string& xhtml)
{
  return ChapterBuilder::build(xhtml, spineIndex, "chapter", "OEBPS/chapter.xhtml");
}

// The input with [from, to) written `times` over in its place.
std::string repeated(const std::string& input, std::size_t from, std::size_t to, std::int64_t times)
{
  const auto part = input.substr(from, to - from);
  std::string out = input.substr(0, from);
  out.reserve(input.size() + part.size() * static_cast<std::size_t>(times));
  for (std::int64_t i = 0; i < times; ++i)
    out += part;
  return out + input.substr(to);
}

// How often the part is written: enough times for the text, within the markup's limit.
std::int64_t timesFor(std::int64_t characters, std::size_t markup)
{
  const auto wanted = (targetCharacters + std::max<std::int64_t>(1, characters) - 1) / std::max<std::int64_t>(1, characters);
  const auto most = static_cast<std::int64_t>(mostMarkup / std::max<std::size_t>(1, markup));
  return std::clamp<std::int64_t>(wanted, 1, std::max<std::int64_t>(1, most));
}

std::string expanded(const std::string& input, bool rows)
{
  if (rows) {
    const auto row = input.find("<tr");
    if (row != std::string::npos) {
      const auto close = input.find("</tr>", row);
      const auto end = close == std::string::npos ? input.size() : close + 5;
      const auto once = build("<html><body><table>" + input.substr(row, end - row) + "</table></body></html>").length();
      if (once > 0)
        return repeated(input, row, end, timesFor(once, end - row));
    }
  }
  std::size_t from = 0;
  if (const auto body = input.find("<body"); body != std::string::npos)
    if (const auto open = input.find('>', body); open != std::string::npos)
      from = open + 1;
  auto to = input.rfind("</body>");
  if (to == std::string::npos || to < from)
    to = input.size();
  const auto once = build(input).length();
  return repeated(input, from, to, timesFor(once, to - from));
}

void abortUnless(bool held)
{
  if (!held)
    std::abort();
}

// What the viewer asks of a page or a view shown, within the chapter's bounds.
void show(const ChapterLayout& layout, std::int64_t place, double height)
{
  const auto length = layout.length();
  if (height > 0) {
    const int page = layout.pageOf(place);
    abortUnless(page >= 0 && page < layout.pageCount());
    const auto first = layout.firstOffsetOfPage(page);
    abortUnless(first >= 0 && first <= length);
    static QImage picture(static_cast<int>(columnWidth) / 4, static_cast<int>(pageHeight) / 4,
                          QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(0.25, 0.25);
    painter.translate(0, -page * pageHeight);
    layout.draw(painter, QRectF(0, page * pageHeight, columnWidth, pageHeight),
                {{place, std::min(length, place + 200), QColor(255, 255, 0), QColor()}}, Qt::black);
    const QPointF point(columnWidth / 2, page * pageHeight + pageHeight / 2);
    abortUnless(layout.offsetAt(point) >= 0 && layout.offsetAt(point) <= length);
  } else {
    const double top = layout.lineTop(place);
    abortUnless(std::isfinite(top));
    (void)layout.linesBetween(top - 300, top + 300);
    const auto at = layout.firstOffsetAtOrBelow(std::max(0.0, layout.reachableTop(top, 600)));
    abortUnless(at >= 0 && at <= length);
    (void)layout.lineAcross(top + 1);
  }
  (void)layout.rectsFor(place, std::min(length, place + 40));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  // As the fuzzer cuts its seeds, so that a seed replays as it was fuzzed.
  size = std::min<std::size_t>(size, 768);
  if (size == 0)
    return 0;
  const auto chapter = std::make_shared<const ChapterText>(build(expanded(FuzzInput::text(data, size), size % 2 == 1)));
  const auto length = chapter->length();
  if (length == 0)
    return 0;
  const double height = (size / 2) % 2 == 0 ? pageHeight : 0;

  ChapterDocument::Style style;
  style.maxImageWidth = columnWidth;
  style.maxImageHeight = pageHeight - 72;
  // A picture written over and over is decoded once.
  std::map<std::string, std::shared_ptr<JQImage>> decoded;
  const auto pictures = [&](const std::string& path) -> std::shared_ptr<JQImage> {
    if (const auto found = decoded.find(path); found != decoded.end())
      return found->second;
    std::shared_ptr<JQImage> image;
    for (std::size_t n = 1; n <= chapter->inlineSvgs.size() && !image; ++n)
      if (path == ChapterBuilder::inlineSvgPath(spineIndex, n)) {
        const auto& svg = chapter->inlineSvgs[n - 1];
        image = JQImage::decode(JQImage::Bytes(svg.begin(), svg.end()), 0);
      }
    return decoded[path] = image;
  };

  ChapterLayout grown(chapter, style, pictures);
  grown.layout(columnWidth, height);
  // A place a little way past what is laid out, then one far ahead, as contents entries
  // or search hits are; the input's middle byte says how far.
  const auto near = std::min(length, grown.laidOutTo() + ChapterLayout::farCharacters + 1 + data[size / 2] * 64);
  grown.jumpTo(near);
  show(grown, near, height);
  const auto far = std::min(length, length / 2 + static_cast<std::int64_t>(data[size / 2]) * length / 600);
  grown.jumpTo(far);
  show(grown, far, height);
  if (height > 0)
    for (int reach = 0; reach < 2 && grown.aheadFirstPage() && grown.reachBack(); ++reach)
      show(grown, grown.firstOffsetOfPage(*grown.aheadFirstPage()), height);
  // The rest a slice at a time; the stretch ahead is let go once, when grown past.
  std::optional<double> moved;
  for (int slices = 0; !grown.complete(); ++slices) {
    abortUnless(slices < 100000);
    grown.growBySlice();
    if (const auto settled = grown.settle()) {
      abortUnless(!moved);
      moved = settled;
    }
  }

  ChapterLayout whole(chapter, ChapterDocument::make(*chapter, style, pictures));
  whole.layout(columnWidth, height);
  if (height > 0) {
    abortUnless(grown.pageCount() == whole.pageCount());
    for (int page = 0; page < whole.pageCount(); ++page)
      abortUnless(grown.firstOffsetOfPage(page) == whole.firstOffsetOfPage(page));
    abortUnless(grown.pageOf(far) == whole.pageOf(far) && grown.pageOf(near) == whole.pageOf(near));
  } else {
    abortUnless(std::abs(grown.height() - whole.height()) < 0.5);
    abortUnless(std::abs(grown.lineTop(far) - whole.lineTop(far)) < 0.5);
    abortUnless(std::abs(grown.lineTop(near) - whole.lineTop(near)) < 0.5);
  }
  show(grown, far, height);
  return 0;
}
