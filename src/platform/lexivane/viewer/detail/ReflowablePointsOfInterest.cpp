#include "platform/lexivane/viewer/detail/ReflowablePointsOfInterest.h"

#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/viewer/detail/ReflowablePresentation.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

class ReflowableSource final : public ContentPointOfInterestSet::Source {
public:
  ReflowableSource(ReflowablePresentation& presentation, std::shared_ptr<const BookText> text,
                   std::function<std::optional<JQBookLocation>(const std::string&)> resolve)
      : presentation_(presentation), text_(std::move(text)), resolve_(std::move(resolve))
  {
  }

  std::optional<Content> content() const override
  {
    if (!presentation_.currentLocation())
      return std::nullopt;
    const auto geometry = presentation_.geometry();
    const auto viewHeight = geometry.view.height();
    Content content;
    if (presentation_.settings().paginated) {
      const int count = presentation_.chapterPageCount();
      const int first = presentation_.pageIndex();
      for (int page = first; page < first + static_cast<int>(geometry.columns.size()) && page < count; ++page)
        content.pages.push_back({page, 0, viewHeight, true});
      content.height = viewHeight;
      content.scroll = presentation_.pageScroll();
      content.key = {0, presentation_.spineIndex(), first, static_cast<std::int64_t>(geometry.columns.size()),
                     std::llround(geometry.view.width()), std::llround(viewHeight)};
      return content;
    }
    const auto [first, last] = window();
    double height = origin(first);
    for (auto spine = first; spine <= last; ++spine)
      height += presentation_.chapterLayout(spine).height() + (spine < last ? geometry.chapterGap : 0);
    const bool bookEnds = last + 1 == text_->spineCount();
    height += bookEnds ? geometry.topPadding : geometry.chapterGap;
    content.height = std::round(height);
    content.scroll = origin(first) + presentation_.scrollOffset();
    // A page on at the book's end starts the view at a whole line, which can take it a
    // little past the scroll's end: the content then reaches the view's foot, or a
    // margin scrolling with it would stop short and its notes stand below their lines.
    const double shown = content.scroll + viewHeight - presentation_.bottomPadding();
    if (bookEnds && shown > content.height + 0.01)
      content.height = std::ceil(shown - 0.01);
    content.key = {1, first, last, std::llround(geometry.view.width()), std::llround(viewHeight)};
    return content;
  }

  std::optional<Line> line(const JQBookLocation& location) const override
  {
    if (!presentation_.currentLocation() || !presentation_.canShow(location))
      return std::nullopt;
    const auto geometry = presentation_.geometry();
    const auto spine = location.spineIndex();
    if (presentation_.settings().paginated) {
      if (spine != presentation_.spineIndex())
        return std::nullopt;
      const auto& layout = presentation_.chapterLayout(spine);
      const int page = layout.pageOf(location.offset());
      const int column = page - presentation_.pageIndex();
      if (column < 0 || column >= static_cast<int>(geometry.columns.size()))
        return std::nullopt;
      const auto [top, bottom] = lineOf(layout, location.offset());
      const auto& place = geometry.columns[static_cast<std::size_t>(column)];
      const double shift = place.y() - page * geometry.sliceHeight;
      return Line{std::round(top + shift), std::round(bottom + shift), page, iconX(place)};
    }
    const auto [first, last] = window();
    if (spine < first || spine > last)
      return std::nullopt;
    double y = origin(first);
    for (auto each = first; each < spine; ++each)
      y += presentation_.chapterLayout(each).height() + geometry.chapterGap;
    const auto [top, bottom] = lineOf(presentation_.chapterLayout(spine), location.offset());
    return Line{std::round(y + top), std::round(y + bottom), 0, iconX(geometry.columns.front())};
  }

  std::optional<JQBookLocation> resolve(const std::string& text) const override
  {
    return resolve_ ? resolve_(text) : std::nullopt;
  }

  void setBottomPadding(double padding) override { presentation_.setBottomPadding(padding); }

  void scrollTo(double y) override
  {
    if (presentation_.settings().paginated) {
      presentation_.setPageScroll(y);
      return;
    }
    const auto here = content();
    if (here)
      presentation_.scrollBy(y - here->scroll);
  }

private:
  // The first and last chapter the view shows.
  std::pair<std::int32_t, std::int32_t> window() const
  {
    const auto geometry = presentation_.geometry();
    const auto first = presentation_.spineIndex();
    auto last = first;
    double top = -presentation_.scrollOffset();
    while (last + 1 < text_->spineCount() &&
           top + presentation_.chapterLayout(last).height() + geometry.chapterGap < geometry.view.height()) {
      top += presentation_.chapterLayout(last).height() + geometry.chapterGap;
      ++last;
    }
    return {first, last};
  }

  // The space above the first chapter shown: the page's top margin, or the gap after
  // the chapter before.
  double origin(std::int32_t first) const
  {
    const auto geometry = presentation_.geometry();
    return first == 0 ? geometry.topPadding : geometry.chapterGap;
  }

  // Just right of the text column, in the page's side margin.
  static double iconX(const QRectF& column) { return std::round(column.right() + 6); }

  std::pair<double, double> lineOf(const ChapterLayout& layout, std::int64_t offset) const
  {
    const auto rects = layout.rectsFor(offset, offset + 1);
    if (!rects.empty())
      return {rects.front().top(), rects.front().bottom()};
    const double top = layout.lineTop(offset);
    return {top, top + presentation_.settings().fontPixelSize() * presentation_.settings().lineSpacing()};
  }

  ReflowablePresentation& presentation_;
  std::shared_ptr<const BookText> text_;
  std::function<std::optional<JQBookLocation>(const std::string&)> resolve_;
};

} // namespace

std::unique_ptr<ContentPointOfInterestSet::Source>
makeReflowablePointsOfInterest(ReflowablePresentation& presentation, std::shared_ptr<const BookText> text,
                               std::function<std::optional<JQBookLocation>(const std::string&)> resolve)
{
  return std::make_unique<ReflowableSource>(presentation, std::move(text), std::move(resolve));
}

void paintPointOfInterestIcons(QPainter& painter, const std::vector<ContentPointOfInterestSet::Icon>& icons, bool night)
{
  if (icons.empty())
    return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const auto& icon : icons) {
    const QRectF rect(icon.rect.origin.x, icon.rect.origin.y, icon.rect.size.width, icon.rect.size.height);
    if (icon.kind == ContentPointOfInterestSet::Icon::Kind::note) {
      // A note card in the highlighter's colour, with lines of writing.
      QColor fill(QString::fromStdString(night ? icon.darkColor : icon.lightColor));
      if (!fill.isValid())
        fill = QColor(0xF4, 0xD0, 0x3F);
      painter.setPen(QPen(fill.darker(160), 1));
      painter.setBrush(fill);
      painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
      painter.setPen(QPen(fill.darker(220), 1.5));
      for (int line = 0; line < 3; ++line) {
        const double y = rect.top() + 5 + line * 4;
        painter.drawLine(QPointF(rect.left() + 4, y), QPointF(rect.right() - (line == 2 ? 8 : 4), y));
      }
    } else {
      // A question set: a disc with a question mark.
      const QColor fill = night ? QColor(0x5A, 0x8D, 0xD8) : QColor(0x2F, 0x6C, 0xC8);
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      painter.drawEllipse(rect);
      QFont font = painter.font();
      font.setBold(true);
      font.setPixelSize(static_cast<int>(rect.height() * 0.7));
      painter.setFont(font);
      painter.setPen(Qt::white);
      painter.drawText(rect, Qt::AlignCenter, QStringLiteral("?"));
    }
  }
  painter.restore();
}
