#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <cstdint>

// One page of the loaded content, for the margin: its top and height in content y.
struct JQContentPoiPageBoundary {
  std::int32_t pageIndex = 0;
  CGFloat yLocation = 0;
  CGFloat height = 0;
  // The last page of the loaded content.
  bool bottomPage = false;
};
