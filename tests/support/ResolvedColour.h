#pragma once

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"

#include <QColor>

#include <memory>

// A colour as the light or the dark look resolves it, for comparing with a picture's pixels.
inline QColor resolved(const std::shared_ptr<NSColor>& color, bool dark)
{
  NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  const auto value = color->cgColor();
  NSApp->setAppearance(nullptr);
  return QColor::fromRgbF(float(value.red), float(value.green), float(value.blue));
}
