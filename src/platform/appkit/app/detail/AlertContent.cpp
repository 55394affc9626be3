#include "platform/appkit/app/detail/AlertContent.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"

namespace detail {

void AlertContent::draw(NSRect)
{
  if (icon)
    icon->draw(iconRect);
  if (message)
    message->draw(messageRect);
  if (informative)
    informative->draw(informativeRect);
}

} // namespace detail
