#include "platform/appkit/app/DeclarativeFonts.h"

#include "platform/appkit/graphics/NSFont.h"

namespace Declarative {

std::shared_ptr<NSFont> body(const EnvironmentValues& environment)
{
  return NSFont::systemFont(ScaledMetric(13).value(environment));
}

std::shared_ptr<NSFont> headline(const EnvironmentValues& environment)
{
  return NSFont::systemFont(ScaledMetric(13).value(environment), NSFont::Weight::bold);
}

std::shared_ptr<NSFont> subheadline(const EnvironmentValues& environment)
{
  return NSFont::systemFont(ScaledMetric(11).value(environment));
}

} // namespace Declarative
