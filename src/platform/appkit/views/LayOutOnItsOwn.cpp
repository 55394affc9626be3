#include "platform/appkit/views/LayOutOnItsOwn.h"

#include "platform/appkit/views/detail/LayoutEngine.h"

void layOutOnItsOwn(NSView& view) { detail::LayoutEngine::layOutOnItsOwn(view); }
