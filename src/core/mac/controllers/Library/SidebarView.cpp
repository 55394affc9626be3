#include "core/mac/controllers/Library/SidebarView.h"

#include "core/mac/controllers/Library/SidebarButtonView.h"
#include "core/mac/controllers/Library/SidebarButtons.h"
#include "core/mac/controllers/Library/SidebarTabView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat width = 220;
constexpr CGFloat headerHeight = 58;
constexpr CGFloat headerPadding = 20;
constexpr CGFloat listSpacing = 10;
constexpr CGFloat endSpace = 20;

// The sidebar's column: the header over the scrolling list. The list is as tall as the
// list area, or its least height when the area is shorter; in a taller area a flexible
// space puts the buttons at its foot.
class SidebarColumn : public FlippedBasicView {
public:
  SidebarColumn(CGFloat leastHeight) : FlippedBasicView(NSRect{0, 0, width, 720}), leastHeight_(leastHeight) {}

  std::shared_ptr<NSView> header;
  std::shared_ptr<BasicScrollView> scroll;
  std::shared_ptr<FlippedBasicView> list;
  std::vector<std::shared_ptr<NSView>> top;
  std::vector<std::shared_ptr<NSView>> bottom;

  void setFrame(NSRect frame) override
  {
    const bool resized = frame.size != this->frame().size;
    FlippedBasicView::setFrame(frame);
    if (resized)
      layOut();
  }

  // Whether the flexible space stands between the tabs and the buttons.
  bool hasFlexibleSpace() const { return flexible_; }

  void layOut()
  {
    if (!scroll)
      return;
    const NSRect all = bounds();
    header->setFrame({0, 0, all.width(), headerHeight});
    const CGFloat areaHeight = std::max<CGFloat>(0, all.height() - headerHeight);
    scroll->setFrame({0, headerHeight, all.width(), areaHeight});
    const CGFloat listHeight = std::max(areaHeight, leastHeight_);
    flexible_ = areaHeight > leastHeight_;
    list->setFrame({0, 0, all.width(), listHeight});
    CGFloat y = 0;
    for (const auto& view : top) {
      view->setFrame({0, y, all.width(), view->frame().height()});
      y += view->frame().height() + listSpacing;
    }
    CGFloat buttonsHeight = 0;
    for (const auto& view : bottom)
      buttonsHeight += view->frame().height() + listSpacing;
    if (flexible_)
      y = listHeight - endSpace - buttonsHeight;
    for (const auto& view : bottom) {
      view->setFrame({0, y, all.width(), view->frame().height()});
      y += view->frame().height() + listSpacing;
    }
  }

private:
  CGFloat leastHeight_;
  bool flexible_ = false;
};

std::shared_ptr<NSView> divider()
{
  auto line = make<NSBox>(NSRect{0, 0, width, 1});
  line->setBoxType(NSBoxType::separator);
  return line;
}

} // namespace

SidebarView::SidebarView(std::shared_ptr<LibraryViewModel_V2> viewModel, std::string appBrand, std::string storeURL,
                         ScaledMetric iconSize, const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         CGFloat heightWithExplore, CGFloat heightWithoutExplore)
    : viewModel(std::move(viewModel)), appBrand(std::move(appBrand)), storeURL(std::move(storeURL)),
      iconSize(iconSize), libraryCoordinator(libraryCoordinator), heightWithExplore(heightWithExplore),
      heightWithoutExplore(heightWithoutExplore)
{
}

std::shared_ptr<NSView> SidebarView::makeView(HostingContext& context)
{
  assertMainThread("SidebarView.body");
  if (viewModel)
    context.observe(*viewModel);
  const bool explore = viewModel && viewModel->hasExplore.value();
  auto column = make<SidebarColumn>(explore ? heightWithExplore : heightWithoutExplore);

  // Header: the logo and the brand name.
  auto header = make<NSView>(NSRect{0, 0, width, headerHeight});
  const CGFloat logoSide = iconSize.value(context.environment());
  auto logo = make<NSImageView>(NSRect{headerPadding, (headerHeight - logoSide) / 2, logoSide, logoSide});
  logo->setImage(NSImage::imageNamed("logo_sign_in"));
  logo->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  header->addSubview(logo);
  auto brand = NSTextField::labelWithString(appBrand);
  brand->setFont(NSFont::systemFont(18, NSFont::Weight::semibold));
  const NSSize brandSize = brand->fittingSize();
  const CGFloat brandX = headerPadding + logoSide + 8;
  brand->setFrame({brandX, (headerHeight - brandSize.height) / 2, width - brandX - headerPadding, brandSize.height});
  header->addSubview(brand);
  column->header = header;
  column->addSubview(header);

  // The list area.
  auto scroll = make<BasicScrollView>(NSRect{0, headerHeight, width, 600});
  // The indicator shows while the list scrolls.
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  scroll->setBorderWidth(0);
  scroll->setBackgroundColor(paletteTOCBackground());
  auto clip = make<FlippedClipped>(NSRect{0, 0, width, 600});
  clip->setAcceptsFirst(false);
  scroll->setContentView(clip);
  auto list = make<FlippedBasicView>(NSRect{0, 0, width, 600});
  list->setBackgroundColor(paletteTOCBackground());
  scroll->setDocumentView(list);
  column->scroll = scroll;
  column->list = list;
  column->addSubview(scroll);

  const std::weak_ptr<LibraryViewModel_V2> model = viewModel;
  const SidebarTabView::Selection selection{
      [model] {
        const auto library = model.lock();
        return library ? library->selectedTab.value() : Tab::home;
      },
      [model](Tab tab) {
        if (const auto library = model.lock())
          library->selectedTab = tab;
      }};
  const auto addTab = [&](Tab tab, long maxLines) {
    SidebarTabView view(false, tab, selection, iconSize.baseValue(), maxLines);
    auto made = view.makeView(context);
    list->addSubview(made);
    column->top.push_back(made);
  };
  addTab(Tab::home, 1);
  if (explore)
    addTab(Tab::explore, 1);
  addTab(Tab::search, 1);
  auto heading = NSTextField::wrappingLabelWithString(NSLocalizedString("My Shelves"));
  // A heading, not text to select: Tab passes it by.
  heading->setSelectable(false);
  heading->setFont(NSFont::systemFont(12));
  heading->setTextColor(paletteNormalText());
  heading->setPreferredMaxLayoutWidth(width - 30);
  auto headingRow = make<NSView>(NSRect{0, 0, width, std::ceil(heading->fittingSize().height)});
  heading->setFrame({30, 0, width - 30, headingRow->frame().height()});
  headingRow->addSubview(heading);
  list->addSubview(headingRow);
  column->top.push_back(headingRow);
  addTab(Tab::myLibrary, 2);
  addTab(Tab::favorites, 2);

  const std::weak_ptr<LibraryCoordinator> coordinator = libraryCoordinator;
  const auto handler = [coordinator](SidebarButtons button) { press(button, coordinator); };
  const auto addButton = [&](SidebarButtons button) {
    SidebarButtonView view(false, button, handler, iconSize.baseValue());
    auto made = view.makeView(context);
    list->addSubview(made);
    column->bottom.push_back(made);
  };
  const auto addDivider = [&] {
    auto line = divider();
    list->addSubview(line);
    column->bottom.push_back(line);
  };
  addButton(SidebarButtons::store);
  addDivider();
  addButton(SidebarButtons::myAccount);
  addButton(SidebarButtons::help);
  addButton(SidebarButtons::feedback);
  addDivider();
  addButton(SidebarButtons::signOut);
  column->layOut();
  return column;
}
