#include "platform/appkit/graphics/NSGraphicsContext.h"

#include "platform/appkit/graphics/CGContext.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

namespace {

std::shared_ptr<NSGraphicsContext>& currentContext()
{
  static std::shared_ptr<NSGraphicsContext> storage;
  static auto& value = TestHooks::clearedBeforeEachTest(storage);
  return value;
}

} // namespace

NSGraphicsContext::NSGraphicsContext(std::shared_ptr<detail::GraphicsPort> port) : port_(std::move(port)) {}

NSGraphicsContext::~NSGraphicsContext() = default;

std::shared_ptr<NSGraphicsContext> NSGraphicsContext::current()
{
  assertMainThread("NSGraphicsContext::current");
  return currentContext();
}

void NSGraphicsContext::setCurrent(std::shared_ptr<NSGraphicsContext> context)
{
  assertMainThread("NSGraphicsContext::setCurrent");
  currentContext() = std::move(context);
}

void NSGraphicsContext::saveGraphicsState() { port_->save(); }
void NSGraphicsContext::restoreGraphicsState() { port_->restore(); }

NSCompositingOperation NSGraphicsContext::compositingOperation() const { return port_->state().compositingOperation; }

void NSGraphicsContext::setCompositingOperation(NSCompositingOperation operation)
{
  port_->state().compositingOperation = operation;
}

NSImageInterpolation NSGraphicsContext::imageInterpolation() const { return port_->state().imageInterpolation; }

void NSGraphicsContext::setImageInterpolation(NSImageInterpolation interpolation)
{
  port_->state().imageInterpolation = interpolation;
  port_->painter().setRenderHint(QPainter::SmoothPixmapTransform, interpolation != NSImageInterpolation::none);
}

bool NSGraphicsContext::shouldAntialias() const { return port_->painter().testRenderHint(QPainter::Antialiasing); }

void NSGraphicsContext::setShouldAntialias(bool antialias)
{
  port_->painter().setRenderHint(QPainter::Antialiasing, antialias);
}

bool NSGraphicsContext::isFlipped() const { return port_->isFlipped(); }

std::shared_ptr<CGContext> NSGraphicsContext::cgContext()
{
  if (!cgContext_)
    cgContext_ = std::make_shared<CGContext>(port_);
  return cgContext_;
}
