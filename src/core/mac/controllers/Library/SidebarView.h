#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/EnvironmentValues.h"

#include <memory>
#include <string>

class LibraryCoordinator;
class LibraryViewModel_V2;

// The declarative library sidebar. An early form until the sidebar is built: it keeps
// its fields and draws an empty column of the library's colour, as high as the sidebar
// with or without the Explore tab.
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
