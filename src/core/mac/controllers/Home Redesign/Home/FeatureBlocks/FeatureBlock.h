#pragma once

#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocks.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/UUID.h"

#include <functional>
#include <memory>

class LibraryCoordinator;
struct LocationsClient;

// The declarative tile of one feature block: the block's icon as a round button beside
// its title and body, on a white card. Only the button acts: a click, Return or Space
// runs the action with the block, taking the keyboard focus calls focusMe with the
// tile's focus identity.
class FeatureBlock : public DeclarativeView {
public:
  static constexpr CGFloat margin = 20;
  static constexpr CGFloat textWidth = 220;

  FeatureBlock(FeatureBlocks featureBlock, std::function<void(FeatureBlocks)> action,
               std::function<void(const UUID&)> focusMe, UUID myfocusID);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const FeatureBlocks featureBlock;
  const std::function<void(FeatureBlocks)> action;
  const std::function<void(const UUID&)> focusMe;
  const UUID myfocusID;
};

// The view of a tile whose press runs its block's action in a task, with the coordinator
// and the locations client that `locations` resolves at the press; it draws a new focus
// identity and hands it to focusMe when it takes the focus.
std::shared_ptr<NSView> actingFeatureBlock(FeatureBlocks block, std::shared_ptr<LibraryCoordinator> libraryCoordinator,
                                           std::function<LocationsClient()> locations,
                                           std::function<void(const UUID&)> focusMe, HostingContext& context);
