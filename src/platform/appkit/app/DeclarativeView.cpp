#include "platform/appkit/app/DeclarativeView.h"

bool DeclarativeView::updateView(NSView&, HostingContext&) { return false; }
