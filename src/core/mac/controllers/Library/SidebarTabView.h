#pragma once

#include "core/shared/viewmodels/library_v2/Tab.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/EnvironmentValues.h"

#include <functional>
#include <memory>

// The declarative view of one page tab of the library sidebar: its icon (when the page
// has one) and title, lit while its page is the selected one or under the pointer, a ring
// while it holds the keyboard focus; a click, Return or Space writes its page into the
// selection, also when it is selected already.
class SidebarTabView : public DeclarativeView {
public:
  struct Selection {
    std::function<Tab()> get;
    std::function<void(Tab)> set;
  };

  SidebarTabView(bool hovered, Tab tab, Selection selection, CGFloat iconSize, long maxLines);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  bool hovered;
  const Tab tab;
  const Selection selection;
  const ScaledMetric iconSize;
  const long maxLines;
  CGFloat width = 220;
};
