#include "platform/lexivane/viewer/detail/ChapterLayout.h"

#include "platform/lexivane/content/ChapterText.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QObject>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace {

// Qt's document layout finishes a document on timers of its own; a layout that grows
// lays out in the viewer's slices instead, on the viewer's clock.
class TimerGuard : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

} // namespace

ChapterLayout::ChapterLayout(std::shared_ptr<const ChapterText> chapter, std::unique_ptr<QTextDocument> document)
    : chapter_(std::move(chapter))
{
  auto& whole = sections_.emplace_back();
  whole.to = chapter_->length();
  whole.whole = std::move(document);
  whole.laid = std::make_unique<ChapterSection>(*chapter_, *whole.whole, 0, 0, whole.to);
}

ChapterLayout::ChapterLayout(std::shared_ptr<const ChapterText> chapter, ChapterDocument::Style style,
                             ChapterDocument::ImageLoader images)
    : chapter_(std::move(chapter)), style_(std::move(style)), images_(std::move(images)), grows_(true),
      timerGuard_(std::make_unique<TimerGuard>())
{
  startGrowing();
}

ChapterLayout::~ChapterLayout() = default;

std::unique_ptr<ChapterDocument::Builder> ChapterLayout::builderFrom(std::int64_t from, double lead) const
{
  auto builder = std::make_unique<ChapterDocument::Builder>(chapter_, style_, images_, from, lead, grids_);
  builder->document().documentLayout()->installEventFilter(timerGuard_.get());
  builder->document().setPageSize(QSizeF(width_, pageHeight_ > 0 ? pageHeight_ : -1));
  return builder;
}

void ChapterLayout::add(ChapterDocument::Builder& builder, std::int64_t through) const
{
  const auto before = builder.addedTo();
  builder.addThrough(through);
  taken_ += builder.addedTo() - before;
}

void ChapterLayout::startGrowing() const
{
  sections_.clear();
  kept_.clear();
  ahead_.reset();
  grids_ = std::make_shared<ChapterDocument::TableGrids>();
  auto& first = sections_.emplace_back();
  first.builder = builderFrom(0, 0);
  first.laid = std::make_unique<ChapterSection>(*chapter_, first.builder->document(), 0, 0, 0);
}

void ChapterLayout::layout(double width, double pageHeight)
{
  width_ = std::max(1.0, width);
  pageHeight_ = std::max(0.0, pageHeight);
  if (grows_ && (sections_.size() > 1 || sections_.back().to > 0))
    startGrowing();
  auto& last = sections_.back();
  last.laid->layout(width_, pageHeight_);
  if (grows_ && laidOutTo() == 0)
    growBySlice();
}

bool ChapterLayout::grownWhole() const
{
  const auto& last = sections_.back();
  return !last.builder || last.builder->complete();
}

bool ChapterLayout::complete() const
{
  return !ahead_ && grownWhole();
}

std::int64_t ChapterLayout::laidOutTo() const
{
  return grows_ ? sections_.back().builder->addedTo() : length();
}

std::size_t ChapterLayout::documentsKept() const
{
  return static_cast<std::size_t>(std::ranges::count_if(sections_, [](const Section& s) { return s.laid != nullptr; })) +
         (ahead_ ? 1 : 0);
}

void ChapterLayout::jumpTo(std::int64_t offset)
{
  if (!grows_ || grownWhole())
    return;
  // Near enough, it is laid out up to the place in no more than its own stretch would
  // take: from the chapter's start, or on from the stretch ahead that it follows.
  const auto laid = ahead(offset) ? ahead_->to : laidOutTo();
  if (offset <= laid + farCharacters)
    return;
  // Some pages before the place, so that paging back from it shows them at once; more
  // than a slice past what is laid out, or the way there would be as quick.
  const auto from = ChapterDocument::startBefore(*chapter_, offset - sectionCharacters);
  if (from <= laid + sliceCharacters || offset - from > longestLead)
    return;
  layOutAhead(from, offset + sliceCharacters);
}

bool ChapterLayout::reachBack()
{
  if (!ahead_)
    return true;
  const auto from = ChapterDocument::startBefore(*chapter_, ahead_->from - sectionCharacters);
  if (from > laidOutTo() + sectionCharacters) {
    // Up to the pages about to show: what it held past them is laid out again as it is
    // asked about, so that each reach back costs about one stretch.
    layOutAhead(from, std::min(ahead_->to, ahead_->from + sliceCharacters));
    return true;
  }
  // The chapter's start has nearly grown up to it: the rest of the way, and the stretch
  // itself, are laid out in slices (growBySlice) until settle() lets it go.
  return false;
}

double ChapterLayout::estimatedHeight() const
{
  if (complete())
    return height();
  // The part laid out from the start, its height per character carried on to the end.
  const auto grown = std::max<std::int64_t>(1, laidOutTo());
  return std::max(height(), grownHeight() * static_cast<double>(length()) / static_cast<double>(grown));
}

bool ChapterLayout::laidOutAt(double y) const
{
  return complete() || y <= grownHeight() || (aheadAt(y) && y <= height());
}

void ChapterLayout::layOutAhead(std::int64_t from, std::int64_t through) const
{
  // Its first page numbered as the pages laid out so far run, on an even page so that a
  // spread of two starts with it; in one run, as far down as the height so far suggests.
  const auto grown = laidOutTo();
  const auto further = static_cast<double>(from - grown) / static_cast<double>(std::max<std::int64_t>(1, grown));
  auto made = std::make_unique<Section>();
  made->from = from;
  if (pageHeight_ > 0) {
    const int pages = grownPages();
    int first = pages + 1 + static_cast<int>(further * pages);
    first += first % 2;
    made->firstPage = first;
    made->origin = first * pageHeight_;
  } else {
    made->origin = std::ceil(grownHeight() * (1 + further));
  }
  made->top = made->origin;
  made->builder = builderFrom(from, 0);
  add(*made->builder, through);
  made->to = made->builder->addedTo();
  layOut(*made);
  ahead_ = std::move(made);
}

void ChapterLayout::reachUp(double y) const
{
  // In one run the lines laid out again from further back follow one another as before:
  // those shown stay where they are.
  while (ahead_ && pageHeight_ <= 0 && y < ahead_->origin) {
    const auto from = ChapterDocument::startBefore(*chapter_, ahead_->from - sectionCharacters);
    if (from <= laidOutTo() + sectionCharacters)
      return;
    const auto kept = ahead_->from;
    const double at = ahead_->origin + ahead_->laid->lineTop(kept);
    layOutAhead(from, std::min(ahead_->to, kept + sliceCharacters));
    ahead_->origin += at - (ahead_->origin + ahead_->laid->lineTop(kept));
    ahead_->top = ahead_->origin;
  }
}

double ChapterLayout::reachableTop(double y, double view) const
{
  reachUp(y);
  // Above it lies text not yet laid out from the chapter's start, which has nearly reached
  // it: the slices lay that out, and until then the view stops at the stretch's top.
  if (!ahead_ || pageHeight_ > 0 || y >= ahead_->origin || y + view <= grownHeight())
    return y;
  return ahead_->origin;
}

void ChapterLayout::growAhead() const
{
  auto& ahead = *ahead_;
  if (ahead.builder->complete())
    return;
  // As the growing stretch grows (see growBySlice).
  const auto end = ahead.builder->document().lastBlock();
  const int from = end.previous().isValid() ? end.previous().position() : 0;
  add(*ahead.builder, ahead.builder->addedTo() + sliceCharacters);
  ahead.laid->added(from, ahead.builder->addedTo());
  ahead.to = ahead.builder->addedTo();
}

void ChapterLayout::growAheadThrough(std::int64_t offset) const
{
  while (!ahead_->builder->complete() && ahead_->to <= offset)
    growAhead();
}

void ChapterLayout::growAheadToHeight(double y) const
{
  while (!ahead_->builder->complete() && ahead_->origin + ahead_->laid->height() < y)
    growAhead();
}

std::optional<int> ChapterLayout::aheadFirstPage() const
{
  return ahead_ ? std::optional(ahead_->firstPage) : std::nullopt;
}

std::optional<double> ChapterLayout::settle() const
{
  if (!ahead_ || (!grownWhole() && laidOutTo() <= ahead_->to))
    return std::nullopt;
  // Where the stretch's first line stands in the chapter, against where it was put.
  const auto from = ahead_->from;
  const double put = ahead_->origin + ahead_->laid->lineTop(from);
  ahead_.reset();
  const auto index = sectionAt(from);
  return sections_[index].origin + laidOut(index).lineTop(from) - put;
}

bool ChapterLayout::growBySlice() const
{
  if (grownWhole())
    return complete();
  auto& last = sections_.back();
  auto& document = last.builder->document();
  // The heading that ended the part before may now have its text after it.
  const auto end = document.lastBlock();
  const int from = end.previous().isValid() ? end.previous().position() : 0;
  add(*last.builder, last.builder->addedTo() + sliceCharacters);
  last.laid->added(from, last.builder->addedTo());
  last.to = last.builder->addedTo();
  if (!complete() && last.to - last.from >= sectionCharacters)
    cutGrowing();
  return complete();
}

void ChapterLayout::cutGrowing() const
{
  auto& done = sections_.back();
  const auto cut = done.laid->cut();
  if (!cut)
    return;
  const auto grownTo = done.to;
  Section next;
  next.from = cut->offset;
  next.top = done.origin + cut->top;
  // A table's row starts a table of its own, as far above the row's first line as the
  // whole table's first row stands below its top; the stretch before draws down to
  // that line, the row's top border with it.
  const double start = next.top - (cut->table ? grids_->at(cut->table).firstCellTop : 0);
  // On pages, the next stretch starts on the page where this one ends.
  const int page = pageHeight_ > 0 ? static_cast<int>(std::floor((start - done.origin) / pageHeight_)) : 0;
  next.origin = pageHeight_ > 0 ? done.origin + page * pageHeight_ : start;
  next.lead = start - next.origin;
  next.firstPage = done.firstPage + page;
  done.to = cut->offset;
  done.endsAtRow = cut->table != 0;
  done.bottom = next.top;
  done.pages = pageHeight_ > 0 ? page + (next.lead > 0.5 ? 1 : 0) : 1;
  done.pageStarts.clear();
  if (pageHeight_ > 0)
    for (int p = 0; p < done.pages; ++p)
      done.pageStarts.push_back(p == 0 ? done.from : done.laid->firstOffsetAtOrBelow(p * pageHeight_));
  // What its document holds past the cut lies below its end, where it is never asked about.
  done.laid->endAt(done.to);
  const auto index = sections_.size() - 1;
  next.builder = builderFrom(next.from, next.lead);
  add(*next.builder, grownTo);
  next.to = next.builder->addedTo();
  layOut(next);
  sections_.push_back(std::move(next));
  keep(index);
}

void ChapterLayout::keep(std::size_t index) const
{
  if (index + 1 >= sections_.size())
    return;
  std::erase(kept_, index);
  kept_.insert(kept_.begin(), index);
  while (kept_.size() > keptSections) {
    auto& dropped = sections_[kept_.back()];
    dropped.laid.reset();
    dropped.builder.reset();
    kept_.pop_back();
  }
}

const ChapterSection& ChapterLayout::laidOut(std::size_t index) const
{
  auto& section = sections_[index];
  if (!section.laid) {
    section.builder = builderFrom(section.from, section.lead);
    add(*section.builder, section.endsAtRow ? section.to + 1 : section.to);
    layOut(section);
  }
  keep(index);
  return *section.laid;
}

void ChapterLayout::layOut(Section& section) const
{
  section.laid = std::make_unique<ChapterSection>(*chapter_, section.builder->document(), section.builder->base(),
                                                  section.from, section.to);
  section.laid->layout(width_, pageHeight_);
}

std::size_t ChapterLayout::sectionAt(std::int64_t offset) const
{
  const auto after = std::ranges::upper_bound(sections_, offset, {}, &Section::from);
  return static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, after - sections_.begin()) - 1);
}

std::size_t ChapterLayout::sectionAtHeight(double y) const
{
  const auto after = std::ranges::upper_bound(sections_, y, {}, &Section::top);
  return static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, after - sections_.begin()) - 1);
}

std::size_t ChapterLayout::sectionOfPage(int page) const
{
  const auto found = std::ranges::partition_point(
      sections_, [&](const Section& section) { return &section != &sections_.back() && section.firstPage + section.pages <= page; });
  return static_cast<std::size_t>(found - sections_.begin());
}

void ChapterLayout::growThrough(std::int64_t offset) const
{
  if (ahead(offset))
    return growAheadThrough(offset);
  while (!grownWhole() && laidOutTo() <= offset)
    growBySlice();
}

void ChapterLayout::growGrownToHeight(double y) const
{
  while (!grownWhole() && grownHeight() < y)
    growBySlice();
}

void ChapterLayout::growToHeight(double y) const
{
  if (aheadAt(y))
    return growAheadToHeight(y);
  growGrownToHeight(y);
}

int ChapterLayout::grownPageCountAtLeast(int pages) const
{
  while (!grownWhole() && grownPages() < pages)
    growBySlice();
  return grownPages();
}

int ChapterLayout::pageCountAtLeast(int pages) const
{
  if (!ahead_)
    return grownPageCountAtLeast(pages);
  while (!ahead_->builder->complete() && pageCount() < pages)
    growAhead();
  return pageCount();
}

int ChapterLayout::grownPages() const
{
  if (pageHeight_ <= 0)
    return 1;
  const auto& last = sections_.back();
  return last.firstPage + last.laid->pageCount();
}

int ChapterLayout::pageCount() const
{
  if (pageHeight_ > 0 && ahead_)
    return ahead_->firstPage + ahead_->laid->pageCount();
  return grownPages();
}

double ChapterLayout::grownHeight() const
{
  const auto& last = sections_.back();
  return last.origin + last.laid->height();
}

double ChapterLayout::height() const
{
  return ahead_ ? ahead_->origin + ahead_->laid->height() : grownHeight();
}

std::int64_t ChapterLayout::length() const
{
  return chapter_->length();
}

double ChapterLayout::lineTop(std::int64_t offset) const
{
  growThrough(offset);
  offset = std::clamp<std::int64_t>(offset, 0, std::max<std::int64_t>(0, length()));
  if (ahead(offset))
    return ahead_->origin + ahead_->laid->lineTop(offset);
  const auto index = sectionAt(offset);
  return sections_[index].origin + laidOut(index).lineTop(offset);
}

std::optional<std::pair<double, double>> ChapterLayout::lineAcross(double y) const
{
  reachUp(y);
  const auto index = sectionAtHeight(y);
  const double top = aheadAt(y) ? ahead_->origin : sections_[index].origin;
  auto found = (aheadAt(y) ? *ahead_->laid : laidOut(index)).lineAcross(y - top);
  if (found)
    found = std::pair(found->first + top, found->second + top);
  return found;
}

int ChapterLayout::pageOf(std::int64_t offset) const
{
  if (pageHeight_ <= 0)
    return 0;
  growThrough(offset);
  offset = std::clamp<std::int64_t>(offset, 0, std::max<std::int64_t>(0, length()));
  if (ahead(offset))
    return std::clamp(ahead_->firstPage + ahead_->laid->pageOf(offset), 0, pageCount() - 1);
  const auto index = sectionAt(offset);
  const auto& section = sections_[index];
  int page = 0;
  if (section.laid) {
    page = section.laid->pageOf(offset);
    if (index + 1 < sections_.size())
      page = std::min(page, section.pages - 1);
  } else {
    // A stretch let go answers from the offsets its pages start at.
    page = static_cast<int>(std::ranges::upper_bound(section.pageStarts, offset) - section.pageStarts.begin()) - 1;
  }
  return std::clamp(section.firstPage + page, 0, pageCount() - 1);
}

std::int64_t ChapterLayout::firstOffsetAtOrBelow(double y) const
{
  reachUp(y);
  growToHeight(y + 1);
  if (aheadAt(y))
    return ahead_->laid->firstOffsetAtOrBelow(y - ahead_->origin);
  const auto index = sectionAtHeight(y);
  return laidOut(index).firstOffsetAtOrBelow(y - sections_[index].origin);
}

std::int64_t ChapterLayout::firstOffsetOfPage(int page) const
{
  if (page <= 0)
    return 0;
  if (ahead_ && page >= ahead_->firstPage) {
    if (page >= pageCountAtLeast(page + 1))
      return length();
    return page == ahead_->firstPage ? ahead_->from : std::min(firstOffsetAtOrBelow(page * pageHeight_), length());
  }
  if (page >= grownPageCountAtLeast(page + 1))
    return length();
  const auto index = sectionOfPage(page);
  const auto& section = sections_[index];
  const auto local = static_cast<std::size_t>(page - section.firstPage);
  if (index + 1 < sections_.size() && local < section.pageStarts.size())
    return section.pageStarts[local];
  return std::min(firstOffsetAtOrBelow(page * pageHeight_), length());
}

std::int64_t ChapterLayout::offsetAt(QPointF point) const
{
  reachUp(point.y());
  growToHeight(point.y() + 1);
  if (aheadAt(point.y()))
    return std::clamp<std::int64_t>(ahead_->laid->offsetAt(point - QPointF(0, ahead_->origin)), 0, length());
  const auto index = sectionAtHeight(point.y());
  return std::clamp<std::int64_t>(laidOut(index).offsetAt(point - QPointF(0, sections_[index].origin)), 0, length());
}

std::vector<QRectF> ChapterLayout::rectsFor(std::int64_t start, std::int64_t end) const
{
  std::vector<QRectF> rects;
  start = std::clamp<std::int64_t>(start, 0, length());
  end = std::clamp<std::int64_t>(end, 0, length());
  if (end <= start)
    return rects;
  if (!ahead_ || ahead(end))
    growThrough(end);
  // Before the stretch ahead, what is laid out from the chapter's start: the rest shows
  // nowhere until it is.
  const auto grownEnd = ahead_ ? std::min({end, ahead_->from, laidOutTo()}) : end;
  for (auto index = sectionAt(start); start < grownEnd && index < sections_.size() && sections_[index].from < grownEnd;
       ++index) {
    const double top = sections_[index].origin;
    for (const auto& rect : laidOut(index).rectsFor(start, grownEnd))
      rects.push_back(rect.translated(0, top));
  }
  if (ahead(end - 1))
    for (const auto& rect : ahead_->laid->rectsFor(std::max(start, ahead_->from), end))
      rects.push_back(rect.translated(0, ahead_->origin));
  return rects;
}

std::vector<QRectF> ChapterLayout::linesBetween(double top, double bottom) const
{
  reachUp(top);
  growToHeight(bottom);
  std::vector<QRectF> lines;
  const double grownBottom = ahead_ ? std::min(bottom, ahead_->origin) : bottom;
  if (top < grownBottom)
    growGrownToHeight(grownBottom);
  for (auto index = sectionAtHeight(top); top < grownBottom && index < sections_.size() && sections_[index].top < grownBottom;
       ++index) {
    const double at = sections_[index].origin;
    for (const auto& line : laidOut(index).linesBetween(top - at, grownBottom - at))
      lines.push_back(line.translated(0, at));
  }
  if (ahead_ && bottom > ahead_->origin) {
    const double at = ahead_->origin;
    for (const auto& line : ahead_->laid->linesBetween(std::max(top, at) - at, bottom - at))
      lines.push_back(line.translated(0, at));
  }
  return lines;
}

QString ChapterLayout::linkAt(QPointF point) const
{
  reachUp(point.y());
  growToHeight(point.y() + 1);
  if (aheadAt(point.y()))
    return ahead_->laid->linkAt(point - QPointF(0, ahead_->origin));
  const auto index = sectionAtHeight(point.y());
  return laidOut(index).linkAt(point - QPointF(0, sections_[index].origin));
}

std::int64_t ChapterLayout::imageAt(QPointF point) const
{
  reachUp(point.y());
  growToHeight(point.y() + 1);
  if (aheadAt(point.y()))
    return ahead_->laid->imageAt(point - QPointF(0, ahead_->origin));
  const auto index = sectionAtHeight(point.y());
  return laidOut(index).imageAt(point - QPointF(0, sections_[index].origin));
}

void ChapterLayout::draw(QPainter& painter, const QRectF& clip, const std::vector<Mark>& marks, const QColor& text) const
{
  reachUp(clip.top());
  growToHeight(clip.bottom());
  if (ahead_ && clip.bottom() > ahead_->origin) {
    const auto band = clip.intersected(QRectF(clip.left(), ahead_->origin, clip.width(), clip.bottom() - ahead_->origin));
    painter.save();
    painter.translate(0, ahead_->origin);
    ahead_->laid->draw(painter, band.translated(0, -ahead_->origin), marks, text);
    painter.restore();
  }
  const double bottom = ahead_ ? std::min(clip.bottom(), ahead_->origin) : clip.bottom();
  if (clip.top() < bottom)
    growGrownToHeight(bottom);
  for (auto index = sectionAtHeight(clip.top()); clip.top() < bottom && index < sections_.size() && sections_[index].top < bottom;
       ++index) {
    const auto& section = sections_[index];
    // Each stretch draws its own band: a document may hold some of the next one's text
    // below it, and the next one's space above its first line overlaps this one's end.
    auto band = QRectF(clip.left(), clip.top(), clip.width(), bottom - clip.top())
                    .intersected(QRectF(clip.left(), section.top, clip.width(),
                                        index + 1 < sections_.size() ? section.bottom - section.top
                                                                     : std::max(0.0, bottom - section.top)));
    if (band.isEmpty())
      continue;
    const auto& laid = laidOut(index);
    painter.save();
    painter.translate(0, section.origin);
    laid.draw(painter, band.translated(0, -section.origin), marks, text);
    painter.restore();
  }
}
