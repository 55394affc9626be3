#include "core/mac/controllers/Reader/Book/PanelStackViewController.h"

#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/appkit/views/NSWindow.h"

#include <algorithm>

PanelStackViewController::PanelStackViewController(const NSCoder& coder) : NSViewController(coder) {}

PanelStackViewController::~PanelStackViewController() = default;

void PanelStackViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  panelPopped = 0;
}

void PanelStackViewController::adopt(const Panel& panel)
{
  const auto& kids = children();
  if (std::find(kids.begin(), kids.end(), panel) == kids.end())
    addChild(panel);
}

void PanelStackViewController::pushPanel(const Panel& panel, bool animated)
{
  const auto covered = panelStack->top();
  if (!covered) {
    setRootPanel(panel);
    return;
  }
  if (*covered == panel)
    return;
  const NSSize size = view()->frame().size;
  panelStack->push(panel);
  insertPushed(panel, *covered, size.width, size.height);
  adopt(panel);
  tie(panel);
  slide(panel, *covered, -size.width, animated);
}

bool PanelStackViewController::popPanel(bool animated)
{
  if (panelStack->depth() <= 1)
    return false;
  const auto popped = *panelStack->top();
  panelStack->pop();
  const auto revealed = *panelStack->top();
  adopt(revealed);
  const NSSize size = view()->frame().size;
  insertRevealed(revealed, popped, size.width, size.height);
  tie(revealed);
  slide(revealed, popped, size.width, animated);
  panelPopped = static_cast<long>(panelStack->depth()) + 1;
  return true;
}

void PanelStackViewController::popToRoot()
{
  while (popPanel(false)) {
  }
}

void PanelStackViewController::setRootPanel(const Panel& panel)
{
  popToRoot();
  adopt(panel);
  auto panelView = panel->view();
  panelContainer()->addSubview(panelView);
  panelView->setFrameOrigin({0, 0});
  tie(panel);
  panelStack->push(panel);
}

void PanelStackViewController::slide(const Panel& shown, const Panel& leaving, CGFloat leavingX, bool animated)
{
  auto shownView = shown->view();
  auto leavingView = leaving->view();
  // A later push or pop may have put the leaving panel back on top before the slide
  // ends; then it stays.
  auto finish = [stack = panelStack, shownView, leavingView, leaving] {
    shownView->setFrameOrigin({0, 0});
    if (stack->top() == leaving)
      return;
    leavingView->removeFromSuperview();
    leaving->removeFromParent();
  };
  if (animated) {
    NSAnimationContext::runAnimationGroup(
        [&](NSAnimationContext& context) {
          context.setDuration(animationDuration);
          shownView->animator().setFrameOrigin({0, 0});
          leavingView->animator().setFrameOrigin({leavingX, 0});
        },
        finish);
  } else {
    finish();
  }
  if (auto window = shownView->window())
    window->setAutorecalculatesKeyViewLoop(true);
}
