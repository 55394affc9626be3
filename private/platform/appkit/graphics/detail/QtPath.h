#pragma once

#include "platform/appkit/graphics/CGPath.h"

#include <QPainterPath>

namespace detail {

QPainterPath qtPath(const std::vector<CGPathElement>& elements, Qt::FillRule rule = Qt::WindingFill);

} // namespace detail
