#include "support/app/ApplicationHarness.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationMain.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/accounts/LexivaneSession.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

ApplicationHarness::ApplicationHarness(std::function<void()> startUp) : startUp_(std::move(startUp))
{
  std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
}

ApplicationHarness::~ApplicationHarness()
{
  if (state() == RunState::running)
    drop();
}

std::string ApplicationHarness::dataDirectory() const { return framework_.dataDirectory().string(); }

std::string ApplicationHarness::settingsFile() const
{
  return (framework_.root() / "config" / "defaults.json").string();
}

ApplicationHarness::RunState ApplicationHarness::state() const
{
  if (state_ == RunState::running && AppRecords::terminateRequests() > 0)
    return RunState::quit;
  return state_;
}

// A new process runs nothing the last one left queued; its clock goes on.
void ApplicationHarness::dropPendingWork()
{
  auto& clock = VirtualScheduler::current();
  const double now = clock.now();
  clock.reset();
  clock.stall(now);
}

void ApplicationHarness::startProcess()
{
  dropPendingWork();
  TestHooks::runBeforeEachTest();
  if (!NSApp->windows().empty())
    throw std::logic_error("A window of an ended run is still held; the next run cannot start");
  UserDefaults::loadStandardFromFileForTesting(settingsFile());
  framework_.configure();
}

int ApplicationHarness::launch(const std::vector<std::string>& arguments)
{
  if (state() == RunState::running)
    throw std::logic_error("The application is running; end the run before launching again");
  if (state_ != RunState::notLaunched)
    startProcess();
  else {
    // The test's own fresh start already made this process's state.
    UserDefaults::loadStandardFromFileForTesting(settingsFile());
    framework_.configure();
  }
  state_ = RunState::running;
  ++launches_;
  if (startUp_)
    startUp_();

  std::vector<std::string> argumentTexts{"lexishelf"};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& text : argumentTexts)
    argv.push_back(text.data());
  argv.push_back(nullptr);
  return NSApplicationMain(int(argumentTexts.size()), argv.data());
}

bool ApplicationHarness::quit()
{
  if (state() != RunState::running)
    throw std::logic_error("No run is going on");
  NSApp->terminate(std::any());
  if (state() != RunState::quit)
    return false;
  state_ = RunState::quit;
  dropPendingWork();
  return true;
}

void ApplicationHarness::drop()
{
  if (state() != RunState::running)
    throw std::logic_error("No run is going on");
  state_ = RunState::dropped;
  dropPendingWork();
  LexivaneSession::abandonForTesting();
}
