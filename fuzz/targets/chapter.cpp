// One chapter's XHTML as the viewer shows it: read into its text (markup, the CSS it
// understands, inline SVG), made into the rich-text document with its pictures, laid out
// in pages and drawn.
#include "support/FuzzInput.h"

#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/viewer/detail/ChapterLayout.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr double columnWidth = 480;
constexpr double pageHeight = 640;

} // namespace

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  constexpr std::int32_t spineIndex = 2;
  const auto chapter = std::make_shared<const ChapterText>(
      ChapterBuilder::build(FuzzInput::text(data, size), spineIndex, "chapter", "OEBPS/chapter.xhtml"));
  for (const auto& [id, offset] : chapter->anchors)
    if (offset < 0 || offset > chapter->length())
      std::abort();
  for (const auto& image : chapter->images)
    if (image.offset < 0 || image.offset >= chapter->length() || chapter->text[image.offset] != ChapterText::objectReplacement)
      std::abort();

  ChapterDocument::Style style;
  style.maxImageWidth = columnWidth;
  style.maxImageHeight = pageHeight - 72;
  const auto pictures = [&chapter](const std::string& path) -> std::shared_ptr<JQImage> {
    for (std::size_t n = 1; n <= chapter->inlineSvgs.size(); ++n)
      if (path == ChapterBuilder::inlineSvgPath(spineIndex, n)) {
        const auto& svg = chapter->inlineSvgs[n - 1];
        return JQImage::decode(JQImage::Bytes(svg.begin(), svg.end()), 0);
      }
    return nullptr;
  };
  ChapterLayout layout(chapter, ChapterDocument::make(*chapter, style, pictures));
  // The document holds the chapter's text offset for offset.
  if (layout.length() != chapter->length())
    std::abort();
  layout.layout(columnWidth, pageHeight);
  const auto pages = layout.pageCount();
  if (pages < 1 || layout.pageOf(chapter->length()) >= pages)
    std::abort();
  // One input in four (by its length) is also laid out as a long chapter is, growing
  // over its builder, which pages it alike.
  if (size % 4 == 1) {
    ChapterLayout grown(chapter, style, pictures);
    grown.layout(columnWidth, pageHeight);
    for (int slices = 0; !grown.growBySlice(); ++slices)
      if (slices > 1000)
        std::abort();
    if (grown.pageCount() != pages || grown.estimatedHeight() != grown.height())
      std::abort();
    for (int page = 0; page < pages; ++page)
      if (grown.firstOffsetOfPage(page) != layout.firstOffsetOfPage(page))
        std::abort();
    (void)grown.rectsFor(0, std::min<std::int64_t>(chapter->length(), 32));
  }
  // The rectangles and the marks of a whole chapter cost most of a run: one input in
  // eight (by its length, so that a finding replays alike) asks for them, the others for
  // a short span and a plain page.
  const bool whole = size % 8 == 0;
  (void)layout.rectsFor(0, whole ? chapter->length() : std::min<std::int64_t>(chapter->length(), 32));
  (void)layout.offsetAt(QPointF(columnWidth / 2, pageHeight / 2));

  // One page for every run: a picture made for each input cost more than its drawing.
  static QImage page(static_cast<int>(columnWidth) / 4, static_cast<int>(pageHeight) / 4,
                     QImage::Format_ARGB32_Premultiplied);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.scale(0.25, 0.25);
  std::vector<ChapterLayout::Mark> marks;
  if (whole)
    marks.push_back({0, chapter->length(), QColor(255, 255, 0), QColor()});
  layout.draw(painter, QRectF(0, 0, columnWidth, pageHeight), marks, Qt::black);
  return 0;
}
