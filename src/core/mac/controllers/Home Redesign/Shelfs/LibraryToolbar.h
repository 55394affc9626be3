#pragma once

#include "platform/appkit/app/DeclarativeView.h"

#include <functional>
#include <memory>

class NSView;

// A one-row strip for a declarative library screen: its buttons at the trailing edge
// and, when the store is enabled, a divider and a Store button that runs the host's
// action. As high as its buttons need, as wide as it is offered.
class LibraryToolbar : public DeclarativeView {
public:
  LibraryToolbar(std::function<void()> storeTapped, bool shopNowEnabled);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

private:
  std::function<void()> storeTapped_;
  bool shopNowEnabled_;
};
