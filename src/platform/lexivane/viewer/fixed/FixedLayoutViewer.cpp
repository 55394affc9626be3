#include "platform/lexivane/viewer/fixed/FixedLayoutViewer.h"

#include "platform/foundation/Cancellable.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/content/TextSearch.h"
#include "platform/logging/OSLog.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/lexivane/viewer/fixed/detail/FixedLayoutPages.h"
#include "platform/lexivane/viewer/fixed/detail/FixedLayoutViewerWidget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <list>
#include <set>
#include <utility>

namespace {

class PagesCanvas;
class PagesScrollArea;

} // namespace

struct FixedLayoutViewer::Impl {
  struct Drawing {
    std::int32_t index = 0;
    QSize pixels;
    QImage image;
  };

  std::shared_ptr<FixedLayoutBook> book;
  Callbacks callbacks;
  FixedLayoutScale scale;
  bool preferFacing = false;
  std::int32_t current = 0;
  std::list<Drawing> drawings; // most recently used first
  std::set<std::int32_t> failed;
  std::int64_t drawingsMade = 0;
  bool loadCompleteReported = false;
  std::u16string searchQuery; // folded
  std::map<std::int32_t, std::vector<QPolygonF>> searchMarks;
  Cancellable drawAhead;
  QPointer<PagesScrollArea> scrollArea;
  PagesCanvas* canvas = nullptr;

  bool facing() const
  {
    return preferFacing && scale.viewSize().width >= facingPagesMinimumWidth && book->pageCount() > 1;
  }
  std::int32_t spreadStart(std::int32_t index) const { return facing() ? index - index % 2 : index; }
  std::vector<std::int32_t> spread(std::int32_t start) const
  {
    std::vector<std::int32_t> pages{start};
    if (facing() && start + 1 < book->pageCount())
      pages.push_back(start + 1);
    return pages;
  }
  // What is shown at once, at scale 1.
  FixedLayoutScale::Size spreadSize() const
  {
    FixedLayoutScale::Size size;
    for (const auto index : spread(current)) {
      const auto page = book->pageSize(index);
      size.width += (size.width > 0 ? pageGap : 0) + page.width;
      size.height = std::max(size.height, page.height);
    }
    return size;
  }
  double devicePixelRatio() const;
  QSize pixelsOf(std::int32_t index) const
  {
    const auto pixels = drawingPixels(book->pageSize(index), scale.scale(), devicePixelRatio());
    return {pixels.width, pixels.height};
  }

  QImage drawing(std::int32_t index);
  const std::vector<QPolygonF>& marksOn(std::int32_t index)
  {
    auto found = searchMarks.find(index);
    if (found == searchMarks.end())
      found = searchMarks.emplace(index, book->pages().find(index, searchQuery)).first;
    return found->second;
  }
  void drawVisible();
  void layoutChanged();
  void arrived(std::int32_t page);
  void scheduleDrawAhead();
  void updateWidget();
};

namespace {

// Draws the spread centred, or from the top left when it is larger than the view.
class PagesCanvas final : public QWidget {
public:
  explicit PagesCanvas(FixedLayoutViewer::Impl* viewer) : viewer_(viewer)
  {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void detach() { viewer_ = nullptr; }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE6, 0xE6, 0xE6));
    if (!viewer_)
      return;
    viewer_->drawVisible();
    const auto scale = viewer_->scale.scale();
    const auto size = viewer_->spreadSize();
    double x = std::max(0.0, (width() - size.width * scale) / 2);
    const double top = std::max(0.0, (height() - size.height * scale) / 2);
    for (const auto index : viewer_->spread(viewer_->current)) {
      const auto page = viewer_->book->pageSize(index);
      const QRectF target(x, top, page.width * scale, page.height * scale);
      const auto image = viewer_->drawing(index);
      if (image.isNull())
        painter.fillRect(target, Qt::white);
      else
        painter.drawImage(target, image);
      if (!viewer_->searchQuery.empty()) {
        // Laid over the page's ink without hiding it.
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.translate(target.topLeft());
        painter.scale(scale, scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF4, 0xED, 0x75));
        for (const auto& mark : viewer_->marksOn(index))
          painter.drawPolygon(mark);
        painter.restore();
      }
      x += (page.width + FixedLayoutViewer::pageGap) * scale;
    }
  }

private:
  FixedLayoutViewer::Impl* viewer_;
};

class PagesScrollArea final : public QScrollArea {
public:
  PagesScrollArea(FixedLayoutViewer& owner, PagesCanvas* canvas) : owner_(&owner)
  {
    setWidget(canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
  }
  void detach() { owner_ = nullptr; }

protected:
  void resizeEvent(QResizeEvent* event) override
  {
    QScrollArea::resizeEvent(event);
    if (owner_)
      owner_->setViewSize({static_cast<double>(viewport()->width()), static_cast<double>(viewport()->height())});
  }
  void keyPressEvent(QKeyEvent* event) override
  {
    if (!owner_)
      return QScrollArea::keyPressEvent(event);
    auto& callbacks = owner_->impl().callbacks;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_PageDown:
      if (owner_->hasNextPage())
        owner_->nextPage();
      else if (callbacks.onUserSwipedPastLastPage)
        callbacks.onUserSwipedPastLastPage();
      return;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
      if (owner_->hasPreviousPage())
        owner_->previousPage();
      else if (callbacks.onUserSwipedBeforeFirstPage)
        callbacks.onUserSwipedBeforeFirstPage();
      return;
    default:
      QScrollArea::keyPressEvent(event);
    }
  }

private:
  FixedLayoutViewer* owner_;
};

} // namespace

double FixedLayoutViewer::Impl::devicePixelRatio() const
{
  return scrollArea ? std::max(1.0, scrollArea->devicePixelRatioF()) : 1.0;
}

QImage FixedLayoutViewer::Impl::drawing(std::int32_t index)
{
  const auto pixels = pixelsOf(index);
  const auto kept = std::ranges::find_if(drawings, [&](const Drawing& drawing) {
    return drawing.index == index && drawing.pixels == pixels;
  });
  if (kept != drawings.end()) {
    drawings.splice(drawings.begin(), drawings, kept);
    return kept->image;
  }
  // Room first: the memory of the drawing let go is then reused for the new one.
  while (drawings.size() >= cachedDrawings)
    drawings.pop_back();
  auto image = book->pages().render(index, pixels);
  ++drawingsMade;
  if (image.isNull() && failed.insert(index).second && callbacks.onPageLoadFailed)
    callbacks.onPageLoadFailed(book->location(index));
  drawings.push_front({index, pixels, image});
  std::int64_t bytes = 0;
  for (const auto& kept : drawings)
    bytes += kept.image.sizeInBytes();
  while (drawings.size() > cachedDrawings || (drawings.size() > 2 && bytes > cachedBytes)) {
    bytes -= drawings.back().image.sizeInBytes();
    drawings.pop_back();
  }
  return image;
}

void FixedLayoutViewer::Impl::drawVisible()
{
  for (const auto index : spread(current))
    drawing(index);
  scheduleDrawAhead();
  if (!loadCompleteReported) {
    loadCompleteReported = true;
    // The moment a reader first sees the book, for the start-up timeline.
    os_log(OSLogType::info, lexivaneLog(), "First page drawn");
    if (callbacks.pageLoadComplete)
      callbacks.pageLoadComplete();
  }
}

void FixedLayoutViewer::Impl::layoutChanged()
{
  scale.setContentSize(spreadSize());
  const auto size = spreadSize();
  if (callbacks.currentPageSizeUpdated)
    callbacks.currentPageSizeUpdated(facing(), size.width * scale.scale(), size.height * scale.scale());
  updateWidget();
  scheduleDrawAhead();
}

void FixedLayoutViewer::Impl::arrived(std::int32_t page)
{
  current = spreadStart(page);
  layoutChanged();
  // A new page is read from its top left.
  if (scrollArea) {
    scrollArea->horizontalScrollBar()->setValue(0);
    scrollArea->verticalScrollBar()->setValue(0);
  }
  if (callbacks.didNavigate)
    callbacks.didNavigate(book->location(current));
  if (current == 0 && callbacks.didScrollToStartOfContent)
    callbacks.didScrollToStartOfContent();
  if (spread(current).back() == book->pageCount() - 1 && callbacks.didScrollToEndOfContent)
    callbacks.didScrollToEndOfContent();
}

// The next spread is drawn on a later turn, so that a page turn finds it ready.
void FixedLayoutViewer::Impl::scheduleDrawAhead()
{
  drawAhead.cancel();
  drawAhead = MainScheduler::main().post([this] {
    const auto next = spread(current).back() + 1;
    if (next < book->pageCount())
      for (const auto index : spread(next))
        drawing(index);
  });
}

void FixedLayoutViewer::Impl::updateWidget()
{
  if (!scrollArea || !canvas)
    return;
  const auto size = spreadSize();
  const auto viewport = scrollArea->viewport()->size();
  canvas->resize(std::max(viewport.width(), static_cast<int>(std::ceil(size.width * scale.scale()))),
                 std::max(viewport.height(), static_cast<int>(std::ceil(size.height * scale.scale()))));
  canvas->update();
}

FixedLayoutViewer::Pixels FixedLayoutViewer::drawingPixels(FixedLayoutScale::Size page, double scale,
                                                            double devicePixelRatio)
{
  double width = std::max(0.0, page.width * scale * devicePixelRatio);
  double height = std::max(0.0, page.height * scale * devicePixelRatio);
  if (width * height > static_cast<double>(largestDrawing)) {
    // Rounded down, so that the drawing stays within the bound.
    const double shrink = std::sqrt(static_cast<double>(largestDrawing) / (width * height));
    width = std::floor(width * shrink);
    height = std::floor(height * shrink);
  }
  return {std::max(1, static_cast<int>(std::lround(width))), std::max(1, static_cast<int>(std::lround(height)))};
}

FixedLayoutViewer::FixedLayoutViewer(std::shared_ptr<FixedLayoutBook> book, Callbacks callbacks)
    : impl_(std::make_unique<Impl>())
{
  impl_->book = std::move(book);
  impl_->callbacks = std::move(callbacks);
  impl_->scale.setScaleDidChange([this](double scale, bool zoomedOut) {
    impl_->updateWidget();
    if (impl_->callbacks.fixedLayoutScaleDidChange)
      impl_->callbacks.fixedLayoutScaleDidChange(scale, zoomedOut);
  });
  impl_->scale.setContentSize(impl_->spreadSize());
}

FixedLayoutViewer::~FixedLayoutViewer()
{
  impl_->drawAhead.cancel();
  if (impl_->scrollArea) {
    impl_->scrollArea->detach();
    impl_->canvas->detach();
    if (!impl_->scrollArea->parent())
      delete impl_->scrollArea.data();
  }
}

const std::shared_ptr<FixedLayoutBook>& FixedLayoutViewer::book() const
{
  return impl_->book;
}

void FixedLayoutViewer::setViewSize(FixedLayoutScale::Size size)
{
  const bool wasFacing = impl_->facing();
  impl_->scale.setViewSize(size);
  if (impl_->facing() != wasFacing) {
    impl_->current = impl_->spreadStart(impl_->current);
    impl_->layoutChanged();
  } else {
    impl_->updateWidget();
  }
}

FixedLayoutScale::Size FixedLayoutViewer::viewSize() const
{
  return impl_->scale.viewSize();
}

double FixedLayoutViewer::scale() const
{
  return impl_->scale.scale();
}

void FixedLayoutViewer::setScale(double scale)
{
  impl_->scale.setScale(scale);
}

void FixedLayoutViewer::fitToWidth()
{
  impl_->scale.fitToWidth();
}

void FixedLayoutViewer::fitToHeight()
{
  impl_->scale.fitToHeight();
}

bool FixedLayoutViewer::isFitToWidth() const
{
  return impl_->scale.isFitToWidth();
}

bool FixedLayoutViewer::isFitToHeight() const
{
  return impl_->scale.isFitToHeight();
}

bool FixedLayoutViewer::isZoomedOut() const
{
  return impl_->scale.isZoomedOut();
}

bool FixedLayoutViewer::canSetFacingPages() const
{
  return impl_->book->pageCount() > 1 && impl_->scale.viewSize().width >= facingPagesMinimumWidth;
}

bool FixedLayoutViewer::preferFacingPages() const
{
  return impl_->preferFacing;
}

void FixedLayoutViewer::setPreferFacingPages(bool prefer)
{
  if (prefer == impl_->preferFacing)
    return;
  const bool wasFacing = impl_->facing();
  impl_->preferFacing = prefer;
  if (impl_->facing() != wasFacing) {
    impl_->current = impl_->spreadStart(impl_->current);
    impl_->layoutChanged();
  }
}

bool FixedLayoutViewer::showsFacingPages() const
{
  return impl_->facing();
}

std::vector<std::int32_t> FixedLayoutViewer::visiblePages() const
{
  return impl_->spread(impl_->current);
}

JQBookLocation FixedLayoutViewer::currentLocation() const
{
  return impl_->book->location(impl_->current);
}

bool FixedLayoutViewer::navigate(const JQBookLocation& location)
{
  const auto page = impl_->book->pageIndex(location);
  if (!page) {
    if (impl_->callbacks.didBlockNavigation)
      impl_->callbacks.didBlockNavigation(location);
    return false;
  }
  impl_->arrived(*page);
  return true;
}

bool FixedLayoutViewer::hasNextPage() const
{
  return impl_->spread(impl_->current).back() + 1 < impl_->book->pageCount();
}

bool FixedLayoutViewer::hasPreviousPage() const
{
  return impl_->current > 0;
}

void FixedLayoutViewer::nextPage()
{
  if (hasNextPage())
    impl_->arrived(impl_->spread(impl_->current).back() + 1);
}

void FixedLayoutViewer::previousPage()
{
  if (hasPreviousPage())
    impl_->arrived(impl_->spreadStart(impl_->current - 1));
}

void FixedLayoutViewer::setSearchTerm(const std::string& term)
{
  impl_->searchQuery = TextSearch::foldQuery(TextSearch::normalisedQuery(term));
  impl_->searchMarks.clear();
  impl_->updateWidget();
}

std::vector<std::vector<NSPoint>> FixedLayoutViewer::searchMarks(std::int32_t index) const
{
  std::vector<std::vector<NSPoint>> marks;
  for (const auto& polygon : impl_->marksOn(index)) {
    auto& points = marks.emplace_back();
    for (const auto& point : polygon)
      points.push_back({point.x(), point.y()});
  }
  return marks;
}

void FixedLayoutViewer::drawVisiblePages()
{
  impl_->drawVisible();
}

std::int64_t FixedLayoutViewer::drawingsMade() const
{
  return impl_->drawingsMade;
}

QWidget* FixedLayoutViewerWidget::widget(FixedLayoutViewer& viewer)
{
  auto& impl = viewer.impl();
  if (!impl.scrollArea) {
    impl.canvas = new PagesCanvas(&impl);
    impl.scrollArea = new PagesScrollArea(viewer, impl.canvas);
    impl.updateWidget();
  }
  return impl.scrollArea;
}

QImage FixedLayoutViewerWidget::pageImage(FixedLayoutViewer& viewer, std::int32_t index)
{
  return viewer.impl().drawing(index);
}
