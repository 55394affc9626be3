#pragma once

#include <memory>

class NSPopover;

namespace detail {

class SheetWindow;

// How a presented view controller is shown: in a sheet or in a popover, each owned
// by the presentation.
struct Presentation {
  std::shared_ptr<SheetWindow> sheet;
  std::shared_ptr<NSPopover> popover;
};

} // namespace detail
