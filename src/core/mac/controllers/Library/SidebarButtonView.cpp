#include "core/mac/controllers/Library/SidebarButtonView.h"

#include "core/mac/controllers/Library/SidebarEntryView.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"

SidebarButtonView::SidebarButtonView(bool hovered, SidebarButtons button, std::function<void(SidebarButtons)> action,
                                     CGFloat iconSize)
    : hovered(hovered), tintedImage(std::make_shared<NSImage>(NSSize{0, 0})), hoveredTintedImage(std::make_shared<NSImage>(NSSize{0, 0})),
      iconSize(iconSize), button(button), action(std::move(action))
{
}

std::shared_ptr<NSView> SidebarButtonView::makeView(HostingContext& context)
{
  colorScheme = context.environment().colorScheme;
  auto entry = make<SidebarEntryView>(width, title(button), icon(button), iconSize.value(context.environment()), 0,
                                      false, [action = action, button = button] {
                                        if (action)
                                          action(button);
                                      });
  return entry;
}
