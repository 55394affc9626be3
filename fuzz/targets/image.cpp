// A raster picture of a book (a figure, a cover, the service's cover file) as the
// framework decodes it: at its own size, and scaled for a cover and a thumbnail. What
// decodes is a PNG of a sensible size; anything else is no picture.
#include "support/FuzzInput.h"

#include "platform/lexivane/base/JQImage.h"

#include <algorithm>
#include <cstdlib>

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const JQImage::Bytes bytes(data, data + size);
  for (const std::int32_t longSide : {0, 256, 64}) {
    const auto image = JQImage::decode(bytes, longSide);
    if (!image)
      continue;
    if (image->getWidth() <= 0 || image->getHeight() <= 0)
      std::abort();
    if (!image->isSvg() && longSide > 0 && std::max(image->getWidth(), image->getHeight()) > longSide)
      std::abort();
    const auto& png = image->getPNGData();
    if (png.size() < 8 || png[0] != 0x89 || png[1] != 'P')
      std::abort();
  }
  return 0;
}
