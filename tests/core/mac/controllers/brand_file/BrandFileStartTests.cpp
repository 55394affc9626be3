#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/MainViewController.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FatalError.h"
#include "support/app/ApplicationHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Launches over the brand file given (none: no file) and answers the message the
// process stopped with, if it stopped.
std::optional<std::string> launchWithBrandFile(const std::optional<std::string>& brandFile)
{
  const auto path = std::filesystem::path(Bundle::main().resourcePath()) / "brand.json";
  std::filesystem::remove(path);
  if (brandFile)
    std::ofstream(path) << *brandFile;
  ApplicationHarness harness([] {
    prepareApplication();
    ModalScripts::pressReturn();
  });
  std::optional<std::string> stop;
  try {
    harness.launch();
  } catch (const FatalErrorRaised& raised) {
    stop = raised.message;
  }
  return stop;
}

bool showsAnything()
{
  const auto windows = NSApp->windows();
  if (windows.empty())
    return false;
  const auto main = std::dynamic_pointer_cast<MainViewController>(windows.front()->contentViewController());
  return !windows.front()->title().empty() || (main && !main->children().empty());
}

} // namespace

void expectStopBeforeTheLaunchScreen(const std::optional<std::string>& brandFile)
{
  const auto stop = launchWithBrandFile(brandFile);
  ASSERT_TRUE(stop) << "the process stops";
  ASSERT_EQ(ModalScripts::records().size(), 1u);
  EXPECT_EQ(ModalScripts::records().front().style, "critical");
  const auto& texts = ModalScripts::records().front().texts;
  EXPECT_TRUE(!texts.empty() && texts.front() == "Fatal Error") << testing::PrintToString(texts);
  EXPECT_FALSE(showsAnything()) << "no launch screen";
}

TEST(BrandFileStart, AMissingBrandFileEndsStartUpWithTheFatalAlertBeforeTheLaunchScreen)
{
  expectStopBeforeTheLaunchScreen(std::nullopt);
}

TEST(BrandFileStart, ADamagedBrandFileEndsStartUpWithTheFatalAlertBeforeTheLaunchScreen)
{
  expectStopBeforeTheLaunchScreen("{");
}
