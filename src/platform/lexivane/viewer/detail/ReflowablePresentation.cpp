#include "platform/lexivane/viewer/detail/ReflowablePresentation.h"

#include "platform/appkit/views/NSEvent.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/detail/ImageData.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/appkit/views/detail/NativeHostView.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/content/BookImages.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/logging/OSLog.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/TextSearch.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/viewer/JQBookReaderDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include <malloc.h>

namespace {

QColor color(const std::string& hex, const QColor& otherwise = Qt::white)
{
  const QColor parsed(QString::fromStdString(hex));
  return parsed.isValid() ? parsed : otherwise;
}

constexpr int scrollBarSteps = 1000;

double luminance(const QColor& c)
{
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The letters under a mark keep the page's text colour while it reads on the mark; a
// light text (night pages) on a light mark turns dark, a dark text on a dark mark light.
QColor lettersOn(const QColor& mark, const QColor& text)
{
  const double a = luminance(mark), b = luminance(text);
  if ((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 3.0)
    return {};
  return a > 0.18 ? QColor(0x1B, 0x1B, 0x1B) : QColor(Qt::white);
}

} // namespace

// The page the viewer's view hosts: paints what the presentation lays out and hands it
// the pointer, wheel and keys.
class PageWidget final : public QWidget {
public:
  explicit PageWidget(ReflowablePresentation& presentation) : presentation_(&presentation)
  {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, 0);
    scrollBar_->hide();
    QObject::connect(scrollBar_, &QScrollBar::sliderMoved, scrollBar_, [this](int value) {
      if (presentation_)
        scrolledTo(value);
    });
    QObject::connect(scrollBar_, &QScrollBar::sliderPressed, scrollBar_, [this] {
      if (presentation_)
        presentation_->scrollDragging(true);
    });
    QObject::connect(scrollBar_, &QScrollBar::sliderReleased, scrollBar_, [this] {
      if (presentation_)
        presentation_->scrollDragging(false);
    });
  }

  void detach() { presentation_ = nullptr; }
  QScrollBar& scrollBar() { return *scrollBar_; }
  // The scroll bar on the page's own ground: a light one would stand as a white band
  // beside a night page.
  void followPage(const QColor& page)
  {
    if (page == scrollBarGround_)
      return;
    scrollBarGround_ = page;
    scrollBar_->setPalette(QPalette(page.lightnessF() < 0.5 ? page.lighter(180) : page.darker(115), page));
  }
  std::function<void(int)> scrolledTo;

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    if (presentation_)
      presentation_->paint(painter, QSizeF(size()));
    else
      painter.fillRect(rect(), Qt::white);
    // The moment a reader first sees the book, for the start-up timeline.
    if (presentation_ && presentation_->started() && !drewPage_) {
      drewPage_ = true;
      os_log(OSLogType::info, lexivaneLog(), "First page drawn");
    }
  }
  void resizeEvent(QResizeEvent*) override
  {
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    scrollBar_->setGeometry(this->width() - width, 0, width, height());
    if (presentation_)
      presentation_->resized();
  }
  void wheelEvent(QWheelEvent* event) override
  {
    if (presentation_)
      presentation_->wheel(*event);
  }
  void keyPressEvent(QKeyEvent* event) override
  {
    if (presentation_)
      presentation_->key(*event);
    else
      QWidget::keyPressEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override { forward(event); }
  void mouseMoveEvent(QMouseEvent* event) override { forward(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { forward(event); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { forward(event); }

private:
  void forward(QMouseEvent* event)
  {
    if (presentation_)
      presentation_->mouse(*event);
  }

  ReflowablePresentation* presentation_;
  QScrollBar* scrollBar_;
  QColor scrollBarGround_;
  bool drewPage_ = false;
};

ReflowablePresentation::ReflowablePresentation(Host& host, std::shared_ptr<const BookText> text, std::string bookId)
    : host_(host), text_(std::move(text)), bookId_(std::move(bookId))
{
}

ReflowablePresentation::~ReflowablePresentation()
{
  growth_.cancel();
  fastScrollEnd_.cancel();
  springBack_.cancel();
  if (widget_)
    widget_->detach();
}

std::shared_ptr<NSView> ReflowablePresentation::view()
{
  if (!view_) {
    auto widget = std::make_unique<PageWidget>(*this);
    widget_ = widget.get();
    widget_->scrolledTo = [this](int value) {
      const auto spine = std::clamp(value / scrollBarSteps, 0, text_->spineCount() - 1);
      auto& layout = layoutFor(spine);
      spine_ = spine;
      // Off what is laid out of a chapter still being laid out (past it, or between its
      // start and a stretch laid out ahead): the place that far into its text, laid out
      // ahead when it is far.
      const double fraction = static_cast<double>(value % scrollBarSteps) / scrollBarSteps;
      y_ = layout.estimatedHeight() * fraction;
      if (!layout.laidOutAt(y_)) {
        const auto offset = static_cast<std::int64_t>(fraction * static_cast<double>(layout.length()));
        layout.jumpTo(offset);
        y_ = layout.lineTop(offset);
      }
      normaliseScroll();
      anchor_ = currentLocation().value_or(anchor_);
      arrive(Arrival::scroll);
    };
    view_ = std::make_shared<detail::NativeHostView>(NSRect(0, 0, 800, 600), std::move(widget));
  }
  return view_;
}

// Geometry

ReflowablePresentation::Geometry ReflowablePresentation::geometry() const
{
  return geometryFor(widget_ ? QSizeF(widget_->size()) : QSizeF(800, 600));
}

ReflowablePresentation::Geometry ReflowablePresentation::laidOutGeometry() const
{
  return holdsResizePicture() ? geometryFor(laidOutFor_) : geometry();
}

bool ReflowablePresentation::holdsResizePicture() const
{
  return started_ && animatedResize_ && !resizeSnapshot_.isNull() && laidOutFor_.width() > 0 &&
         laidOutFor_.height() > 0;
}

// While an animated resize runs, the view shows the page laid out for its size before,
// stretched to the view as it is now: the pointer and the places of the text go through
// that stretch, or a click would act on other words than those under it.
QPointF ReflowablePresentation::laidOutPoint(QPointF viewPoint) const
{
  if (!holdsResizePicture())
    return viewPoint;
  const auto view = geometry().view;
  return {viewPoint.x() * laidOutFor_.width() / view.width(), viewPoint.y() * laidOutFor_.height() / view.height()};
}

QRectF ReflowablePresentation::shownRect(const QRectF& laidOut) const
{
  if (!holdsResizePicture())
    return laidOut;
  const auto view = geometry().view;
  const double x = view.width() / laidOutFor_.width();
  const double y = view.height() / laidOutFor_.height();
  return {laidOut.x() * x, laidOut.y() * y, laidOut.width() * x, laidOut.height() * y};
}

ReflowablePresentation::Geometry ReflowablePresentation::geometryFor(QSizeF size) const
{
  Geometry geometry;
  const double width = std::max(200.0, size.width());
  const double height = std::max(160.0, size.height());
  geometry.view = QSizeF(width, height);
  const double em = settings_.fontPixelSize();
  // Two pages side by side: when asked for outright, as soon as each page holds a line
  // of some thirty characters at the smallest margin; when preferred, on a wide view.
  const double twoPagesFrom = settings_.columnsMode == 2 ? 2 * (18 * em + 48) : 1000;
  const bool twoColumns = settings_.columnsMode == 2 || (settings_.columnsMode == 0 && settings_.preferFacingPages);
  geometry.facing = settings_.paginated && twoColumns && width >= twoPagesFrom;
  const double side = std::round(settings_.pageMargin * em + 24);
  const double top = 36 + (settings_.verticalMarginTop >= 0 ? settings_.verticalMarginTop : 12);
  const double bottom = 36 + (settings_.verticalMarginBottom >= 0 ? settings_.verticalMarginBottom : 12);
  // About seventy characters a line at the smallest margin, however wide the window; a
  // wider margin takes its room out of that line, so it shows on a wide view too.
  const double longestLine = 34 * em;
  const double measure = longestLine - 2 * (settings_.pageMargin - 1) * em;
  if (geometry.facing) {
    geometry.pages = {QRectF(0, 0, width / 2, height), QRectF(width / 2, 0, width / 2, height)};
  } else {
    // One page is a sheet no wider than a generous page of print; what is left of a
    // very wide view shows the area around it.
    const double sheet = std::min(width, std::max(800.0, longestLine + 2 * (em + 24) + 4 * em));
    geometry.pages = {QRectF(std::round((width - sheet) / 2), 0, sheet, height)};
  }
  for (const auto& page : geometry.pages) {
    const double column = std::round(std::max(80.0, std::min(page.width() - 2 * side, measure)));
    geometry.columns.emplace_back(std::round(page.x() + (page.width() - column) / 2), top, column,
                                  std::max(40.0, height - top - bottom));
  }
  geometry.columnWidth = geometry.columns.front().width();
  geometry.sliceHeight = geometry.columns.front().height();
  geometry.chapterGap = std::round(3 * em);
  geometry.topPadding = top;
  return geometry;
}

// Chapters

std::shared_ptr<JQImage> ReflowablePresentation::image(const std::string& path) const
{
  if (const auto found = images_.find(path); found != images_.end())
    return found->second;
  std::shared_ptr<JQImage> picture;
  try {
    if (!container_)
      container_ = std::make_unique<ZipContainer>(text_->file);
    picture = BookImages::load(*container_, manifest_, text_.get(), path, bookId_, 0);
  } catch (const std::exception&) {
    // A picture that cannot be read leaves its place empty; the page still shows.
  }
  images_[path] = picture;
  return picture;
}

std::unique_ptr<ChapterLayout> ReflowablePresentation::makeLayout(std::int32_t spineIndex) const
{
  const auto geometry = this->geometry();
  const auto& chapter = text_->chapters[static_cast<std::size_t>(spineIndex)];
  ChapterDocument::Style style;
  style.fontFamily = settings_.fontFamily();
  style.fontPixelSize = settings_.fontPixelSize();
  style.lineHeight = settings_.lineSpacing();
  style.textColor = settings_.textColor();
  style.linkColor = settings_.linkColor();
  style.maxImageWidth = geometry.columnWidth;
  style.maxImageHeight = settings_.paginated ? geometry.sliceHeight - 4 * settings_.fontPixelSize()
                                             : geometry.view.height() * 0.9;
  const auto images = [this](const std::string& path) { return image(path); };
  // A chapter of ordinary length is laid out whole; a longer one as far as it shows, the
  // rest in slices on later turns, so that its first page needs only its start.
  auto layout = chapter->length() <= wholeChapterCharacters
                    ? std::make_unique<ChapterLayout>(chapter, ChapterDocument::make(*chapter, style, images))
                    : std::make_unique<ChapterLayout>(chapter, style, images);
  layout->layout(geometry.columnWidth, settings_.paginated ? geometry.sliceHeight : 0);
  if (!layout->complete())
    scheduleGrowth();
  return layout;
}

void ReflowablePresentation::scheduleGrowth() const
{
  if (growth_.isPending())
    return;
  growth_ = MainScheduler::main().schedule(0, [this] { grow(); });
}

void ReflowablePresentation::grow() const
{
  // The chapter shown first, then the others kept.
  ChapterLayout* next = nullptr;
  if (const auto shown = layouts_.find(spine_); shown != layouts_.end() && !shown->second->complete())
    next = shown->second.get();
  for (const auto& [spine, layout] : layouts_)
    if (!next && !layout->complete())
      next = layout.get();
  if (!next)
    return;
  // A long chapter's slices leave much of their working memory free; once it is all laid
  // out, the allocator gives it back.
  if (next->growBySlice())
    malloc_trim(0);
  // The chapter has grown past a stretch laid out ahead for a far place: its pages are
  // now the chapter's own, and the reader's place is shown on them. Scrolled above the
  // stretch, the view shows lines laid out from the chapter's start, which stay put.
  const bool viewAhead = next->aheadAt(y_);
  if (const auto moved = next->settle()) {
    if (next->complete())
      malloc_trim(0);
    if (const auto shown = layouts_.find(spine_); shown != layouts_.end() && shown->second.get() == next) {
      auto& self = *const_cast<ReflowablePresentation*>(this);
      const auto back = std::exchange(backOnceGrown_, std::nullopt);
      if (back && *back == anchor_ && settings_.paginated)
        self.turnBackBefore(back->offset());
      else
        self.replace(viewAhead ? *moved : 0.0);
    }
  }
  if (!settings_.paginated)
    updateScrollBar();
  for (const auto& [spine, layout] : layouts_)
    if (!layout->complete())
      return scheduleGrowth();
}

ChapterLayout& ReflowablePresentation::layoutFor(std::int32_t spineIndex) const
{
  spineIndex = std::clamp(spineIndex, 0, text_->spineCount() - 1);
  std::erase(recent_, spineIndex);
  recent_.push_front(spineIndex);
  if (const auto found = layouts_.find(spineIndex); found != layouts_.end())
    return *found->second;
  host_.presentationReport([](JQBookReaderDelegate& delegate) { delegate.showLoadingIndicator(); });
  auto& layout = *(layouts_[spineIndex] = makeLayout(spineIndex));
  // Never fewer than the chapters the view shows at once (many short ones in continuous
  // mode), or drawing would lay them out again and again.
  while (recent_.size() > static_cast<std::size_t>(std::max(keptChapters, shownChapters_ + 2))) {
    layouts_.erase(recent_.back());
    recent_.pop_back();
  }
  // Pictures of chapters no longer kept are not worth their memory; the documents kept
  // hold their own copies.
  if (images_.size() > keptPictures)
    images_.clear();
  std::optional<JQBookLocation> failed;
  if (!layout.chapter().error.empty())
    failed = JQBookLocation(bookId_, spineIndex, layout.chapter().idref, 0);
  host_.presentationReport([failed, error = layout.chapter().error](JQBookReaderDelegate& delegate) {
    delegate.hideLoadingIndicator();
    if (failed)
      delegate.onPageLoadFailed(*failed, error);
    delegate.pageLoadComplete();
  });
  return layout;
}

void ReflowablePresentation::dropLayouts()
{
  growth_.cancel();
  backOnceGrown_.reset();
  layouts_.clear();
  recent_.clear();
  searchHits_.clear();
}

std::int32_t ReflowablePresentation::spineCount() const
{
  return text_->spineCount();
}

int ReflowablePresentation::chapterPageCount() const
{
  return layoutFor(spine_).pageCount();
}

// Places

void ReflowablePresentation::start(const JQBookLocation& location)
{
  view();
  started_ = true;
  anchor_ = canShow(location) ? location : JQBookLocation(bookId_, 0, text_->chapters.front()->idref, 0);
  laidOutFor_ = geometry().view;
  place(anchor_);
  reportPageSize();
  arrive(Arrival::open);
  // A resize that began before this first page holds a picture of the placeholder, which
  // would leave the page blank until the resize ends.
  if (animatedResize_) {
    resizeSnapshot_ = QImage();
    resizeSnapshot_ = render(laidOutFor_.toSize());
  }
}

void ReflowablePresentation::reportPageSize()
{
  const auto geometry = this->geometry();
  const auto reported = std::tuple(geometry.facing, geometry.pages.front().width(), geometry.pages.front().height());
  if (reportedPageSize_ == reported)
    return;
  reportedPageSize_ = reported;
  if (const auto delegate = host_.presentationDelegate())
    delegate->currentPageSizeUpdated(geometry.facing, geometry.pages.front().width(), geometry.pages.front().height());
}

bool ReflowablePresentation::canShow(const JQBookLocation& location) const
{
  return location.bookId() == bookId_ && text_->contains(location);
}

std::optional<JQBookLocation> ReflowablePresentation::currentLocation() const
{
  if (!started_)
    return std::nullopt;
  const auto& layout = layoutFor(spine_);
  const auto& chapter = layout.chapter();
  if (settings_.paginated)
    return JQBookLocation(bookId_, spine_, chapter.idref, layout.firstOffsetOfPage(page_));
  const auto offset = layout.firstOffsetAtOrBelow(std::max(0.0, y_));
  if (offset >= layout.length() && layout.length() > 0 && spine_ + 1 < text_->spineCount())
    return JQBookLocation(bookId_, spine_ + 1, text_->chapters[static_cast<std::size_t>(spine_ + 1)]->idref, 0);
  return JQBookLocation(bookId_, spine_, chapter.idref, offset);
}

void ReflowablePresentation::place(const JQBookLocation& anchor)
{
  spine_ = std::clamp(anchor.spineIndex(), 0, text_->spineCount() - 1);
  auto& layout = layoutFor(spine_);
  layout.jumpTo(anchor.offset());
  if (settings_.paginated) {
    page_ = layout.pageOf(anchor.offset());
    if (geometry().facing)
      page_ -= page_ % 2;
    return;
  }
  y_ = spine_ == 0 && anchor.offset() == 0 ? -geometry().topPadding
                                            : layout.lineTop(anchor.offset()) - settings_.fontPixelSize() / 2;
  normaliseScroll();
}

void ReflowablePresentation::replace(double moved)
{
  if (settings_.paginated) {
    place(anchor_);
    arrive(Arrival::navigation);
    return;
  }
  // Scrolled, the same lines show where they did: only the height above them is known now.
  y_ += moved;
  normaliseScroll();
  updateScrollBar();
  repaint();
}

void ReflowablePresentation::arrive(Arrival how, std::optional<JQBookLocation> reported)
{
  if (how != Arrival::scroll)
    pageScroll_ = 0;
  updateScrollBar();
  repaint();
  if (const auto location = reported ? reported : currentLocation())
    host_.presentationDidArrive(*location, how);
}

void ReflowablePresentation::navigate(const JQBookLocation& location)
{
  if (!started_)
    return start(location);
  anchor_ = location;
  place(anchor_);
  // The view's first line may belong to an earlier passage: near the book's end the view
  // cannot scroll the place to its top, and a page may begin before it. The place asked
  // for is where the reader is once the view shows it.
  arrive(Arrival::navigation, shows(location) ? std::optional(location) : std::nullopt);
}

bool ReflowablePresentation::reveal(const JQBookLocation& location, double top, double bottom)
{
  // A page shows what it shows: one that holds the location already stays.
  if (started_ && settings_.paginated && shows(location))
    return false;
  if (!started_ || settings_.paginated || bottom <= top) {
    navigate(location);
    return true;
  }
  anchor_ = location;
  place(anchor_);
  // The line a quarter of the band below the band's top; what comes before it, of this
  // chapter or the one before, above it.
  y_ = layoutFor(spine_).lineTop(location.offset()) - top - (bottom - top) / 4;
  normaliseScroll();
  arrive(Arrival::navigation);
  return true;
}

void ReflowablePresentation::navigateShowingContext(const JQBookLocation& location)
{
  if (!started_ || settings_.paginated)
    return navigate(location);
  anchor_ = location;
  place(anchor_);
  // A quarter of the view above the place's line, from the top of a line so that the
  // first line shown is whole too; near the start of its chapter, from that start.
  auto& layout = layoutFor(spine_);
  const double above = layout.lineTop(location.offset()) - geometry().view.height() / 4;
  const auto first = above > 0 ? layout.firstOffsetAtOrBelow(above) : 0;
  place(JQBookLocation(bookId_, spine_, location.idref(), first));
  arrive(Arrival::navigation);
}

int ReflowablePresentation::step() const
{
  return geometry().facing ? 2 : 1;
}

bool ReflowablePresentation::hasNextPage() const
{
  if (!started_)
    return false;
  if (!settings_.paginated)
    return !scrolledToEnd();
  return spine_ + 1 < text_->spineCount() || chapterHasPageAfterThis();
}

bool ReflowablePresentation::chapterHasPageAfterThis() const
{
  return page_ + step() < layoutFor(spine_).pageCountAtLeast(page_ + step() + 1);
}

bool ReflowablePresentation::scrolledToEnd() const
{
  // What lies below the top of the view, down to the end of the book, fits in it (the
  // top of the view may be in an earlier chapter than the last).
  const auto geometry = this->geometry();
  const double room = geometry.view.height() - geometry.topPadding - bottomPadding_ + 1;
  const auto& shown = layoutFor(spine_);
  shown.growToHeight(y_ + room + 1);
  double below = shown.height() - y_;
  bool complete = shown.complete();
  for (auto spine = spine_ + 1; spine < text_->spineCount() && below <= room; ++spine) {
    const auto& layout = layoutFor(spine);
    layout.growToHeight(room + 1);
    below += geometry.chapterGap + layout.height();
    complete = layout.complete();
  }
  return below <= room && complete;
}

bool ReflowablePresentation::hasPreviousPage() const
{
  if (!started_)
    return false;
  if (spine_ > 0)
    return true;
  return settings_.paginated ? page_ > 0 : y_ > -geometry().topPadding + 1;
}

void ReflowablePresentation::nextPage()
{
  if (!hasNextPage())
    return;
  if (!settings_.paginated) {
    scrollPage(true);
  } else if (chapterHasPageAfterThis()) {
    page_ += step();
  } else {
    ++spine_;
    page_ = 0;
    layoutFor(spine_);
  }
  anchor_ = currentLocation().value_or(anchor_);
  arrive(Arrival::pageTurn);
}

void ReflowablePresentation::previousPage()
{
  if (!hasPreviousPage())
    return;
  if (!settings_.paginated) {
    scrollPage(false);
  } else if (page_ > 0) {
    auto& layout = layoutFor(spine_);
    if (const auto first = layout.aheadFirstPage(); first && page_ - step() < *first) {
      // Before a stretch laid out ahead: laid out again from further back, its pages
      // move; the page shown is the one that ends with the text before this one. Once
      // the chapter's start is nearly there, this page stays while the slices lay out
      // the rest of the way, and the page before shows when they are done.
      const auto shownFrom = layout.firstOffsetOfPage(page_);
      if (!layout.reachBack()) {
        backOnceGrown_ = anchor_ = JQBookLocation(bookId_, spine_, layout.chapter().idref, shownFrom);
        scheduleGrowth();
        return;
      }
      return turnBackBefore(shownFrom);
    } else {
      page_ = std::max(0, page_ - step());
    }
  } else {
    --spine_;
    // Its last page: all of it laid out (a long chapter waits for that once).
    const int last = layoutFor(spine_).pageCountAtLeast(std::numeric_limits<int>::max()) - 1;
    page_ = last - last % step();
  }
  anchor_ = currentLocation().value_or(anchor_);
  arrive(Arrival::pageTurn);
}

void ReflowablePresentation::turnBackBefore(std::int64_t offset)
{
  const auto& layout = layoutFor(spine_);
  page_ = layout.pageOf(std::max<std::int64_t>(0, offset - 1));
  if (geometry().facing)
    page_ -= page_ % 2;
  anchor_ = currentLocation().value_or(anchor_);
  arrive(Arrival::pageTurn);
}

void ReflowablePresentation::scrollPage(bool forward)
{
  // A page on is the line cut at the view's foot shown whole at its top; a page back
  // ends where the view began. Either way the view's top falls between two lines.
  const auto geometry = this->geometry();
  const double height = geometry.view.height();
  const double gap = geometry.chapterGap;
  const double before = y_;
  const auto spine = spine_;
  auto target = forward ? y_ + height : y_ - height;
  auto at = spine_;
  // A long chapter is laid out only as far as it is shown: as far as the step goes first.
  layoutFor(at).growToHeight(target + 1);
  while (at + 1 < text_->spineCount() && target >= layoutFor(at).height() + gap / 2) {
    target -= layoutFor(at).height() + gap;
    ++at;
    layoutFor(at).growToHeight(target + 1);
  }
  while (at > 0 && target < -gap / 2) {
    --at;
    target += layoutFor(at).height() + gap;
  }
  double top = target;
  if (const auto line = layoutFor(at).lineAcross(target))
    top = forward ? line->first : line->second;
  // A line taller than the view cannot be shown whole: it is stepped through.
  if (at == spine && (forward ? top <= before + 1 : top >= before - 1))
    top = forward ? target - 2 * settings_.fontPixelSize() : target + 2 * settings_.fontPixelSize();
  spine_ = at;
  y_ = top;
  normaliseScroll();
  // Pulled back at the end of the book, the view's top may cut a line: the next line
  // starts it instead, which leaves the book's end a little above the view's foot.
  if (forward && (spine_ != at || y_ != top))
    if (const auto line = layoutFor(spine_).lineAcross(y_))
      y_ = line->second;
}

void ReflowablePresentation::setBottomPadding(double padding)
{
  bottomPadding_ = std::max(0.0, padding);
  pageScroll_ = std::min(pageScroll_, bottomPadding_);
  if (!started_ || settings_.paginated) {
    repaint();
    return;
  }
  const auto before = std::pair(spine_, y_);
  normaliseScroll();
  if (before == std::pair(spine_, y_))
    return;
  anchor_ = currentLocation().value_or(anchor_);
  arrive(Arrival::scroll);
}

void ReflowablePresentation::setOverlay(std::function<void(QPainter&)> overlay)
{
  overlay_ = std::move(overlay);
  repaint();
}

void ReflowablePresentation::setPageScroll(double y)
{
  pageScroll_ = settings_.paginated && settings_.pageScrollDisabled ? 0.0 : std::clamp(y, 0.0, bottomPadding_);
  repaint();
}

void ReflowablePresentation::scrollBy(double dy)
{
  if (!started_ || settings_.paginated || dy == 0)
    return;
  const auto before = std::pair(spine_, y_);
  const double wanted = y_ + dy;
  const auto spine = spine_;
  y_ = wanted;
  normaliseScroll();
  // Held at a stretch laid out ahead, the view is at no end of the book.
  if (spine_ == spine && overscroll_ > 0 && !waitingAbove_) {
    // Past an end the content follows a little, then springs back once the scroll rests.
    const double limit = overscroll_ * geometry().view.height();
    overshoot_ = std::clamp(overshoot_ + wanted - y_, -limit, limit);
    if (overshoot_ != 0) {
      springBack_.cancel();
      springBack_ = MainScheduler::main().schedule(0.25, [this] {
        overshoot_ = 0;
        repaint();
      });
      repaint();
    }
  }
  if (before == std::pair(spine_, y_))
    return;
  anchor_ = currentLocation().value_or(anchor_);
  arrive(Arrival::scroll);
}

void ReflowablePresentation::normaliseScroll()
{
  const auto geometry = this->geometry();
  const double gap = geometry.chapterGap;
  const int last = text_->spineCount() - 1;
  const auto top = [&](std::int32_t spine) { return spine == 0 ? -geometry.topPadding : -gap; };
  waitingAbove_ = false;
  for (;;) {
    const auto& shown = layoutFor(spine_);
    if (const double top = shown.reachableTop(y_, geometry.view.height()); top > y_) {
      y_ = top;
      waitingAbove_ = true;
    }
    shown.growToHeight(y_ + geometry.view.height());
    const double extent = shown.height();
    if (y_ >= extent && spine_ < last) {
      y_ -= extent + gap;
      ++spine_;
      continue;
    }
    if (y_ < top(spine_) && spine_ > 0) {
      --spine_;
      y_ += layoutFor(spine_).height() + gap;
      continue;
    }
    break;
  }
  // Keep the end of the book at the bottom of the view at most: load the chapters that
  // fill the view below, and pull back when the book ends too early.
  double below = layoutFor(spine_).height() - y_;
  std::int32_t spine = spine_;
  while (below < geometry.view.height() && spine < last) {
    ++spine;
    shownChapters_ = std::max(shownChapters_, spine - spine_ + 1);
    const auto& layout = layoutFor(spine);
    layout.growToHeight(geometry.view.height());
    below += gap + layout.height();
  }
  const double shortBy = geometry.view.height() - geometry.topPadding - bottomPadding_ - below;
  if (spine == last && shortBy > 0 && layoutFor(spine).complete()) {
    y_ -= shortBy;
    while (y_ < top(spine_) && spine_ > 0) {
      --spine_;
      y_ += layoutFor(spine_).height() + gap;
    }
  }
  y_ = std::max(y_, top(spine_));
}

// Settings

void ReflowablePresentation::setSettings(const ReaderSettings& settings)
{
  if (settings == settings_)
    return;
  const bool relayout = settings.textSize != settings_.textSize || settings.font != settings_.font ||
                        settings.mode != settings_.mode || settings.lineHeight != settings_.lineHeight ||
                        settings.pageMargin != settings_.pageMargin ||
                        settings.verticalMarginTop != settings_.verticalMarginTop ||
                        settings.verticalMarginBottom != settings_.verticalMarginBottom ||
                        settings.paginated != settings_.paginated ||
                        settings.preferFacingPages != settings_.preferFacingPages || settings.columnsMode != settings_.columnsMode;
  // Scrolled to the end of the book, the reader is at its end, whatever line is at the
  // top of the view: pages then show the last one, not the page where that line falls.
  std::optional<JQBookLocation> atEnd;
  if (started_ && !settings_.paginated && settings.paginated && scrolledToEnd())
    atEnd = text_->location(text_->spineCount() - 1, text_->chapters.back()->length());
  settings_ = settings;
  if (settings_.paginated && settings_.pageScrollDisabled)
    pageScroll_ = 0;
  if (!relayout) {
    // Colours of marks and rules, the wheel's axis: drawn differently, laid out the same.
    repaint();
    updateScrollBar();
    return;
  }
  if (!started_) {
    dropLayouts();
    return;
  }
  if (atEnd)
    anchor_ = *atEnd;
  dropLayouts();
  place(anchor_);
  reportPageSize();
  arrive(Arrival::navigation);
}

void ReflowablePresentation::setPreferFacingPages(bool prefer)
{
  auto settings = settings_;
  settings.preferFacingPages = prefer;
  setSettings(settings);
}

void ReflowablePresentation::setContinuousScroll(bool continuous)
{
  auto settings = settings_;
  settings.paginated = !continuous;
  setSettings(settings);
}

void ReflowablePresentation::viewDidResize()
{
  if (!started_ || animatedResize_)
    return;
  const auto size = geometry().view;
  if (size == laidOutFor_)
    return;
  laidOutFor_ = size;
  dropLayouts();
  place(anchor_);
  reportPageSize();
  arrive(Arrival::navigation);
}

void ReflowablePresentation::scrollDragging(bool began)
{
  const auto delegate = host_.presentationDelegate();
  if (!delegate)
    return;
  const auto geometry = this->geometry();
  const NSPoint point{0, y_};
  if (began)
    delegate->userWillBeginScrollDragging(point);
  else
    delegate->userDidEndScrollDragging(point, NSSize{geometry.view.width(), geometry.view.height()});
}

void ReflowablePresentation::resized()
{
  if (animatedResize_) {
    repaint();
    return;
  }
  viewDidResize();
}

void ReflowablePresentation::beginAnimatedResize()
{
  if (animatedResize_)
    return;
  animatedResize_ = true;
  resizeSnapshot_ = render(laidOutFor_.toSize());
}

void ReflowablePresentation::endAnimatedResize()
{
  if (!animatedResize_)
    return;
  animatedResize_ = false;
  resizeSnapshot_ = QImage();
  viewDidResize();
  repaint();
}

void ReflowablePresentation::refreshPlaceholder()
{
  repaint();
}

void ReflowablePresentation::setScrollBarVisibility(bool hideVertical, bool)
{
  hideVerticalScroller_ = hideVertical;
  updateScrollBar();
}

void ReflowablePresentation::setMarks(std::vector<Mark> marks)
{
  marks_ = std::move(marks);
  repaint();
}

void ReflowablePresentation::setSearchTerm(const std::string& term)
{
  searchTerm_ = term;
  foldedSearch_ = TextSearch::foldQuery(TextSearch::normalisedQuery(term));
  searchHits_.clear();
  repaint();
}

std::vector<ChapterLayout::Mark> ReflowablePresentation::marksFor(std::int32_t spineIndex) const
{
  std::vector<ChapterLayout::Mark> marks;
  const auto text = color(settings_.textColor(), Qt::black);
  if (!foldedSearch_.empty()) {
    auto found = searchHits_.find(spineIndex);
    if (found == searchHits_.end())
      found = searchHits_
                  .emplace(spineIndex, TextSearch::find(text_->chapters[static_cast<std::size_t>(spineIndex)]->text,
                                                        foldedSearch_))
                  .first;
    const auto mark = color(settings_.searchMarkColor, QColor(0xF4, 0xED, 0x75));
    for (const auto& [start, end] : found->second)
      marks.push_back({start, end, mark, lettersOn(mark, text)});
  }
  for (const auto& mark : marks_)
    if (mark.spineIndex == spineIndex) {
      const auto ground = color(mark.color, QColor(0xB4, 0xD5, 0xFE));
      marks.push_back({mark.start, mark.end, ground, lettersOn(ground, text)});
    }
  return marks;
}

// Geometry of locations

std::optional<std::pair<std::int32_t, QPointF>> ReflowablePresentation::documentPoint(QPointF shownPoint) const
{
  if (!started_)
    return std::nullopt;
  const auto geometry = laidOutGeometry();
  const auto viewPoint = laidOutPoint(shownPoint);
  if (settings_.paginated) {
    for (std::size_t i = 0; i < geometry.columns.size(); ++i) {
      const auto& column = geometry.columns[i];
      const int page = page_ + static_cast<int>(i);
      if (!geometry.pages[i].contains(viewPoint) || page >= layoutFor(spine_).pageCountAtLeast(page + 1))
        continue;
      const double y = std::clamp(viewPoint.y() + pageScroll_, column.top(), column.bottom() - 1);
      return std::pair(spine_, QPointF(viewPoint.x() - column.x(), y - column.y() + page * geometry.sliceHeight));
    }
    return std::nullopt;
  }
  const auto& column = geometry.columns.front();
  double y = viewPoint.y() + y_;
  std::int32_t spine = spine_;
  while (spine + 1 < text_->spineCount() && y >= layoutFor(spine).height() + geometry.chapterGap / 2) {
    y -= layoutFor(spine).height() + geometry.chapterGap;
    ++spine;
  }
  return std::pair(spine, QPointF(viewPoint.x() - column.x(), y));
}

std::optional<JQBookLocation> ReflowablePresentation::locationAt(QPointF viewPoint) const
{
  const auto point = documentPoint(viewPoint);
  if (!point)
    return std::nullopt;
  const auto& layout = layoutFor(point->first);
  return JQBookLocation(bookId_, point->first, layout.chapter().idref, layout.offsetAt(point->second));
}

std::pair<std::string, std::string> ReflowablePresentation::linkAt(QPointF viewPoint) const
{
  const auto point = documentPoint(viewPoint);
  if (!point)
    return {};
  const auto& layout = layoutFor(point->first);
  return {layout.linkAt(point->second).toStdString(), layout.chapter().path};
}

std::optional<JQBookLocation> ReflowablePresentation::imageAt(QPointF viewPoint) const
{
  const auto point = documentPoint(viewPoint);
  if (!point)
    return std::nullopt;
  const auto& layout = layoutFor(point->first);
  const auto offset = layout.imageAt(point->second);
  if (offset < 0)
    return std::nullopt;
  return JQBookLocation(bookId_, point->first, layout.chapter().idref, offset);
}

std::vector<NSRect> ReflowablePresentation::rectsForRange(const JQBookTextRange& range) const
{
  return rangeRects(range, true);
}

std::vector<NSRect> ReflowablePresentation::wholeRectsForRange(const JQBookTextRange& range) const
{
  return rangeRects(range, false);
}

std::vector<NSRect> ReflowablePresentation::rangeRects(const JQBookTextRange& range, bool clipped) const
{
  std::vector<NSRect> result;
  if (!started_ || range.startLocation().bookId() != bookId_)
    return result;
  const auto geometry = laidOutGeometry();
  const QRectF view(QPointF(0, 0), geometry.view);
  const auto add = [&](const QRectF& rect) {
    if (!rect.intersects(view))
      return;
    const auto shown = shownRect(clipped ? rect.intersected(view) : rect);
    if (!shown.isEmpty())
      result.push_back(NSRect(shown.x(), shown.y(), shown.width(), shown.height()));
  };
  const auto& start = range.startLocation();
  const auto& end = range.endLocation();
  if (settings_.paginated) {
    if (start.spineIndex() > spine_ || end.spineIndex() < spine_)
      return result;
    const auto& layout = layoutFor(spine_);
    const auto from = start.spineIndex() < spine_ ? 0 : start.offset();
    const auto to = end.spineIndex() > spine_ ? layout.length() : end.offset();
    for (const auto& rect : layout.rectsFor(from, to)) {
      const int page = static_cast<int>(std::floor((rect.top() + 0.5) / geometry.sliceHeight));
      const auto column = page - page_;
      if (column < 0 || column >= static_cast<int>(geometry.columns.size()))
        continue;
      const auto& place = geometry.columns[static_cast<std::size_t>(column)];
      add(rect.translated(place.x(), place.y() - page * geometry.sliceHeight - pageScroll_));
    }
    return result;
  }
  const auto& column = geometry.columns.front();
  double top = -y_;
  for (std::int32_t spine = spine_; spine < text_->spineCount() && top < geometry.view.height(); ++spine) {
    const auto& layout = layoutFor(spine);
    if (spine >= start.spineIndex() && spine <= end.spineIndex()) {
      const auto from = start.spineIndex() < spine ? 0 : start.offset();
      const auto to = end.spineIndex() > spine ? layout.length() : end.offset();
      for (const auto& rect : layout.rectsFor(from, to))
        add(rect.translated(column.x(), top));
    }
    top += layout.height() + geometry.chapterGap;
  }
  return result;
}

bool ReflowablePresentation::shows(const JQBookLocation& location) const
{
  if (!started_ || !canShow(location))
    return false;
  if (settings_.paginated) {
    const auto [first, end] = visibleRange();
    return location.spineIndex() == spine_ && location.offset() >= first && location.offset() < end;
  }
  const auto geometry = this->geometry();
  double top = -y_;
  for (std::int32_t spine = spine_; spine <= location.spineIndex() && top < geometry.view.height(); ++spine) {
    const auto& layout = layoutFor(spine);
    if (spine == location.spineIndex()) {
      const double y = top + layout.lineTop(location.offset());
      return y >= -0.5 && y < geometry.view.height();
    }
    top += layout.height() + geometry.chapterGap;
  }
  return false;
}

std::pair<std::int64_t, std::int64_t> ReflowablePresentation::visibleRange() const
{
  if (!started_)
    return {0, 0};
  // The last page also shows the chapter's end position.
  const auto& layout = layoutFor(spine_);
  if (settings_.paginated) {
    const bool last = page_ + step() >= layout.pageCountAtLeast(page_ + step() + 1);
    return {layout.firstOffsetOfPage(page_), last ? layout.length() + 1 : layout.firstOffsetOfPage(page_ + step())};
  }
  const auto first = layout.firstOffsetAtOrBelow(std::max(0.0, y_));
  const auto bottom = y_ + geometry().view.height();
  layout.growToHeight(bottom + 1);
  return {first, bottom >= layout.height() ? layout.length() + 1 : layout.firstOffsetAtOrBelow(bottom)};
}

// Drawing

void ReflowablePresentation::repaint() const
{
  if (widget_)
    widget_->update();
}

void ReflowablePresentation::updateScrollBar() const
{
  if (!widget_)
    return;
  auto& bar = widget_->scrollBar();
  const bool show = started_ && !settings_.paginated && !hideVerticalScroller_;
  bar.setVisible(show);
  if (!show)
    return;
  widget_->followPage(color(settings_.pageColor()));
  // The thumb stays under the pointer that holds it; it follows the place once let go.
  if (bar.isSliderDown())
    return;
  // A chapter still being laid out counts at its whole height, estimated: the part laid
  // out growing does not move the thumb away from the place shown.
  const auto& layout = layoutFor(spine_);
  const double height = layout.estimatedHeight();
  const double fraction = height > 0 ? std::clamp(y_ / height, 0.0, 0.999) : 0;
  const QSignalBlocker blocker(&bar);
  bar.setRange(0, text_->spineCount() * scrollBarSteps - 1);
  bar.setPageStep(scrollBarSteps / 4);
  bar.setValue(spine_ * scrollBarSteps + static_cast<int>(fraction * scrollBarSteps));
}

void ReflowablePresentation::paintPlaceholder(QPainter& painter, QSizeF size) const
{
  const auto delegate = host_.presentationDelegate();
  const auto background = delegate ? delegate->placeholderBackgroundColor() : CGColor{1, 1, 1, 1};
  painter.fillRect(QRectF(QPointF(0, 0), size),
                   QColor::fromRgbF(static_cast<float>(background.red), static_cast<float>(background.green),
                                    static_cast<float>(background.blue), static_cast<float>(background.alpha)));
  const auto image = delegate ? delegate->placeholderImage(JQContentKindEnum::epub) : nullptr;
  if (!image || image->size().width <= 0 || image->size().height <= 0)
    return;
  // The image at its size, smaller when it would cover more than most of the view.
  const double scale = std::min({1.0, size.width() * 0.8 / image->size().width, size.height() * 0.8 / image->size().height});
  const QSizeF drawn(image->size().width * scale, image->size().height * scale);
  const QRectF target(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
  painter.drawImage(target, image->data().rendered(static_cast<int>(std::ceil(drawn.width())),
                                                   static_cast<int>(std::ceil(drawn.height()))));
}

void ReflowablePresentation::paint(QPainter& painter, QSizeF size) const
{
  if (!started_)
    return paintPlaceholder(painter, size);
  if (animatedResize_ && !resizeSnapshot_.isNull()) {
    painter.fillRect(QRectF(QPointF(0, 0), size), color(settings_.pageColor()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), resizeSnapshot_);
    return;
  }
  const auto geometry = this->geometry();
  const auto page = color(settings_.pageColor());
  painter.fillRect(QRectF(QPointF(0, 0), size), color(settings_.aroundPageColor(), page));
  for (const auto& sheet : geometry.pages)
    painter.fillRect(sheet, page);
  if (overshoot_ < 0)
    painter.fillRect(QRectF(0, 0, size.width(), -overshoot_), color(settings_.aroundPageColor(), page.darker(110)));
  else if (overshoot_ > 0)
    painter.fillRect(QRectF(0, size.height() - overshoot_, size.width(), overshoot_),
                     color(settings_.aroundPageColor(), page.darker(110)));
  if (settings_.paginated) {
    painter.save();
    painter.translate(0, -pageScroll_);
    paintPages(painter, geometry);
    painter.restore();
  } else {
    paintContinuous(painter, geometry);
  }
  if (overlay_)
    overlay_(painter);
}

void ReflowablePresentation::paintPages(QPainter& painter, const Geometry& geometry) const
{
  const auto& layout = layoutFor(spine_);
  const auto marks = marksFor(spine_);
  for (std::size_t i = 0; i < geometry.columns.size(); ++i) {
    const int page = page_ + static_cast<int>(i);
    if (page >= layout.pageCountAtLeast(page + 1))
      break;
    const auto& column = geometry.columns[i];
    painter.save();
    painter.translate(column.x(), column.y() - page * geometry.sliceHeight);
    layout.draw(painter, QRectF(0, page * geometry.sliceHeight, column.width(), geometry.sliceHeight), marks,
                color(settings_.textColor()));
    painter.restore();
  }
  if (geometry.facing) {
    const auto gap = color(settings_.gapColor(), color(settings_.textColor()).lighter(100));
    QColor rule = gap;
    if (settings_.gapColor().empty())
      rule.setAlphaF(0.15f);
    const double x = geometry.pages[1].x();
    painter.fillRect(QRectF(std::floor(x), geometry.topPadding / 2, 1, geometry.view.height() - geometry.topPadding), rule);
  }
}

void ReflowablePresentation::paintContinuous(QPainter& painter, const Geometry& geometry) const
{
  const auto& column = geometry.columns.front();
  double top = -y_ - overshoot_;
  for (std::int32_t spine = spine_; spine < text_->spineCount() && top < geometry.view.height(); ++spine) {
    const auto& layout = layoutFor(spine);
    const double visibleTop = std::max(0.0, -top);
    const double visibleBottom = std::min(layout.height(), geometry.view.height() - top);
    if (visibleBottom > visibleTop) {
      painter.save();
      painter.translate(column.x(), top);
      layout.draw(painter, QRectF(0, visibleTop, column.width(), visibleBottom - visibleTop), marksFor(spine),
                  color(settings_.textColor()));
      painter.restore();
    }
    top += layout.height();
    if (spine + 1 < text_->spineCount()) {
      // A short rule between chapters, in the page-gap colour.
      QColor rule = color(settings_.gapColor(), color(settings_.textColor()));
      if (settings_.gapColor().empty())
        rule.setAlphaF(0.2f);
      const double middle = top + geometry.chapterGap / 2;
      painter.fillRect(QRectF(column.center().x() - column.width() / 6, middle, column.width() / 3, 1), rule);
    }
    top += geometry.chapterGap;
  }
}

QImage ReflowablePresentation::render(QSize size) const
{
  QImage image(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paint(painter, QSizeF(size));
  return image;
}

// Input

void ReflowablePresentation::wheel(QWheelEvent& event)
{
  const auto delegate = host_.presentationDelegate();
  if (!settings_.paginated) {
    const QPoint pixels = event.pixelDelta();
    const double dy = !pixels.isNull() ? -pixels.y() : -event.angleDelta().y() / 120.0 * 3 * settings_.lineSpacing() *
                                                            settings_.fontPixelSize();
    followSpeed(dy);
    scrollBy(dy);
    event.accept();
    return;
  }
  const int delta = settings_.swipeVertical ? event.angleDelta().y() : event.angleDelta().x();
  if (delta == 0) {
    event.ignore();
    return;
  }
  const bool forward = delta < 0;
  if (forward ? !hasNextPage() : !hasPreviousPage()) {
    if (delegate)
      forward ? delegate->onUserSwipedPastLastPage() : delegate->onUserSwipedBeforeFirstPage();
  } else {
    if (delegate)
      delegate->userSwipedToChangePage();
    forward ? nextPage() : previousPage();
  }
  event.accept();
}

void ReflowablePresentation::followSpeed(double dy)
{
  // Points per second over the wheel steps of the last tenth of a second.
  const double now = MainScheduler::main().now();
  wheelSteps_.emplace_back(now, dy);
  std::erase_if(wheelSteps_, [&](const auto& step) { return now - step.first > 0.1; });
  double distance = 0;
  for (const auto& step : wheelSteps_)
    distance += step.second;
  const double velocity = std::abs(distance) / 0.1;
  const auto delegate = host_.presentationDelegate();
  if (velocity > fastScrollSpeed && delegate)
    delegate->didFastScroll(velocity);
  if (velocity > fastScrollSpeed || fastScrolling_) {
    fastScrolling_ = true;
    fastScrollEnd_.cancel();
    fastScrollEnd_ = MainScheduler::main().schedule(0.25, [this] {
      fastScrolling_ = false;
      wheelSteps_.clear();
      if (const auto delegate = host_.presentationDelegate())
        delegate->didStopFastScrolling();
    });
  }
}

void ReflowablePresentation::key(QKeyEvent& event)
{
  switch (event.key()) {
  case Qt::Key_Right:
  case Qt::Key_PageDown:
  case Qt::Key_Space:
    nextPage();
    break;
  case Qt::Key_Left:
  case Qt::Key_PageUp:
    previousPage();
    break;
  case Qt::Key_Down:
    settings_.paginated ? nextPage() : scrollBy(3 * settings_.fontPixelSize());
    break;
  case Qt::Key_Up:
    settings_.paginated ? previousPage() : scrollBy(-3 * settings_.fontPixelSize());
    break;
  default:
    event.ignore();
    return;
  }
  event.accept();
}

void ReflowablePresentation::mouse(QMouseEvent& event)
{
  const auto point = event.position();
  switch (event.type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    // The secondary button acts on its release, as a click does: the whole click
    // belongs to the page before a menu it opens takes the keyboard.
    if (event.button() == Qt::RightButton && pointer_.contextClick)
      break;
    if (event.button() != Qt::LeftButton)
      return;
    // Qt tells a double click but no triple one: presses close in time and place count
    // on from the last, as the kit's clicks do, by when they were made.
    const double madeAt = detail::EventTranslation::pressTime(event, MainScheduler::main().now());
    const double gap = madeAt - lastPressTime_;
    const bool follows = clickCount_ > 0 && gap >= 0 && gap <= NSEvent::doubleClickInterval() &&
                         (point - pressedAt_).manhattanLength() < 6;
    clickCount_ = follows ? std::min(clickCount_ + 1, 3) : 1;
    if (event.type() == QEvent::MouseButtonDblClick)
      clickCount_ = std::max(clickCount_, 2);
    lastPressTime_ = madeAt;
    pressedAt_ = point;
    dragging_ = false;
    break;
  }
  case QEvent::MouseMove:
    if (!(event.buttons() & Qt::LeftButton))
      return;
    if (!dragging_ && (point - pressedAt_).manhattanLength() < 4)
      return;
    dragging_ = true;
    if (pointer_.drag)
      pointer_.drag(pressedAt_, point, false);
    break;
  case QEvent::MouseButtonRelease:
    if (event.button() == Qt::RightButton && pointer_.contextClick) {
      pointer_.contextClick(point);
      break;
    }
    if (event.button() != Qt::LeftButton)
      return;
    if (dragging_) {
      dragging_ = false;
      if (pointer_.drag)
        pointer_.drag(pressedAt_, point, true);
    } else if (pointer_.click) {
      pointer_.click(point, clickCount_);
    }
    break;
  default:
    return;
  }
  event.accept();
}
