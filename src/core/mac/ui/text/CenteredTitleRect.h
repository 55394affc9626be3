#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

// The centring rule of the kit's text-field cells: the platform's title rectangle t of
// the bounds b, moved to start at b's origin plus half of what the text of height
// `textHeight` leaves free, and shortened by as much. Nothing is clamped.
inline NSRect centredTitleRect(NSRect bounds, NSRect platformTitleRect, CGFloat textHeight)
{
  const CGFloat offset = (platformTitleRect.height() - textHeight) * 0.5;
  return {platformTitleRect.minX(), bounds.minY() + offset, platformTitleRect.width(),
          platformTitleRect.height() - offset};
}
