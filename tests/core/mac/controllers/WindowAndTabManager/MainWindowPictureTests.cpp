#include "ApplicationRun.h"

#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/dependencies/WithDependencies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace main_window_picture_tests {

namespace {

std::string capturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

FrameCapture settledCapture(NSWindow& window)
{
  ApplicationRun::advance(0);
  FrameCapture::of(window);
  return FrameCapture::of(window);
}

} // namespace

TEST(MainWindowPictures, TheLaunchScreenAndThenTheSignInScreen)
{
  ApplicationRun run;
  // The edition has no update feed here.
  withDependencies(
      [](DependencyValues& values) {
        auto places = DependencyKey<LocationsClient>::liveValue();
        places.getMacAppCenterSoftwareUpgradeUrl = []() -> Task<LocationsClient::Address> { co_return std::nullopt; };
        places.getMacSoftwareUpgradeUrl = []() -> Task<LocationsClient::Address> { co_return std::nullopt; };
        setLocations(values, places);
      },
      [&run] { run.launch(); });
  {
    auto window = ApplicationRun::mainWindow();
    const auto launch = settledCapture(*window);
    ASSERT_TRUE(launch.savePNG(capturePath("launch-screen.png").c_str()));
    EXPECT_EQ(launch.width(), 400);
    const auto middleBook = launch.pixel(120, 140);
    EXPECT_LT(middleBook.red, 0.2) << "the launch image's dark blue book";
    EXPECT_GT(middleBook.blue, 0.4);
    const auto corner = launch.pixel(5, 5);
    EXPECT_GT(corner.red, 0.8) << "a light ground around the image";

    ApplicationRun::advance(3.1); // the sign-in screen, faded in
    const auto signIn = settledCapture(*window);
    ASSERT_TRUE(signIn.savePNG(capturePath("main-window-sign-in.png").c_str()));
    const auto middle = signIn.pixel(signIn.width() / 2, signIn.height() / 2);
    EXPECT_GT(middle.red, 0.8) << "the launch image has gone";
  }
  run.harness.quit();
}

}  // namespace main_window_picture_tests
