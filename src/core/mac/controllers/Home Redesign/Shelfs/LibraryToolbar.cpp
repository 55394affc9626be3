#include "core/mac/controllers/Home Redesign/Shelfs/LibraryToolbar.h"

#include "core/mac/ui/declarative/ToolbarButtonView.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/ShapeView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

#include <vector>

namespace {

// A row whose items keep their widths and stand at the trailing edge, centred
// vertically, the stack's spacing apart; a divider takes the row's height.
class TrailingRow : public NSView {
public:
  TrailingRow(NSRect frame, std::vector<std::shared_ptr<NSView>> items) : NSView(frame), items_(std::move(items)) {}

  void didMake() override
  {
    NSView::didMake();
    for (const auto& item : items_)
      addSubview(item);
    layout();
  }

  NSSize intrinsicContentSize() const override { return {NSViewNoIntrinsicMetric, height()}; }

  void layout() override
  {
    NSView::layout();
    CGFloat x = bounds().width();
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
      const bool divider = std::dynamic_pointer_cast<ShapeView>(*item) != nullptr;
      const NSSize size{(*item)->frame().width(), divider ? bounds().height() : (*item)->frame().height()};
      x -= size.width;
      (*item)->setFrame({x, (bounds().height() - size.height) / 2, size.width, size.height});
      x -= Declarative::defaultSpacing;
    }
  }

  void setFrame(NSRect frame) override
  {
    NSView::setFrame(frame);
    layout();
  }

  CGFloat height() const
  {
    CGFloat tallest = 0;
    for (const auto& item : items_)
      if (!std::dynamic_pointer_cast<ShapeView>(item))
        tallest = std::max(tallest, item->frame().height());
    return tallest;
  }

private:
  std::vector<std::shared_ptr<NSView>> items_;
};

} // namespace

LibraryToolbar::LibraryToolbar(std::function<void()> storeTapped, bool shopNowEnabled)
    : storeTapped_(std::move(storeTapped)), shopNowEnabled_(shopNowEnabled)
{
}

std::shared_ptr<NSView> LibraryToolbar::makeView(HostingContext& context)
{
  std::vector<std::shared_ptr<NSView>> items;
  if (shopNowEnabled_) {
    auto divider = make<ShapeView>(NSRect{0, 0, 1, 0}, ShapeView::Kind::rectangle);
    divider->setFillColor(NSColor::systemGray()->withAlphaComponent(0.4));
    items.push_back(divider);
    items.push_back(make<ToolbarButtonView>(NSLocalizedString("Store"), NSLocalizedString("Visit our online store"),
                                            NSImage::imageNamed("IconsMiscellaneoustag"), storeTapped_, 1,
                                            context.environment()));
  }
  auto row = make<TrailingRow>(NSRect{}, std::move(items));
  row->setFrameSize({row->frame().width(), row->height()});
  return row;
}
