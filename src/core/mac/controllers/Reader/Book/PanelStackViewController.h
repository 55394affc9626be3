#pragma once

#include "core/mac/ui/views/SimpleStack.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/reactive/Published.h"

#include <memory>

class NSView;

// The sliding mechanism the pane stack and the popup panel share: a push slides the
// new panel in from the right over the one it covers, a pop slides the top panel out
// to the right over the one beneath. The subclass says where panels live and how they
// start and are sized.
class PanelStackViewController : public NSViewController {
public:
  using Panel = std::shared_ptr<NSViewController>;

  explicit PanelStackViewController(const NSCoder& coder);
  ~PanelStackViewController() override;

  void viewDidLoad() override;

  // On an empty stack the panel becomes the bottom one at once, without a slide; the
  // panel already on top changes nothing.
  virtual void pushPanel(const Panel& panel, bool animated);
  // False, and nothing published, when the stack holds one panel or none.
  virtual bool popPanel(bool animated);
  virtual void popToRoot();
  // Pops to the bottom panel and places the panel above it without a slide.
  virtual void setRootPanel(const Panel& panel);

  // Each pop publishes the depth the stack had before it; 0 at creation and view load.
  Published<long> panelPopped{0};
  static constexpr double animationDuration = 0.5;
  // Shared by reference with whoever holds it.
  std::shared_ptr<SimpleStack<Panel>> panelStack = std::make_shared<SimpleStack<Panel>>();

protected:
  // Where the panels' views are placed.
  virtual std::shared_ptr<NSView> panelContainer() = 0;
  // Places a pushed panel's view to the right of the container and inserts it.
  virtual void insertPushed(const Panel& panel, const Panel& covered, CGFloat width, CGFloat height) = 0;
  // Places a revealed panel's view to the left of the container and inserts it.
  virtual void insertRevealed(const Panel& panel, const Panel& popped, CGFloat width, CGFloat height) = 0;
  // Makes a panel's view follow the container's size, where the subclass wants that.
  virtual void tie(const Panel& panel) = 0;

private:
  void adopt(const Panel& panel);
  void slide(const Panel& shown, const Panel& leaving, CGFloat leavingX, bool animated);
};
