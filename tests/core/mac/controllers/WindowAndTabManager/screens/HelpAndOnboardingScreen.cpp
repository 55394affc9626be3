// The reader's help popup and the one-time note for a side-loaded book over the reader's
// overlay, light and then dark, on the display the program is given. Writes
// "help-<look>.png" (the help popup's window), "sideloaded-note-<look>.png" (the note's
// window) and "sideloaded-reader-<look>.png" (the reader under the note) into the
// captures folder, and "help-places.txt" with where the help's first button and the
// note's card lie in their pictures (top-left origin, "name x y width height"). Run by
// the picture test under a virtual display.
#include "OpenReader.h"

#include "core/mac/controllers/Home Redesign/Home/OnBoarding/SideloadingOnboardingViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/HelpViewController.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/ui/buttons/ImageAndTextButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/UserState.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void save(NSWindow& window, const std::string& name)
{
  EXPECT_TRUE(FrameCapture::onScreen(window).savePNG((folder / (name + ".png")).c_str())) << name;
}

// The view's place in its window's picture, top-left origin.
std::string place(const std::string& name, NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

} // namespace

TEST(HelpAndOnboardingScreen, HelpAndTheSideLoadedNoteLightAndDark)
{
  std::filesystem::create_directories(folder);
  auto& settings = NSPlatformSettings::shared();
  settings.setSystemAppearanceIsDark(false);
  SignedIn app;
  ApplicationRun::manager()->openBooksInNewWindow = true;
  std::string places;
  for (const char* look : {"light", "dark"}) {
    settings.setSystemAppearanceIsDark(std::string(look) == "dark");
    ApplicationRun::advance(1);
    // A device user who has not seen the note yet, for each look.
    UserState().setFlag(false, UserState::UserHasSeenSideLoadingOnboardingKey);
    const std::string id = std::string("978-9") + look;
    ModalScripts::push([&](NSWindow& window) {
      ApplicationRun::advance(1);
      save(window, std::string("sideloaded-note-") + look);
      const auto reader = library::reader(id);
      ASSERT_TRUE(reader);
      save(*reader->view()->window(), std::string("sideloaded-reader-") + look);
      if (places.find("note-card") == std::string::npos) {
        const auto help = reader->readerCoordinator->helpAndOnboardingCoordinator;
        places += place("note-card", *help->sideloadingOnBoardingVC()->innerView());
        places += place("note-content", *window.contentView());
        places += place("reader-content", *reader->view()->window()->contentView());
      }
      TestEvents::pressKey(window, NSKeyCode::escape);
    });
    library::open(std::make_shared<BookViewModel>(ReadableBooks::shared().sideLoadedBook(id, "Driftwood")));
    ApplicationRun::advance(1);

    const auto reader = library::reader(id);
    ASSERT_TRUE(reader);
    const auto help = reader->readerCoordinator->helpAndOnboardingCoordinator;
    ModalScripts::push([&](NSWindow& window) {
      ApplicationRun::advance(1);
      save(window, std::string("help-") + look);
      if (places.find("help-button") == std::string::npos) {
        places += place("help-button", *help->helpVC()->whatsNewButton());
        places += place("help-content", *window.contentView());
      }
      TestEvents::pressKey(window, NSKeyCode::escape);
    });
    help->showHelp();
    ApplicationRun::manager()->close(reader->bookViewModel);
    ApplicationRun::advance(1);
  }
  settings.setSystemAppearanceIsDark(false);
  std::ofstream(folder / "help-places.txt") << places;
}
