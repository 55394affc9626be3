#pragma once

// Qt-based internals, shared by the platform's own sources and tests only: system code
// reaches the platform through headers without Qt.
#ifndef LEXISHELF_PLATFORM_INTERNALS
#error "a Qt-based platform internal header, not for system code"
#endif

#include "platform/appkit/graphics/CGPath.h"

#include <QPainterPath>

namespace detail {

QPainterPath qtPath(const std::vector<CGPathElement>& elements, Qt::FillRule rule = Qt::WindingFill);

} // namespace detail
