#include "core/mac/controllers/Library/SidebarView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/views/make.h"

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
  if (viewModel)
    context.observe(*viewModel);
  const bool explore = viewModel && viewModel->hasExplore.value();
  auto column = make<BasicView>(NSRect{0, 0, 220, explore ? heightWithExplore : heightWithoutExplore});
  column->setBackgroundColor(paletteTOCBackground());
  return column;
}
