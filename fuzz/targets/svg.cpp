// An SVG figure (plain or gzipped) through the picture filter and the renderer the
// figure viewer draws with, and a viewBox read on its own.
#include "support/FuzzInput.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/webkit/SVGRenderer.h"

#include <cmath>
#include <cstdlib>

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const auto box = SVGRenderer::sizeFromViewBox(FuzzInput::text(data, size));
  if (!(std::isfinite(box.width) && std::isfinite(box.height) && box.width > 0 && box.height > 0))
    std::abort();
  // Small pictures keep the runs fast; the size only scales the drawing.
  (void)SVGRenderer::render(Data(data, data + size), NSSize{96, 96});
  return 0;
}
