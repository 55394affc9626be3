#pragma once

// Qt-based internals, shared by the platform's own sources and tests only: system code
// reaches the platform through headers without Qt.
#ifndef LEXISHELF_PLATFORM_INTERNALS
#error "a Qt-based platform internal header, not for system code"
#endif

#include "platform/appkit/graphics/CGColor.h"

#include <QColor>

namespace detail {

inline QColor qtColor(const CGColor& color) { return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha)); }
inline CGColor cgColorFrom(const QColor& color) { return {color.redF(), color.greenF(), color.blueF(), color.alphaF()}; }

} // namespace detail
