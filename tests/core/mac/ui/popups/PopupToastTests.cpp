#include "ui/GalleryCapture.h"

#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/PopupToastViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "support/BookViewModelOf.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ToastScene {
  ToastScene()
  {
    registerUIKitScenes();
    NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}});
    for (const auto& window : NSApp->windows()) // the toast is placed by the first window
      window->close();
    library = make<NSWindow>(NSRect{100, 80, 1000, 700});
    library->makeKeyAndOrderFront({});
    auto storyboard = make<NSStoryboard>("Library");
    toast = instantiateControllerOrFail<PopupToastViewController>(*storyboard);
    toast->loadViewIfNeeded();
  }
  ~ToastScene()
  {
    toast->closePopup();
    library->close();
  }
  std::shared_ptr<NSWindow> popupWindow() const { return toast->currentPopup()->windowController()->window(); }

  std::shared_ptr<NSWindow> library;
  std::shared_ptr<PopupToastViewController> toast;
  std::shared_ptr<BookViewModel> book = bookViewModelOf("9780000000001");
  std::vector<std::string> log;
};

TEST(PopupToast, ButtonsAreAtLeast120PointsAndOnePressRunsItsActionThenCloses)
{
  ToastScene scene;
  bool openDuringAction = false;
  scene.toast->showToast(
      "Organic Chemistry is ready", "Open", std::string("Later"), 300, scene.book, nullptr,
      [&](const std::shared_ptr<BookViewModel>& book) {
        scene.log.push_back("open " + book->bookid());
        openDuringAction = scene.popupWindow()->isVisible();
      },
      [&](const std::shared_ptr<BookViewModel>&) { scene.log.push_back("later"); });
  EXPECT_TRUE(scene.popupWindow()->isVisible());
  EXPECT_EQ(scene.toast->button1WidthConstraint()->constant(), 120) << "two short titles";
  EXPECT_FALSE(scene.toast->button2()->isHidden());
  EXPECT_TRUE(scene.toast->singleButton()->isHidden());
  scene.toast->button1()->performClick({});
  EXPECT_EQ(scene.log, std::vector<std::string>{"open 9780000000001"});
  EXPECT_TRUE(openDuringAction) << "the action runs before the close";
  EXPECT_FALSE(scene.popupWindow()->isVisible());

  const std::string longTitle = "Download every chapter of this book now";
  scene.toast->showToast("One button", longTitle, std::nullopt, 300, scene.book, nullptr,
                         [&](const std::shared_ptr<BookViewModel>&) { scene.log.push_back("single"); },
                         [&](const std::shared_ptr<BookViewModel>&) { scene.log.push_back("never"); });
  auto single = scene.toast->singleButton();
  EXPECT_FALSE(single->isHidden());
  EXPECT_TRUE(scene.toast->button1()->isHidden());
  EXPECT_TRUE(scene.toast->button2()->isHidden());
  ASSERT_GT(QuestionSheet::titleWidth(*single), 120);
  EXPECT_EQ(scene.toast->singleButtonWidthConstraint()->constant(), QuestionSheet::titleWidth(*single) + 5);
  single->performClick({});
  EXPECT_EQ(scene.log.back(), "single");
  EXPECT_EQ(scene.log.size(), 2u);
}

TEST(PopupToast, SitsTenPointsInsideTheTopRightCornerAndReplacesTheNoticeShowing)
{
  ToastScene scene;
  const auto none = [](const std::shared_ptr<BookViewModel>&) {};
  scene.toast->showToast("First", "OK", std::nullopt, 300, scene.book, nullptr, none, none);
  auto first = scene.popupWindow();
  scene.toast->showToast("Second", "OK", std::nullopt, 300, scene.book, nullptr, none, none);
  auto second = scene.popupWindow();
  EXPECT_NE(first, second);
  EXPECT_FALSE(first->isVisible());
  EXPECT_TRUE(second->isVisible());
  const NSRect frame = second->frame();
  EXPECT_EQ(frame.maxX(), scene.library->frame().maxX() - 10);
  EXPECT_EQ(frame.maxY(), scene.library->frame().maxY() - 10);
  EXPECT_FALSE(scene.toast->currentPopup()->isModal());
  EXPECT_TRUE(scene.toast->tryToPerform("closePopup", {}));
  EXPECT_FALSE(second->isVisible()) << "closed by its action";
}

TEST(PopupToast, ShowsThePlaceholderUntilTheCoverIsFetchedAndTheDefaultCoverWithoutOne)
{
  ToastScene scene;
  auto placeholder = NSImage::imageNamed("chevron_left_small");
  const auto none = [](const std::shared_ptr<BookViewModel>&) {};
  scene.toast->showToast("No cover", "OK", std::nullopt, 300, scene.book, placeholder, none, none);
  EXPECT_EQ(scene.toast->image()->image(), placeholder);
  EXPECT_TRUE(scene.book->active());
  VirtualScheduler::current().runUntilIdle();
  ASSERT_TRUE(scene.toast->image()->image());
  EXPECT_EQ(scene.toast->image()->image()->size(), NSImage::imageNamed("default-cover")->size());
  EXPECT_NE(scene.toast->image()->image(), placeholder);
}

TEST(PopupToast, WithoutAWindowThePopupIsMadeButNotShown)
{
  registerUIKitScenes();
  for (const auto& window : NSApp->windows())
    window->close();
  auto storyboard = make<NSStoryboard>("Library");
  auto toast = instantiateControllerOrFail<PopupToastViewController>(*storyboard);
  toast->loadViewIfNeeded();
  const auto none = [](const std::shared_ptr<BookViewModel>&) {};
  toast->showToast("Nowhere", "OK", std::nullopt, 300, bookViewModelOf("1"), nullptr, none, none);
  ASSERT_TRUE(toast->currentPopup());
  EXPECT_FALSE(toast->currentPopup()->windowController());
}

} // namespace
