#include "core/mac/controllers/Library/SidebarTabView.h"

#include "core/mac/controllers/Home Redesign/Shelfs/TabIcon.h"
#include "core/mac/controllers/Library/SidebarEntryView.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"

SidebarTabView::SidebarTabView(bool hovered, Tab tab, Selection selection, CGFloat iconSize, long maxLines)
    : hovered(hovered), tab(tab), selection(std::move(selection)), iconSize(iconSize), maxLines(maxLines)
{
}

std::shared_ptr<NSView> SidebarTabView::makeView(HostingContext& context)
{
  const bool selected = selection.get && selection.get() == tab;
  return make<SidebarEntryView>(width, title(tab), icon(tab), iconSize.value(context.environment()), maxLines, selected,
                                [set = selection.set, tab = tab] {
                                  if (set)
                                    set(tab);
                                });
}
