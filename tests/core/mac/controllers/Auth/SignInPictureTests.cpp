// The two sign-in screens as a person sees them, light and dark, kept under the build
// folder: the browser sign-in, signing in, offline, and the sign-in link screen.
#include "../WindowAndTabManager/ApplicationRun.h"

#include "core/mac/controllers/Auth/SSOLoginViewController.h"
#include "core/mac/controllers/Auth/WebLoginViewController.h"
#include "core/mac/coordinators/AuthCoordinator.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/lexivane/remote/NetworkMonitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

std::string capturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

bool near(const CGColor& color, unsigned rgb)
{
  const auto channel = [](unsigned value, int shift) { return ((value >> shift) & 0xFF) / 255.0; };
  return std::abs(color.red - channel(rgb, 16)) < 0.03 && std::abs(color.green - channel(rgb, 8)) < 0.03 &&
         std::abs(color.blue - channel(rgb, 0)) < 0.03;
}

struct Look {
  NSAppearance::Name appearance;
  const char* name;
  unsigned background;
};
const Look looks[] = {{NSAppearance::Name::aqua, "light", 0xFFFFFF}, {NSAppearance::Name::darkAqua, "dark", 0x000000}};

FrameCapture capture(const std::string& file)
{
  ApplicationRun::advance(0.3);
  const auto window = ApplicationRun::mainWindow();
  FrameCapture::of(*window);
  const auto picture = FrameCapture::of(*window);
  EXPECT_TRUE(picture.savePNG(capturePath(file).c_str())) << file;
  return picture;
}

// The window is 400 x 300 points, centred on the 1440 x 900 screen.
void expectSignInWindow(const std::string& what)
{
  const auto frame = ApplicationRun::mainWindow()->frame();
  EXPECT_EQ(frame.size.width, 400) << what;
  EXPECT_EQ(frame.size.height, 300) << what;
  EXPECT_EQ(frame.origin.x, 520) << what;
  EXPECT_EQ(frame.origin.y, 300) << what;
}

std::shared_ptr<WebLoginViewController> signInScreen()
{
  return ApplicationRun::manager()->authCoordinator->webLoginViewController;
}

TEST(SignInPictures, TheSignInScreenInItsThreePresentations)
{
  ApplicationRun run;
  run.launch();
  ApplicationRun::advance(3.1); // the sign-in screen, faded in
  ASSERT_TRUE(signInScreen());
  for (const auto& look : looks) {
    NSApp->setAppearance(NSAppearance::named(look.appearance));
    const std::string prefix = std::string("sign-in-") + look.name;
    const auto browser = capture(prefix + "-browser.png");
    expectSignInWindow(prefix);
    EXPECT_EQ(signInScreen()->useBrowserHeaderLabel()->stringValue(), "Log in with Browser");
    EXPECT_EQ(signInScreen()->backButton()->toolTip(), "Previous Page");
    EXPECT_TRUE(near(browser.pixel(390, 150), look.background)) << prefix << ": the ground";
    EXPECT_TRUE(near(browser.pixel(5, 5), look.background)) << prefix << ": beside the back button";
    EXPECT_TRUE(near(browser.pixel(27, 15), 0xFFFFFF)) << prefix << ": the back button's white circle";
    EXPECT_TRUE(near(browser.pixel(13, 13), look.background)) << prefix << ": the button's corner, outside the circle";

    NetworkMonitor::shared().setSimulatedOffline(true);
    const auto offline = capture(prefix + "-offline.png");
    EXPECT_FALSE(signInScreen()->unavailableHeaderTextField()->isHidden());
    EXPECT_TRUE(near(offline.pixel(27, 15), look.background)) << prefix << ": no back button offline";
    NetworkMonitor::shared().setSimulatedOffline(false);
  }
  ApplicationRun::manager()->appCoordinator()->userViewModel()->status = UserViewModel::Status::signingIn;
  for (const auto& look : looks) {
    NSApp->setAppearance(NSAppearance::named(look.appearance));
    const std::string file = std::string("sign-in-") + look.name + "-signing-in.png";
    const auto signingIn = capture(file);
    EXPECT_EQ(signInScreen()->useBrowserHeaderLabel()->stringValue(), "Retrieving Library Information...");
    EXPECT_TRUE(near(signingIn.pixel(390, 150), look.background)) << file;
    EXPECT_TRUE(near(signingIn.pixel(27, 15), 0xFFFFFF)) << file << ": the back button";
  }
  NSApp->setAppearance(nullptr);
  run.harness.drop();
}

TEST(SignInPictures, TheSignInLinkScreen)
{
  for (const auto& look : looks) {
    ApplicationRun run;
    run.launch();
    NSApp->setAppearance(NSAppearance::named(look.appearance));
    ApplicationRun::advance(3.1);
    ApplicationRun::manager()->appCoordinator()->showSSO();
    ApplicationRun::advance(2.1); // faded in
    const std::string file = std::string("sign-in-link-") + look.name + ".png";
    const auto picture = capture(file);
    expectSignInWindow(file);
    // One ground all over, and no trace of the launch image in the middle.
    const auto ground = picture.pixel(390, 150);
    for (const auto& [x, y] : {std::pair{10, 60}, {200, 240}, {200, 60}}) {
      const auto pixel = picture.pixel(x, y);
      EXPECT_NEAR(pixel.red, ground.red, 0.03) << file << " at " << x << ", " << y;
      EXPECT_NEAR(pixel.blue, ground.blue, 0.03) << file << " at " << x << ", " << y;
    }
    std::shared_ptr<SSOLoginViewController> screen;
    for (const auto& child : ApplicationRun::mainWindow()->contentViewController()->children())
      if (const auto found = std::dynamic_pointer_cast<SSOLoginViewController>(child))
        screen = found;
    ASSERT_TRUE(screen) << file;
    EXPECT_EQ(screen->headerLabel()->stringValue(), "Signing In");
    EXPECT_EQ(screen->headerLabel()->accessibilityLabel(), "Signing In");
    EXPECT_EQ(screen->descriptionLabel()->stringValue(), "Processing sign in URL");
    EXPECT_EQ(screen->headerLabel()->accessibilityRole(), "heading level 1");
    EXPECT_EQ(screen->progressIndicatorVC()->toolTip(), "Please Wait...");
    run.harness.drop();
  }
  NSApp->setAppearance(nullptr);
}

} // namespace
