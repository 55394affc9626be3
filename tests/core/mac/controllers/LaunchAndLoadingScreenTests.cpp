#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/LaunchViewController.h"
#include "core/mac/controllers/LoadingViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/controllers/WindowAndTabManager/WindowManagerScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

template <class Controller>
std::shared_ptr<Controller> fromStoryboard(const char* name)
{
  registerUIKitScenes();
  registerWindowManagerScenes();
  auto storyboard = make<NSStoryboard>(name);
  return instantiateControllerOrFail<Controller>(*storyboard);
}

// A loading screen laid out without the indicator's size constraints.
class UnsizedLoadingViewController : public LoadingViewController {
public:
  using LoadingViewController::LoadingViewController;
  void loadView() override
  {
    auto root = make<BasicView>(NSCoder{});
    auto host = make<BasicView>(NSCoder{});
    root->addSubview(host);
    setView(root);
    setOutlets(host, nullptr, nullptr);
  }
};

} // namespace

TEST(LaunchViewController, OnScreenItLeavesFullScreenAndCentresTheMainWindowAt400By300)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1}});
  auto launch = fromStoryboard<LaunchViewController>("Main");
  launch->loadViewIfNeeded();
  ASSERT_TRUE(launch->imageView()) << "the window manager puts the launch image there";
  EXPECT_TRUE(launch->imageView()->image()) << "the scene's own image until one is given";

  auto window = make<MyWindow>(NSRect{10, 10, 1024, 720});
  window->makeKeyAndOrderFront({});
  window->toggleFullScreen({});
  window->setContentViewController(launch);
  EXPECT_FALSE(window->styleMask().contains(NSWindowStyleMask::fullScreen));
  EXPECT_EQ(window->frame(), (NSRect{520, 300, 400, 300}));
}

TEST(LoadingViewController, ShowsTheFiveDotIndicatorRunningWithOrWithoutSizeConstraints)
{
  auto scene = fromStoryboard<LoadingViewController>("Library");
  auto unsized = make<UnsizedLoadingViewController>(NSCoder{});
  for (const auto& loading : std::vector<std::shared_ptr<LoadingViewController>>{scene, unsized}) {
    loading->loadViewIfNeeded();
    ASSERT_TRUE(loading->progressView());
    const auto& indicator = loading->progressIndicatorVC();
    EXPECT_EQ(indicator->progressType(), ProgressType::FiveDots);
    EXPECT_FALSE(loading->progressView()->isHidden());
    EXPECT_TRUE(indicator->isViewLoaded());
  }
  EXPECT_TRUE(scene->progressViewWidthConstraint());
  EXPECT_FALSE(unsized->progressViewWidthConstraint());
  EXPECT_NE(scene->progressIndicatorVC(), unsized->progressIndicatorVC()) << "instances share nothing";
}

TEST(LoadingViewController, ItsIndicatorRunsOnlyWhileTheScreenShows)
{
  auto loading = fromStoryboard<LoadingViewController>("Library");
  auto window = make<MyWindow>(NSRect{10, 10, 1024, 720});
  window->makeKeyAndOrderFront({});
  window->setContentViewController(loading);
  auto& clock = VirtualScheduler::current();
  clock.advance(5);
  EXPECT_FALSE(loading->progressView()->isHidden());
  EXPECT_GT(clock.pendingCount(), 0u) << "the dots pulse while the screen shows";

  // The library takes the window and keeps the loading screen.
  window->setContentViewController(make<NSViewController>(NSCoder{}));
  clock.advance(5);
  EXPECT_EQ(clock.pendingCount(), 0u) << "nothing left to wake the application";

  window->setContentViewController(loading);
  clock.advance(5);
  EXPECT_GT(clock.pendingCount(), 0u) << "shown again, the dots pulse again";
}
