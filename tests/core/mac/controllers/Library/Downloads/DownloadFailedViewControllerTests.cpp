// The failed-download notice: one at a time, centred on the main window, closed by its
// button; drawn offscreen in light and dark and kept under the build folder.
#include "ColorTestSupport.h"
#include "ui/GalleryCapture.h"
#include "ui/KitWindow.h"

#include "core/mac/controllers/Library/Downloads/DownloadFailedViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/testing/ModalScripts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::shared_ptr<DownloadFailedViewController> notice()
{
  registerUIKitScenes();
  registerLibraryPageScenes();
  auto controller = std::static_pointer_cast<DownloadFailedViewController>(
      make<NSStoryboard>("Library")->instantiateController("DownloadFailedViewController"));
  controller->loadViewIfNeeded();
  return controller;
}

TEST(DownloadFailedViewController, TheNoticeSitsCentredOnTheMainWindowUntilItsButtonClosesIt)
{
  KitWindow main{{800, 600}};
  const auto controller = notice();
  EXPECT_EQ(controller->label()->stringValue(), "Download failed. Please try again.");
  EXPECT_EQ(controller->closeButton()->toolTip(), "Close Panel");
  EXPECT_EQ(controller->closeButton()->accessibilityLabel(), "Close Panel");

  NSRect shownAt;
  bool modal = false;
  ModalScripts::push([&](NSWindow& window) {
    shownAt = window.frame();
    modal = NSApp->modalWindow().get() == &window;
    controller->closeButton()->firePressed();
  });
  controller->showPopup();
  const NSSize size = controller->theView()->frame().size;
  const NSRect frame = main.window->frame();
  EXPECT_TRUE(modal);
  EXPECT_DOUBLE_EQ(shownAt.midX(), frame.midX());
  EXPECT_DOUBLE_EQ(shownAt.midY(), frame.midY());
  EXPECT_EQ(shownAt.size, size);
  EXPECT_EQ(NSApp->modalWindow(), nullptr) << "closed by its button";
}

TEST(DownloadFailedViewController, ASecondFailureReplacesTheNoticeInsteadOfAddingOne)
{
  KitWindow main{{800, 600}};
  const auto controller = notice();
  int visibleAtSecond = -1;
  ModalScripts::push([&](NSWindow&) {
    // The same book fails again while its notice is up.
    ModalScripts::push([&](NSWindow&) {
      visibleAtSecond = 0;
      for (const auto& window : NSApp->windows())
        if (window->isVisible() && window->contentViewController() == controller)
          ++visibleAtSecond;
      controller->closeButton()->firePressed();
    });
    controller->showPopup();
  });
  controller->showPopup();
  EXPECT_EQ(visibleAtSecond, 1);
  EXPECT_EQ(NSApp->modalWindow(), nullptr);
}

TEST(DownloadFailedViewController, TheCardLooksTheSameInLightAndDark)
{
  for (const auto& [name, appearance] :
       {std::pair{"light", NSAppearance::Name::aqua}, std::pair{"dark", NSAppearance::Name::darkAqua}}) {
    useAppearance(appearance);
    KitWindow kit{{340, 84}};
    kit.content->setWantsLayer(true);
    const auto controller = notice();
    controller->view()->setFrameOrigin({10, 10});
    kit.add(controller->view());
    const auto picture = captureOnDefaultBackground(kit);
    picture.savePNG(galleryPath(std::string("download-failed-") + name + ".png").c_str());
    const NSRect card = controller->innerView()->frame();
    // Inside the card, left of the icon: the card's own colour.
    const CGColor ground = picture.pixel(int(10 + card.minX() + 6), int(84 - (10 + card.midY())));
    EXPECT_TRUE(near(ground, paletteDefaultBackground()->cgColor())) << name;
    const NSRect icon = controller->image()->frame();
    int red = 0;
    for (CGFloat x = icon.minX(); x < icon.maxX(); ++x)
      for (CGFloat y = icon.minY(); y < icon.maxY(); ++y) {
        const CGColor c = picture.pixel(int(10 + card.minX() + x), int(84 - (10 + card.minY() + y)));
        red += c.red > 0.6 && c.green < 0.4 && c.blue < 0.4;
      }
    EXPECT_GT(red, int(icon.width() * icon.height() / 4)) << name << ": the icon is red";
  }
  useAppearance(NSAppearance::Name::aqua);
}

} // namespace
