#include "platform/appkit/graphics/detail/FocusView.h"

namespace detail {

namespace {
NSView* current = nullptr;
}

NSView* focusView() { return current; }

FocusViewScope::FocusViewScope(NSView* view) : previous_(current) { current = view; }

FocusViewScope::~FocusViewScope() { current = previous_; }

} // namespace detail
