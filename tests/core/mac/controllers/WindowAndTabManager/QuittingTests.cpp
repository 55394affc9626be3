#include "ApplicationRun.h"

#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> callsSince(std::size_t from)
{
  const auto& calls = Session::recordedApplicationCalls();
  return {calls.begin() + long(from), calls.end()};
}

bool logged(const LogCapture& capture, const std::string& message)
{
  for (const auto& line : capture.lines())
    if (line.message == message)
      return true;
  return false;
}

} // namespace

TEST(Quitting, EveryPathAsksAsThePreferenceSaysAndEndsTheSessionBeforeTerminating)
{
  const std::vector<std::string> endOfSession{"applicationWillResignActive", "applicationShutdown",
                                              "applicationShutdown"};
  struct Case {
    const char* name;
    bool confirmOnQuit;
    std::function<void()> answer; // none: no question expected
    std::function<void()> quitPath;
    bool quits;
  };
  const auto menuQuit = [] { NSApp->sendAction("quitApplication:", nullptr, {}); };
  const auto closeButton = [] {
    ApplicationRun::mainWindow()->standardWindowButton(NSWindowButton::closeButton)->performClick({});
  };
  const Case cases[] = {
      {"Quit, asking, No", true, [] { ModalScripts::pressButton("No"); }, menuQuit, false},
      {"Quit, asking, Yes", true, [] { ModalScripts::pressButton("Yes"); }, menuQuit, true},
      {"Quit, not asking", false, {}, menuQuit, true},
      {"the library window's close button, Yes", true, [] { ModalScripts::pressButton("Yes"); }, closeButton, true},
      {"the library window's close button, not asking", false, {}, closeButton, true},
  };
  ApplicationRun run;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run.launch();
    auto manager = ApplicationRun::manager();
    manager->confirmOnApplicationClose = c.confirmOnQuit;
    auto reader = make<MyWindow>(NSRect{0, 0, 300, 200});
    reader->setWindowController(manager);
    reader->makeKeyAndOrderFront({});
    ApplicationRun::mainWindow()->makeKeyAndOrderFront({});
    manager.reset();
    if (c.answer)
      c.answer();
    const auto callsBefore = Session::recordedApplicationCalls().size();
    LogCapture capture;

    c.quitPath();

    EXPECT_EQ(ModalScripts::records().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_TRUE(logged(capture, "askQuestion: Quit Lexishelf Are you sure you want to quit?"));
    }
    if (c.quits) {
      EXPECT_EQ(run.harness.state(), ApplicationHarness::RunState::quit);
      EXPECT_EQ(callsSince(callsBefore), endOfSession);
      EXPECT_TRUE(NSApp->windows().empty());
      EXPECT_FALSE(run.dirtyExitOnDisk());
      EXPECT_TRUE(logged(capture, c.answer ? "terminating after asking user" : "terminating without asking user"));
    } else {
      EXPECT_EQ(run.harness.state(), ApplicationHarness::RunState::running);
      EXPECT_TRUE(callsSince(callsBefore).empty());
      EXPECT_EQ(NSApp->windows().size(), 2u) << "nothing closed";
      EXPECT_TRUE(run.dirtyExitOnDisk());
      reader.reset();
      run.harness.quit();
    }
    reader.reset();
  }
}

TEST(Quitting, ConfirmQuitOnlyAsks)
{
  ApplicationRun run;
  for (const char* answer : {"Yes", "No"}) {
    run.launch();
    ModalScripts::pressButton(answer);
    EXPECT_EQ(ApplicationRun::manager()->confirmQuit(), std::string(answer) == "Yes");
    EXPECT_EQ(run.harness.state(), ApplicationHarness::RunState::running);
    EXPECT_EQ(NSApp->windows().size(), 1u);
    EXPECT_TRUE(run.dirtyExitOnDisk());
    run.harness.quit();
  }
}
