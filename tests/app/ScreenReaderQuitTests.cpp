// The application as a user with a screen reader starts and ends it: on a virtual
// display, with Qt's accessibility bridge on and a reader listening over AT-SPI.
// Closing the last window ends the process with 0 whatever was open before: a web
// view clicked into (the web engine's objects reach the accessibility factory), a
// field with the keyboard in it and a reader window (work still queued when the run
// ends). Skipped where Xvfb cannot start.
#include "support/atspi/ApplicationReading.h"

#include <gtest/gtest.h>

namespace {

void expectCleanExit(const ScreenReaderRun& reading)
{
  ASSERT_TRUE(reading.problem.empty()) << reading.problem;
  ASSERT_TRUE(reading.result["error"].isNull()) << reading.result["error"].toString().toStdString();
  EXPECT_EQ(reading.result["exit"].toInt(-1), 0)
      << "no crash on the way out\n" << QJsonDocument(reading.result["log"].toArray()).toJson().toStdString();
}

TEST(ApplicationWithAScreenReader, ExitsCleanlyWhenItsLastWindowIsClosed)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  const auto reading = readApplication(display, LEXISHELF_SOURCE_DIR, {"dump", "close-windows", "press Yes", "wait-exit"});
  expectCleanExit(reading);
  const auto tree = reading.step(0)["tree"].toObject();
  EXPECT_FALSE(findNamed(tree, "frame", "Lexishelf").isEmpty()) << "its window was read";
  EXPECT_EQ(reading.step(1)["closed"].toInt(), 1);
}

TEST(ApplicationWithAScreenReader, ExitsCleanlyAfterAWebViewWasClickedInto)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  // The Explore page fills the library window with the service's web page; a click
  // gives the engine's own widget the focus.
  const QString page = "Suggestions of books to explore would appear here.";
  auto steps = signInSteps();
  steps << "press Explore" << "wait " + page << "click " + page << quitSteps();
  expectCleanExit(readApplication(display, LEXISHELF_SOURCE_DIR, steps));
}

TEST(ApplicationWithAScreenReader, ExitsCleanlyWithTheKeyboardInAField)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  // The library search leaves work queued as its field takes the keyboard.
  auto steps = signInSteps();
  steps << "press Search" << "focus Search by ISBN, title, author or publisher..." << "type Chemistry" << quitSteps();
  expectCleanExit(readApplication(display, LEXISHELF_SOURCE_DIR, steps));
}

TEST(ApplicationWithAScreenReader, ExitsCleanlyAfterAReaderWindowShowedItsStudyQuestions)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  auto steps = signInSteps();
  steps << openBookSteps() << "press Askwyn" << "wait Question set 2" << "click Question set 2" << quitSteps();
  expectCleanExit(readApplication(display, LEXISHELF_SOURCE_DIR, steps));
}

} // namespace
