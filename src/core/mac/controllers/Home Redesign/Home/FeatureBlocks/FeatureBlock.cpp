#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlock.h"

#include "core/mac/controllers/Home Redesign/Home/HomeStacks.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/app/Declarative.h"

FeatureBlock::FeatureBlock(FeatureBlocks featureBlock, std::function<void(FeatureBlocks)> action,
                           std::function<void(const UUID&)> focusMe, UUID myfocusID)
    : featureBlock(featureBlock), action(std::move(action)), focusMe(std::move(focusMe)), myfocusID(myfocusID)
{
}

std::shared_ptr<NSView> FeatureBlock::makeView(HostingContext&)
{
  const auto block = featureBlock;
  auto button = make<MouseCircleButton>(
      false, title(block), [action = action, block] { if (action) action(block); }, icon(block),
      [focusMe = focusMe, id = myfocusID] { if (focusMe) focusMe(id); });
  auto texts = HomeStacks::column({HomeStacks::text(title(block), NSFont::systemFont(20), textWidth),
                                   HomeStacks::text(body(block), NSFont::systemFont(14), textWidth)});
  texts->setContentHuggingPriority(1, NSLayoutConstraintOrientation::horizontal);
  auto tile = HomeStacks::padded(HomeStacks::row({HomeStacks::sized(button), texts}), margin, paletteAllOnes());
  // Its page's scroll reader finds the tile by the identity its focus reports.
  Declarative::id(tile, myfocusID);
  return tile;
}

std::shared_ptr<NSView> actingFeatureBlock(FeatureBlocks block, std::shared_ptr<LibraryCoordinator> libraryCoordinator,
                                           std::function<LocationsClient()> locations,
                                           std::function<void(const UUID&)> focusMe, HostingContext& context)
{
  FeatureBlock tile(
      block,
      [libraryCoordinator, locations](FeatureBlocks pressed) {
        spawn(&performAction, pressed, libraryCoordinator, locations());
      },
      [focusMe](const UUID& id) {
        if (focusMe)
          focusMe(id);
      },
      UUID());
  return tile.makeView(context);
}
