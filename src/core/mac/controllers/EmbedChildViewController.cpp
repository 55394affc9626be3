#include "core/mac/controllers/EmbedChildViewController.h"

#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/MainThread.h"

namespace {

const double crossFadeDuration = 2.0;

void crossFade(const std::shared_ptr<NSView>& childView, const std::shared_ptr<NSView>& container,
               const std::shared_ptr<NSViewController>& previous)
{
  const auto oldView = container->subviews().front();
  childView->setAlphaValue(0);
  container->addSubview(childView);
  // Its position stays at the origin set above, where the layout leaves it.
  addWidthHeightConstraints(childView, container);
  NSAnimationContext::runAnimationGroup([&](NSAnimationContext& context) {
    context.setDuration(crossFadeDuration);
    childView->animator().setAlphaValue(1.0);
    oldView->animator().setAlphaValue(0.0);
  });
  childView->setAlphaValue(1.0);
  oldView->removeFromSuperview();
  if (previous)
    previous->removeFromParent();
}

void replaceAll(const std::shared_ptr<NSView>& childView, const std::shared_ptr<NSView>& container,
                const std::shared_ptr<NSViewController>& previous, bool replaces)
{
  const auto subviews = container->subviews();
  // The same controller again, its view alone in the container: taking the view out and
  // back would only cost the window its first responder (the field being typed in).
  if (!replaces && subviews.size() == 1 && subviews.front() == childView) {
    childView->setAlphaValue(1.0);
    return;
  }
  for (const auto& subview : subviews)
    subview->removeFromSuperview();
  childView->setAlphaValue(1.0);
  container->addSubview(childView);
  if (replaces && previous)
    previous->removeFromParent();
  addFullWidthHeightConstraints(childView);
}

} // namespace

std::shared_ptr<NSViewController> embedChildViewController(const std::shared_ptr<NSViewController>& child,
                                                           const std::shared_ptr<NSViewController>& parent,
                                                           const std::shared_ptr<NSView>& container,
                                                           const std::shared_ptr<NSViewController>& previous,
                                                           const std::function<void()>& completion)
{
  assertMainThread("embedChildViewController");
  if (child->parent() != parent) {
    if (child->parent())
      child->removeFromParent();
    parent->addChild(child);
  }
  const bool replaces = !previous || previous != child;
  const auto childView = child->view();
  childView->setFrameOrigin({0, 0});
  childView->setFrame({{0, 0}, container->frame().size});
  childView->setTranslatesAutoresizingMaskIntoConstraints(false);
  // A container that already shows the child's own view has nothing to fade from.
  if (container->subviews().size() == 1 && replaces && container->subviews().front() != childView)
    crossFade(childView, container, previous);
  else
    replaceAll(childView, container, previous, replaces);
  if (completion)
    completion();
  return child;
}
