#include "platform/appkit/graphics/NSGraphicsContextWithCGContext.h"

#include "platform/appkit/graphics/CGContext.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"

namespace {

// The context and the Core Graphics context whose painter it draws with, released together.
struct ContextOverCG {
  ContextOverCG(std::shared_ptr<CGContext> source, bool flipped)
      : cgContext(std::move(source)),
        context(std::make_shared<detail::GraphicsPort>(cgContext->port()->painter(), flipped))
  {
  }
  std::shared_ptr<CGContext> cgContext;
  NSGraphicsContext context;
};

} // namespace

std::shared_ptr<NSGraphicsContext> NSGraphicsContextWithCGContext(std::shared_ptr<CGContext> cgContext, bool flipped)
{
  if (!cgContext)
    return nullptr;
  auto holder = std::make_shared<ContextOverCG>(std::move(cgContext), flipped);
  return std::shared_ptr<NSGraphicsContext>(holder, &holder->context);
}
