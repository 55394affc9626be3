#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksView.h"

#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlock.h"
#include "core/mac/controllers/Home Redesign/Home/HomeStacks.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/foundation/TaskHandle.h"

FeatureBlocksView::FeatureBlocksView(std::shared_ptr<LibraryCoordinator> libraryCoordinator, bool readAndStudy,
                                     std::optional<bool> haveBooks, std::optional<bool> hasExplore,
                                     std::optional<bool> showTovarinStore, std::function<void(const UUID&)> focusMe)
    : libraryCoordinator(std::move(libraryCoordinator)),
      inputs{readAndStudy, haveBooks, hasExplore, showTovarinStore}, focusMe(std::move(focusMe))
{
}

std::shared_ptr<NSView> FeatureBlocksView::makeView(HostingContext& context)
{
  using namespace HomeStacks;
  const auto copy = std::make_shared<FeatureBlocksView>(*this);
  std::vector<std::shared_ptr<NSView>> tiles;
  for (const auto block : rowBlocks(inputs, true))
    tiles.push_back(actingFeatureBlock(
        block, libraryCoordinator, [copy] { return copy->locations_(); }, focusMe, context));
  return padded(column({text(rowHeader(inputs), NSFont::systemFont(20), 800),
                        text(rowDescription(inputs), NSFont::systemFont(14), 800), row(tiles)}),
                margin);
}
