#include "core/mac/ui/declarative/ScaledFont.h"

#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSView.h"
#include "platform/foundation/MainThread.h"

ScaledFont::ScaledFont(std::string name, double size, const EnvironmentValues& environment)
    : sizeCategory(environment.sizeCategory), name(std::move(name)), size(size),
      textSizeFactor_(environment.textSizeFactor)
{
}

std::shared_ptr<NSView> ScaledFont::body(const std::shared_ptr<NSView>& content) const
{
  assertMainThread("ScaledFont.body");
  const CGFloat scaled = size * textSizeFactor_;
  auto font = NSFont::fontWithName(name, scaled);
  content->setEnvironmentFont(font ? font : NSFont::systemFont(scaled));
  return content;
}

std::shared_ptr<NSView> scaledFont(const std::shared_ptr<NSView>& view, const std::string& name, double size,
                                   const EnvironmentValues& environment)
{
  assertMainThread("scaledFont");
  return ScaledFont(name, size, environment).body(view);
}
