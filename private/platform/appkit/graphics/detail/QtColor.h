#pragma once

#include "platform/appkit/graphics/CGColor.h"

#include <QColor>

namespace detail {

inline QColor qtColor(const CGColor& color) { return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha)); }
inline CGColor cgColorFrom(const QColor& color) { return {color.redF(), color.greenF(), color.blueF(), color.alphaF()}; }

} // namespace detail
