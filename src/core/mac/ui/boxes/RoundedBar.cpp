#include "core/mac/ui/boxes/RoundedBar.h"

#include "platform/appkit/graphics/NSBezierPath.h"

void fillRoundedBar(NSRect bounds)
{
  auto bar = NSBezierPath::bezierPathWithRoundedRect(bounds, 2.0, 2.0);
  bar.setWindingRule(NSWindingRule::evenOdd);
  bar.addClip();
  bar.fill();
}
