#include "LibraryWithBooks.h"

#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct SavedFrame {
  long screen;
  NSRect frame;
};

AnonymousUserStorageEntityClient store() { return DependencyKey<AnonymousUserStorageEntityClient>::liveValue(); }

void save(const std::optional<SavedFrame>& saved)
{
  const auto client = store();
  client.setInt(saved ? saved->screen : 0, "window-pos-screen");
  client.setFloat(saved ? saved->frame.origin.x : 0, "window-pos-minX");
  client.setFloat(saved ? saved->frame.origin.y : 0, "window-pos-minY");
  client.setFloat(saved ? saved->frame.size.width : 0, "window-pos-width");
  client.setFloat(saved ? saved->frame.size.height : 0, "window-pos-height");
}

NSRect stored()
{
  const auto client = store();
  return {client.getFloat("window-pos-minX"), client.getFloat("window-pos-minY"), client.getFloat("window-pos-width"),
          client.getFloat("window-pos-height")};
}

std::string text(NSRect rect)
{
  return std::to_string(int(rect.origin.x)) + ", " + std::to_string(int(rect.origin.y)) + ", " +
         std::to_string(int(rect.size.width)) + ", " + std::to_string(int(rect.size.height));
}

} // namespace

TEST(SavedFrame, TheFrameIsRestoredOnTheSavedScreenAndKeptOnIt)
{
  library::Run run;
  run.launch();
  library::start(run);
  const auto window = ApplicationRun::mainWindow();
  EXPECT_EQ(text(window->frame()), "72, 45, 1296, 810") << "nothing saved: 90 % of the main screen, centred";

  // A second screen left of the first and higher up.
  NSPlatformSettings::shared().setScreens(
      {{{0, 0, 1440, 900}, {0, 40, 1440, 835}, 1}, {{-1280, 200, 1280, 800}, {-1280, 200, 1280, 800}, 1}});
  struct Case {
    const char* what;
    std::optional<SavedFrame> saved;
    const char* restored;
  };
  const Case cases[] = {
      {"inside its screen", SavedFrame{0, {100, 100, 800, 600}}, "100, 100, 800, 600"},
      {"left of its screen", SavedFrame{0, {-200, 100, 800, 600}}, "0, 100, 800, 600"},
      {"past the right edge", SavedFrame{0, {1000, 100, 800, 600}}, "0, 100, 1440, 600"},
      {"past the top", SavedFrame{0, {100, 500, 800, 600}}, "100, 0, 800, 900"},
      {"taller than the screen", SavedFrame{0, {100, 0, 800, 1000}}, "100, 0, 800, 900"},
      {"below its screen", SavedFrame{1, {-1200, 50, 800, 600}}, "-1200, 200, 800, 600"},
      {"on a screen now gone", SavedFrame{7, {-200, 100, 800, 600}}, "0, 100, 800, 600"},
      {"only a width saved", SavedFrame{0, {100, 100, 800, 0}}, "72, 45, 1296, 810"},
  };
  const auto manager = ApplicationRun::manager();
  for (const auto& c : cases) {
    save(c.saved);
    manager->windowSizeRestored = false;
    manager->restoreSavedWindowSize();
    EXPECT_EQ(text(window->frame()), c.restored) << c.what;
  }
  run.harness.quit();
}

TEST(SavedFrame, MovesAreSavedAtMostEveryFiveSecondsTheLatestAndNeverInFullScreen)
{
  library::Run run;
  run.launch();
  library::start(run);
  const auto window = ApplicationRun::mainWindow();
  // The restored frame is itself saved, five seconds after the saver's first value.
  ApplicationRun::advance(10.1);
  window->setFrameOrigin({10, 20});
  EXPECT_EQ(text(stored()), "10, 20, 1296, 810") << "the first move after a quiet spell is saved at once";
  window->setFrameOrigin({30, 40});
  window->setFrameOrigin({50, 60});
  ApplicationRun::advance(4.9);
  EXPECT_EQ(text(stored()), "10, 20, 1296, 810");
  ApplicationRun::advance(0.2);
  EXPECT_EQ(text(stored()), "50, 60, 1296, 810") << "then the latest, five seconds on";

  // Where the group is; a tab bar changes its height.
  const auto savedOrigin = [] { return text(stored()).substr(0, text(stored()).find(", ", 4)); };
  library::open(library::book("978-1", "Tides"));
  ApplicationRun::manager()->openBooksInNewWindow = true;
  library::open(library::book("978-2", "Harbour"));
  library::reader("978-1")->view()->window()->setFrameOrigin({70, 80});
  ApplicationRun::advance(5.1);
  EXPECT_EQ(savedOrigin(), "70, 80") << "a tab of the main window's group moves the group";
  library::reader("978-2")->view()->window()->setFrameOrigin({300, 300});
  ApplicationRun::advance(5.1);
  EXPECT_EQ(savedOrigin(), "70, 80") << "a reader window of its own is not the library's place";

  window->toggleFullScreen({});
  ASSERT_TRUE(window->styleMask().contains(NSWindowStyleMask::fullScreen));
  window->setFrameOrigin({90, 100});
  ApplicationRun::advance(5.1);
  EXPECT_EQ(savedOrigin(), "70, 80") << "a full-screen frame is not saved";
  run.harness.quit();
}

TEST(SavedFrame, TheLibraryWindowReopensWhereItWasLeft)
{
  library::Run run;
  run.launch();
  library::start(run);
  ApplicationRun::advance(10.1);
  ApplicationRun::mainWindow()->setFrame({200, 150, 1000, 700});
  ASSERT_TRUE(run.harness.quit());
  library::relaunch(run);
  EXPECT_EQ(text(ApplicationRun::mainWindow()->frame()), "200, 150, 1000, 700");
  run.harness.quit();
}
