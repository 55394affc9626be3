#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/EnvironmentValues.h"

#include <memory>
#include <string>

class LibraryCoordinator;
class LibraryViewModel_V2;

// The declarative library sidebar: the logo and brand name over a scrolling list of the
// page tabs (Explore when the account has it), the "My Shelves" heading with My Library
// and Favorites, and the five action buttons between dividers. The list keeps a least
// height (470 with Explore, 420 without) and scrolls below it; in a taller area the
// buttons stand at its foot. Drawn again whenever the library model publishes.
class SidebarView : public DeclarativeView {
public:
  SidebarView(std::shared_ptr<LibraryViewModel_V2> viewModel, std::string appBrand, std::string storeURL,
              ScaledMetric iconSize, const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
              CGFloat heightWithExplore, CGFloat heightWithoutExplore);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const std::shared_ptr<LibraryViewModel_V2> viewModel;
  const std::string appBrand;
  const std::string storeURL;
  const ScaledMetric iconSize;
  const std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  const CGFloat heightWithExplore;
  const CGFloat heightWithoutExplore;
};
