#pragma once

#include <memory>

class HostingContext;
class NSView;

// The root of a declarative screen, as NSHostingView hosts it: it makes its view of
// the kit's views and brings that view up to date when what it shows has changed.
// In makeView it tells the context which observable objects it shows; their changes,
// and setNeedsUpdate() for its own state, bring an update on the next main-queue turn.
class DeclarativeView {
public:
  virtual ~DeclarativeView() = default;
  virtual std::shared_ptr<NSView> makeView(HostingContext& context) = 0;
  // Brings the view up to date in place; false (the default) has the host make it anew.
  virtual bool updateView(NSView& view, HostingContext& context);
};
