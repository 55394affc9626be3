#pragma once

#include "platform/appkit/controls/NSScrollView.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// A declarative lazy vertical grid of adaptive columns in its own scroll view: as many
// columns of at least `minimum` points (and at most `maximum`, when given) as the
// offered width holds, `columnSpacing` apart, filling that width; rows `rowSpacing`
// apart; the whole grid inset by `inset` on every side. It reflows when its width
// changes and makes cells only for the rows in sight (made cells of rows that scroll
// away are dropped). A cell is centred in its column slot at its fitting width (its
// frame's where its constraints give none; the slot's width when it is wider); every
// row is as high as the tallest cell made so far.
class AdaptiveGridView : public NSScrollView {
public:
  using MakeCell = std::function<std::shared_ptr<NSView>(std::size_t index)>;

  struct Columns {
    CGFloat minimum = 0;
    std::optional<CGFloat> maximum;
    CGFloat columnSpacing = 8;
  };

  AdaptiveGridView(NSRect frame, Columns columns, CGFloat rowSpacing, CGFloat inset);
  ~AdaptiveGridView() override;
  void didMake() override;

  // Drops every cell and shows `count` items anew.
  void setItems(std::size_t count, MakeCell makeCell);

  // Columns that a width holds: at least one.
  static std::size_t columnCount(CGFloat width, const Columns& columns);
  std::size_t columnCount() const;
  CGFloat columnWidth() const;
  CGFloat rowHeight() const { return rowHeight_; }
  std::size_t itemCount() const { return count_; }
  // The cells now made, by item index.
  const std::map<std::size_t, std::shared_ptr<NSView>>& cells() const { return cells_; }

  void setFrame(NSRect frame) override;

private:
  CGFloat contentWidth() const;
  NSRect slot(std::size_t index) const;
  void updateDocumentSize();
  // Makes the cells of the rows in sight, drops the others, and places them.
  void tileCells();

  Columns columns_;
  CGFloat rowSpacing_;
  CGFloat inset_;
  std::size_t count_ = 0;
  MakeCell makeCell_;
  CGFloat rowHeight_ = 0;
  std::map<std::size_t, std::shared_ptr<NSView>> cells_;
  // Measured once, when a cell is made.
  std::map<std::size_t, NSSize> fittingSizes_;
  bool tiling_ = false;
};
