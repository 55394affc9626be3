// The application as a user with a screen reader starts and ends it: on a virtual
// display, with Qt's accessibility bridge on and a reader listening over AT-SPI.
// Skipped where Xvfb cannot start.
#include "support/TemporaryDirectory.h"
#include "support/atspi/ScreenReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ApplicationWithAScreenReader, ExitsCleanlyWhenItsLastWindowIsClosed)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  TemporaryDirectory home("screen-reader-home");
  const auto run = home.path() / "run";
  std::filesystem::create_directories(run);
  std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  QProcessEnvironment environment;
  environment.insert("HOME", QString::fromStdString(home.path().string()));
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));

  // Closing the library window asks whether to quit; the reader answers the question.
  const auto reading = readAsScreenReader(display, LEXISHELF_SOURCE_DIR,
                                          {"dump", "close-windows", "press Yes", "wait-exit"},
                                          {LEXISHELF_APP_BINARY}, {}, environment);
  ASSERT_TRUE(reading.problem.empty()) << reading.problem;
  ASSERT_TRUE(reading.result["error"].isNull()) << reading.result["error"].toString().toStdString();
  const auto tree = reading.step(0)["tree"].toObject();
  EXPECT_FALSE(findNamed(tree, "frame", "Lexishelf").isEmpty()) << "its window was read";
  EXPECT_EQ(reading.step(1)["closed"].toInt(), 1);
  EXPECT_EQ(reading.result["exit"].toInt(-1), 0) << "no crash on the way out";
}

} // namespace
