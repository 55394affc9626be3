#include "platform/appkit/app/AdaptiveGridView.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell's size: what its constraints fit, or its frame where they say nothing.
NSSize measured(const NSView& cell)
{
  NSSize size = cell.fittingSize();
  if (size.width <= 0)
    size.width = cell.frame().width();
  if (size.height <= 0)
    size.height = cell.frame().height();
  return size;
}

// Rows run down from the top.
class GridDocumentView : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

} // namespace

AdaptiveGridView::AdaptiveGridView(NSRect frame, Columns columns, CGFloat rowSpacing, CGFloat inset)
    : NSScrollView(frame), columns_(columns), rowSpacing_(rowSpacing), inset_(inset)
{
}

AdaptiveGridView::~AdaptiveGridView() { NotificationCenter::defaultCenter().removeObserver(this); }

void AdaptiveGridView::didMake()
{
  NSScrollView::didMake();
  setDocumentView(make<GridDocumentView>(NSRect{0, 0, bounds().width(), 0}));
  const auto clip = contentView();
  clip->setPostsBoundsChangedNotifications(true);
  std::weak_ptr<NSView> weakSelf = std::static_pointer_cast<NSView>(shared_from_this());
  NotificationCenter::defaultCenter().addObserver(
      this,
      [weakSelf](const Notification&) {
        if (auto self = std::static_pointer_cast<AdaptiveGridView>(weakSelf.lock()))
          self->tileCells();
      },
      std::string(NSView::boundsDidChangeNotification), clip);
}

std::size_t AdaptiveGridView::columnCount(CGFloat width, const Columns& columns)
{
  const CGFloat pitch = columns.minimum + columns.columnSpacing;
  if (pitch <= 0)
    return 1;
  const auto count = static_cast<std::size_t>(std::floor((width + columns.columnSpacing) / pitch));
  return std::max<std::size_t>(1, count);
}

CGFloat AdaptiveGridView::contentWidth() const { return std::max<CGFloat>(0, contentView()->bounds().width() - 2 * inset_); }

std::size_t AdaptiveGridView::columnCount() const { return columnCount(contentWidth(), columns_); }

CGFloat AdaptiveGridView::columnWidth() const
{
  const auto count = static_cast<CGFloat>(columnCount());
  CGFloat width = (contentWidth() - (count - 1) * columns_.columnSpacing) / count;
  if (columns_.maximum)
    width = std::min(width, *columns_.maximum);
  return std::max(width, columns_.minimum);
}

NSRect AdaptiveGridView::slot(std::size_t index) const
{
  const std::size_t count = columnCount();
  const CGFloat width = columnWidth();
  // Columns held at their maximum leave room over: the grid sits in the middle.
  const CGFloat used = count * width + (count - 1) * columns_.columnSpacing;
  const CGFloat left = inset_ + std::max<CGFloat>(0, (contentWidth() - used) / 2);
  const auto row = static_cast<CGFloat>(index / count);
  const auto column = static_cast<CGFloat>(index % count);
  return {left + column * (width + columns_.columnSpacing), inset_ + row * (rowHeight_ + rowSpacing_), width,
          rowHeight_};
}

void AdaptiveGridView::setItems(std::size_t count, MakeCell makeCell)
{
  for (const auto& [index, cell] : cells_)
    cell->removeFromSuperview();
  cells_.clear();
  fittingSizes_.clear();
  count_ = count;
  makeCell_ = std::move(makeCell);
  rowHeight_ = 0;
  tileCells();
}

void AdaptiveGridView::setFrame(NSRect frame)
{
  NSScrollView::setFrame(frame);
  // A new width reflows the columns; a new height shows other rows.
  tileCells();
}

void AdaptiveGridView::updateDocumentSize()
{
  const std::size_t rows = count_ == 0 ? 0 : (count_ + columnCount() - 1) / columnCount();
  const CGFloat height = rows == 0 ? 0 : 2 * inset_ + rows * rowHeight_ + (rows - 1) * rowSpacing_;
  const auto document = documentView();
  const NSSize size{contentView()->bounds().width(), height};
  if (document->frame().size.width != size.width || document->frame().size.height != size.height)
    document->setFrame({{0, 0}, size});
}

void AdaptiveGridView::tileCells()
{
  const auto document = documentView();
  if (!document || tiling_)
    return;
  tiling_ = true;
  const std::size_t columns = columnCount();
  // The first cell tells how high a row is before any row can be placed.
  if (count_ > 0 && rowHeight_ <= 0 && makeCell_) {
    auto first = makeCell_(0);
    fittingSizes_[0] = measured(*first);
    rowHeight_ = std::max<CGFloat>(1, fittingSizes_[0].height);
    cells_[0] = first;
    document->addSubview(first);
  }
  updateDocumentSize();
  const NSRect visible = contentView()->bounds();
  std::size_t firstRow = 0;
  std::size_t lastRow = 0;
  const CGFloat pitch = rowHeight_ + rowSpacing_;
  if (count_ > 0 && pitch > 0) {
    const std::size_t rows = (count_ + columns - 1) / columns;
    const CGFloat top = std::max<CGFloat>(0, visible.minY() - inset_);
    const CGFloat bottom = std::max<CGFloat>(0, visible.maxY() - inset_);
    // A row whose cells end where the visible area begins, or begin where it ends, is
    // out of sight.
    auto first = static_cast<std::size_t>(std::floor(top / pitch));
    if (top - first * pitch >= rowHeight_)
      ++first;
    const auto last = static_cast<std::size_t>(std::max<CGFloat>(0, std::ceil(bottom / pitch) - 1));
    firstRow = std::min(rows - 1, first);
    lastRow = std::min(rows - 1, std::max(first, last));
  }
  const std::size_t firstIndex = firstRow * columns;
  const std::size_t endIndex = count_ == 0 ? 0 : std::min(count_, (lastRow + 1) * columns);
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (it->first < firstIndex || it->first >= endIndex) {
      it->second->removeFromSuperview();
      fittingSizes_.erase(it->first);
      it = cells_.erase(it);
    } else {
      ++it;
    }
  }
  bool taller = false;
  for (std::size_t index = firstIndex; index < endIndex && makeCell_; ++index) {
    auto& cell = cells_[index];
    if (!cell) {
      cell = makeCell_(index);
      document->addSubview(cell);
      fittingSizes_[index] = measured(*cell);
    }
    const NSSize fitting = fittingSizes_[index];
    if (fitting.height > rowHeight_) {
      rowHeight_ = fitting.height;
      taller = true;
    }
  }
  for (auto& [index, cell] : cells_) {
    const NSRect place = slot(index);
    const NSSize fitting = fittingSizes_[index];
    const CGFloat width = fitting.width > 0 && fitting.width < place.width() ? fitting.width : place.width();
    cell->setFrame({place.minX() + (place.width() - width) / 2, place.minY(), width, place.height()});
  }
  tiling_ = false;
  // A taller cell moved every row down: the rows in sight may be others now.
  if (taller)
    tileCells();
}
