#pragma once

#include "platform/lexivane/viewer/fixed/FixedLayoutViewer.h"

#include <QImage>

class QWidget;

namespace FixedLayoutViewerWidget {

// The viewer's widget (a scroll area over the pages), made on first use. Whoever
// reparents it owns it; otherwise the viewer deletes it.
QWidget* widget(FixedLayoutViewer& viewer);
// The page drawing kept for that page at the current scale (drawn now if need be); a
// null image for a page that cannot be drawn.
QImage pageImage(FixedLayoutViewer& viewer, std::int32_t index);

} // namespace FixedLayoutViewerWidget
