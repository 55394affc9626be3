#include "core/mac/controllers/WindowAndTabManager/CanBecomeKeyEscapableWindow.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/controllers/WindowAndTabManager/SetWindowSizeCentered.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/make.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<MyWindow> documentWindow(NSRect frame = {200, 200, 500, 400})
{
  auto window = make<MyWindow>(frame);
  window->setTabbingIdentifier("MyDocumentWindow");
  window->makeKeyAndOrderFront({});
  return window;
}

bool loggedMessage(const LogCapture& capture, const std::string& message)
{
  const auto lines = capture.lines();
  return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.message == message; });
}

} // namespace

TEST(MyWindow, NeverRestorableAndNotTheLibraryWindowUntilMarked)
{
  auto window = make<MyWindow>(NSRect{0, 0, 300, 200});
  EXPECT_FALSE(window->isLibWindow);
  window->setRestorable(true);
  EXPECT_FALSE(window->isRestorable());
  const std::shared_ptr<NSWindow> asWindow = window;
  EXPECT_TRUE(std::dynamic_pointer_cast<MyWindowProtocol>(asWindow)) << "a document window by its protocol";
  EXPECT_FALSE(std::dynamic_pointer_cast<MyWindowProtocol>(make<CanBecomeKeyEscapableWindow>(NSRect{0, 0, 10, 10}, NSWindowStyleMask::borderless)))
      << "a popup window is none";
}

TEST(MyWindow, MergingFromAReaderGathersEveryDocumentWindowIntoTheLibraryWindowsGroup)
{
  auto library = documentWindow();
  library->isLibWindow = true;
  auto reader = documentWindow();
  auto figure = documentWindow();
  reader->mergeAllWindows({});
  ASSERT_TRUE(library->tabbedWindows());
  EXPECT_EQ(library->tabbedWindows()->size(), 3u);
  EXPECT_EQ(reader->tabGroup(), library->tabGroup());
  EXPECT_EQ(figure->tabGroup(), library->tabGroup());
}

TEST(MyWindow, WithoutALibraryWindowNothingMergesAndOtherIdentifiersMergeAsUsual)
{
  auto reader = documentWindow();
  auto other = documentWindow();
  reader->mergeAllWindows({});
  EXPECT_FALSE(reader->tabbedWindows()) << "no library window: nothing merges";

  auto first = make<MyWindow>(NSRect{0, 0, 300, 200});
  first->setTabbingIdentifier("Elsewhere");
  first->makeKeyAndOrderFront({});
  auto second = make<MyWindow>(NSRect{0, 0, 300, 200});
  second->setTabbingIdentifier("Elsewhere");
  second->makeKeyAndOrderFront({});
  first->mergeAllWindows({});
  ASSERT_TRUE(first->tabbedWindows());
  EXPECT_EQ(first->tabbedWindows()->size(), 2u);
}

TEST(MyWindow, FullScreenChangesAreLoggedBeforeAndAfter)
{
  LogCapture capture;
  auto window = documentWindow();
  window->toggleFullScreen({});
  EXPECT_TRUE(window->styleMask().contains(NSWindowStyleMask::fullScreen));
  EXPECT_TRUE(loggedMessage(capture, "toggleFullScreen before: false"));
  EXPECT_TRUE(loggedMessage(capture, "toggleFullScreen after: true"));
}

TEST(CanBecomeKeyEscapableWindow, ABorderlessChildPopupTakesTheKeyboard)
{
  auto plain = make<EscapableWindow>(NSRect{0, 0, 100, 100}, NSWindowStyleMask::borderless);
  auto child = make<CanBecomeKeyEscapableWindow>(NSRect{0, 0, 100, 100}, NSWindowStyleMask::borderless);
  EXPECT_FALSE(plain->canBecomeKeyWindow());
  EXPECT_TRUE(child->canBecomeKeyWindow());
  child->makeKeyAndOrderFront({});
  EXPECT_TRUE(child->isKeyWindow());
  EXPECT_NE(dynamic_cast<DebugNSWindow*>(child.get()), nullptr);
}

TEST(SetWindowSizeCentered, CentresTheFirstWindowOnItsScreensFullFrameAtMostTheScreensSize)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1}});
  struct Case {
    NSSize asked;
    NSRect expected;
  };
  const Case cases[] = {
      {{400, 300}, {520, 300, 400, 300}},
      {{2000, 300}, {0, 300, 1440, 300}},
      {{3000, 2000}, {0, 0, 1440, 900}},
  };
  auto window = documentWindow({10, 10, 700, 500});
  auto second = documentWindow({30, 30, 200, 100});
  for (const auto& c : cases) {
    setWindowSizeCentered(c.asked.width, c.asked.height);
    EXPECT_EQ(window->frame(), c.expected) << c.asked.width << " x " << c.asked.height;
  }
  EXPECT_EQ(second->frame(), (NSRect{30, 30, 200, 100})) << "only the first window";
}

TEST(SetWindowSizeCentered, LeavesFullScreenFirst)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1}});
  LogCapture capture;
  auto window = documentWindow({10, 10, 700, 500});
  window->toggleFullScreen({});
  setWindowSizeCentered(400, 300);
  EXPECT_FALSE(window->styleMask().contains(NSWindowStyleMask::fullScreen));
  EXPECT_EQ(window->frame(), (NSRect{520, 300, 400, 300}));
  EXPECT_TRUE(loggedMessage(capture, "left full screen to center window"));
}

TEST(SetWindowSizeCentered, AWindowOnNoScreenKeepsItsFrame)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1}});
  auto window = documentWindow({5000, 5000, 700, 500});
  setWindowSizeCentered(400, 300);
  EXPECT_EQ(window->frame(), (NSRect{5000, 5000, 700, 500}));
}
