#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class LibraryCoordinator;
class LibraryViewModel_V2;

// The declarative "Recent Activity" row: the first two books of the coordinator's list
// as cards, and "View All Books", leading to My Library, when the list holds three or
// more. It is drawn again when the library model announces a change and whenever the
// coordinator sends a new list.
class RecentActivityView : public DeclarativeView {
public:
  static constexpr CGFloat margin = 33;

  RecentActivityView(std::shared_ptr<LibraryViewModel_V2> viewModel,
                     std::shared_ptr<LibraryCoordinator> libraryCoordinator);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const std::shared_ptr<LibraryViewModel_V2> viewModel;
  const std::shared_ptr<LibraryCoordinator> libraryCoordinator;
};
