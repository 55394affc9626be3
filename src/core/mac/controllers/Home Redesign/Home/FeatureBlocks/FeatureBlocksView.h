#pragma once

#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlockRows.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/UUID.h"

#include <functional>
#include <memory>
#include <optional>

class LibraryCoordinator;

// The declarative row of feature blocks: the header and line of the AppKit row above
// the row's tiles, two for the library row. Each evaluation draws new focus identities
// for its tiles; a tile taking the keyboard focus hands its identity to focusMe.
class FeatureBlocksView : public DeclarativeView {
public:
  static constexpr CGFloat margin = 33;

  FeatureBlocksView(std::shared_ptr<LibraryCoordinator> libraryCoordinator, bool readAndStudy,
                    std::optional<bool> haveBooks, std::optional<bool> hasExplore,
                    std::optional<bool> showTovarinStore, std::function<void(const UUID&)> focusMe);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const std::shared_ptr<LibraryCoordinator> libraryCoordinator;
  const FeatureBlockRowInputs inputs;
  const std::function<void(const UUID&)> focusMe;

private:
  DEPENDENCY(LocationsClient, locations_);
};
