#include "core/mac/controllers/EmbedChildViewController.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Screen : public NSViewController {
public:
  Screen() : NSViewController(NSCoder{}) {}
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 50, 40})); }
};

struct Container {
  Container()
  {
    window = make<NSWindow>(NSRect{0, 0, 600, 400});
    parent = make<Screen>();
    parent->loadViewIfNeeded();
    parent->view()->setFrame({0, 0, 600, 400});
    window->setContentView(parent->view());
    window->makeKeyAndOrderFront({});
  }
  std::shared_ptr<NSView> view() const { return parent->view(); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<Screen> parent;
};

bool isChild(const NSViewController& parent, const std::shared_ptr<NSViewController>& child)
{
  for (const auto& c : parent.children())
    if (c == child)
      return true;
  return false;
}

} // namespace

TEST(EmbedChildViewController, ReplacingTheOneScreenShownFadesTheNewOneInAndDropsTheOldAtOnce)
{
  Container container;
  auto first = make<Screen>();
  embedChildViewController(first, container.parent, container.view(), nullptr);
  auto second = make<Screen>();
  EXPECT_EQ(embedChildViewController(second, container.parent, container.view(), first), second);

  ASSERT_EQ(container.view()->subviews().size(), 1u);
  EXPECT_EQ(container.view()->subviews().front(), second->view()) << "the old view leaves at once";
  EXPECT_FALSE(isChild(*container.parent, first));
  EXPECT_TRUE(isChild(*container.parent, second));
  EXPECT_EQ(second->view()->frame().size, container.view()->frame().size);

  VirtualScheduler::current().advance(1.0);
  EXPECT_GT(second->view()->alphaValue(), 0.2);
  EXPECT_LT(second->view()->alphaValue(), 0.8) << "half way through the 2.0 s fade";
  VirtualScheduler::current().advance(1.1);
  EXPECT_EQ(second->view()->alphaValue(), 1.0);
}

TEST(EmbedChildViewController, TheSameScreenAgainOrAnEmptyOrCrowdedContainerIsReplacedWithoutAFade)
{
  Container container;
  auto screen = make<Screen>();
  bool completed = false;
  embedChildViewController(screen, container.parent, container.view(), nullptr, [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_EQ(screen->view()->alphaValue(), 1.0) << "an empty container: no fade";

  embedChildViewController(screen, container.parent, container.view(), screen);
  ASSERT_EQ(container.view()->subviews().size(), 1u);
  EXPECT_EQ(container.view()->subviews().front(), screen->view());
  EXPECT_TRUE(isChild(*container.parent, screen)) << "the same controller stays a child";
  EXPECT_EQ(screen->view()->alphaValue(), 1.0);

  embedChildViewController(screen, container.parent, container.view(), nullptr);
  EXPECT_EQ(container.view()->subviews().front(), screen->view()) << "its own view: nothing to fade from";
  EXPECT_EQ(screen->view()->alphaValue(), 1.0);

  container.view()->addSubview(make<NSView>(NSRect{0, 0, 10, 10}));
  auto next = make<Screen>();
  embedChildViewController(next, container.parent, container.view(), screen);
  ASSERT_EQ(container.view()->subviews().size(), 1u) << "every view makes way";
  EXPECT_EQ(next->view()->alphaValue(), 1.0);
  EXPECT_FALSE(isChild(*container.parent, screen));

  container.window->layoutIfNeeded();
  EXPECT_EQ(next->view()->frame(), (NSRect{0, 0, 600, 400})) << "pinned to the container's edges";
}

TEST(EmbedChildViewController, AChildOfAnotherParentMovesOver)
{
  Container container;
  auto other = make<Screen>();
  auto child = make<Screen>();
  other->addChild(child);
  embedChildViewController(child, container.parent, container.view(), nullptr);
  EXPECT_EQ(child->parent(), container.parent);
  EXPECT_TRUE(other->children().empty());
}
