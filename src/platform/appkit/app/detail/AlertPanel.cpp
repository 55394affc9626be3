#include "platform/appkit/app/detail/AlertPanel.h"

#include "platform/appkit/app/detail/AlertButton.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/Localization.h"

namespace detail {

void AlertPanel::keyDown(const NSEvent& event)
{
  const auto code = event.keyCode();
  if (code == NSKeyCode::returnKey || code == NSKeyCode::keypadEnter) {
    for (auto& button : buttons_)
      if (button->isDefault()) {
        button->performClick();
        return;
      }
  } else if (code == NSKeyCode::escape) {
    const std::string cancel = NSLocalizedString("Cancel");
    for (auto& button : buttons_)
      if (button->title() == "Cancel" || button->title() == cancel) {
        button->performClick();
        return;
      }
  }
  NSPanel::keyDown(event);
}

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
