#pragma once

#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/UUID.h"

#include <functional>
#include <memory>

class LibraryCoordinator;

// The declarative closing section: the reader-help tiles under "Read & Study" beside
// the promotion of the study-question feature, whose Learn More button alone opens the
// product page. Each evaluation draws new focus identities for the tiles.
class FeatureSideBlockView : public DeclarativeView {
public:
  static constexpr CGFloat margin = 33;
  static constexpr CGFloat panelMargin = 20;
  static constexpr CGFloat minimumPanelWidth = 250;
  static constexpr CGFloat minimumAreaHeight = 300;
  static constexpr CGFloat overlayOpacity = 0.9;

  FeatureSideBlockView(std::shared_ptr<LibraryCoordinator> libraryCoordinator,
                       std::function<void(const UUID&)> focusMe);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const std::shared_ptr<LibraryCoordinator> libraryCoordinator;
  const std::function<void(const UUID&)> focusMe;

private:
  DEPENDENCY(LocationsClient, locations_);
};
