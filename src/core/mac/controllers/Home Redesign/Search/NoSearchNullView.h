#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

// The declarative search page before a search: the picture and the three lines that say
// what can be searched, as the page of the kit's own views shows them.
class NoSearchNullView : public DeclarativeView {
public:
  static constexpr CGFloat height = 459;

  std::shared_ptr<NSView> makeView(HostingContext& context) override;
};
