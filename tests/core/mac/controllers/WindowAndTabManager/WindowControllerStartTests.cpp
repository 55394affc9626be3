#include "ApplicationRun.h"

#include "core/mac/app/AppDelegate.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/AnalyticsLoggerType.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchSource.h"
#include "platform/foundation/FakeMemoryPressureSource.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/logging/FileLogger.h"
#include "platform/logging/LogCapture.h"
#include "platform/logging/Logging.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The launch screen, noting where the main window stood when the screen first showed.
class WatchedLaunchViewController : public LaunchViewController {
public:
  using LaunchViewController::LaunchViewController;
  void viewDidAppear() override
  {
    if (!frameAtAppearance)
      frameAtAppearance = NSApp->windows().front()->frame();
    LaunchViewController::viewDidAppear();
  }
  static inline std::optional<NSRect> frameAtAppearance;
};

void watchLaunchScreen()
{
  WatchedLaunchViewController::frameAtAppearance.reset();
  NSStoryboard::registerScene("Main", "LaunchViewController",
                              [] { return make<WatchedLaunchViewController>(NSCoder{}); });
}

class RecordingAnalyticsLogger : public AnalyticsLoggerType {
public:
  std::vector<AnalyticsEvent> events;
  void setUserID(const std::string&) override {}
  void setUserProperty(const std::string&, const std::string&) override {}
  void logEvent(AnalyticsEvent event, const AnalyticsParameters&) override { events.push_back(event); }
  void setCrashContextString(const std::string&, const std::string&) override {}
  void setCrashContextBool(bool, const std::string&) override {}
  void logCrashMessage(CrashLogMessage) override {}
  void logCrashMessage(CrashLogMessage, const std::string&) override {}
  void logNonFatalException(const std::exception&) override {}
};

std::vector<std::string> messages(const LogCapture& capture, const std::string& prefix)
{
  std::vector<std::string> found;
  for (const auto& line : capture.lines())
    if (line.message.rfind(prefix, 0) == 0)
      found.push_back(line.message);
  return found;
}

} // namespace

TEST(WindowControllerStart, TheMainWindowStartsAt100FromTheLeftThenShowsTheCentredTitledLaunchScreen)
{
  ApplicationRun run(watchLaunchScreen);
  for (const CGFloat visibleLeft : {0.0, 25.0}) {
    run.visibleFrame = {visibleLeft, 40, 1440 - visibleLeft, 835};
    run.launch();
    const auto window = std::dynamic_pointer_cast<MyWindow>(ApplicationRun::mainWindow());
    ASSERT_TRUE(window);
    ASSERT_TRUE(WatchedLaunchViewController::frameAtAppearance);
    const NSRect first = *WatchedLaunchViewController::frameAtAppearance;
    EXPECT_EQ(first.origin.x, 100) << "visible frame from " << visibleLeft;
    EXPECT_EQ(first.maxY(), 875 - 100) << "100 points below the visible top";

    EXPECT_EQ(window->frame(), (NSRect{520, 300, 400, 300})) << "centred on the screen's full frame";
    EXPECT_EQ(window->title(), Bundle::main().bundleName());
    EXPECT_TRUE(window->isLibWindow);
    EXPECT_EQ(window->tabbingIdentifier(), "MyDocumentWindow");
    EXPECT_EQ(window->delegate(), ApplicationRun::manager());
    const auto main = std::dynamic_pointer_cast<MainViewController>(window->contentViewController());
    ASSERT_TRUE(main);
    EXPECT_TRUE(std::dynamic_pointer_cast<LaunchViewController>(main->currentViewController.lock()));
    EXPECT_EQ(main->windowController.lock(), ApplicationRun::manager());
    EXPECT_EQ(window->minSize(), (NSSize{850, 500}));
    run.harness.quit();
  }
}

TEST(WindowControllerStart, TheDirtyExitFlagIsOnDiskWhileTheApplicationRunsAndTellsACrashNextTime)
{
  ApplicationRun run;
  run.launch();
  EXPECT_TRUE(run.dirtyExitOnDisk());
  EXPECT_FALSE(ApplicationRun::manager()->didCrashLastSession());
  run.harness.drop();

  LogCapture capture;
  run.launch();
  EXPECT_TRUE(ApplicationRun::manager()->didCrashLastSession());
  EXPECT_TRUE(ApplicationRun::manager()->appDirtyExit);
  EXPECT_EQ(messages(capture, "appDirtyExit"), std::vector<std::string>{"appDirtyExit true"});
  EXPECT_TRUE(run.dirtyExitOnDisk());
  ASSERT_TRUE(run.harness.quit());
  EXPECT_FALSE(run.dirtyExitOnDisk());

  run.launch();
  EXPECT_FALSE(ApplicationRun::manager()->didCrashLastSession()) << "the last run ended cleanly";
  run.harness.quit();
}

TEST(WindowControllerStart, EachRunsLogBeginsWithTheSeparator)
{
  TemporaryDirectory state;
  const char* previous = std::getenv("XDG_STATE_HOME");
  const std::string kept = previous ? previous : "";
  setenv("XDG_STATE_HOME", state.path().c_str(), 1);
  {
    ApplicationRun run;
    run.launch();
    Logging::flush();
    const auto folder = AppDelegate::shared()->fileLogger->logsDirectory();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream file(files.front());
    std::string firstLine;
    std::getline(file, firstLine);
    EXPECT_NE(firstLine.find("initLogger()"), std::string::npos) << firstLine;
    EXPECT_TRUE(firstLine.size() >= 60 && firstLine.substr(firstLine.size() - 60) == std::string(60, '-'))
        << firstLine;
    EXPECT_EQ(AppDelegate::shared()->fileLogger->maximumNumberOfLogFiles(), 2);
    run.harness.quit();
  }
  if (previous)
    setenv("XDG_STATE_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
}

TEST(WindowControllerStart, MemoryPressureReachesTheLogAnalyticsAndTheSessionForWarningsOnly)
{
  using Event = DispatchSource::MemoryPressureEvent;
  struct Case {
    Event events;
    std::vector<std::string> lines;
    std::vector<AnalyticsEvent> analytics;
    long sessionCalls;
  };
  const Case cases[] = {
      {Event::warning | Event::critical,
       {"memory pressure - warning", "memory pressure - critical"},
       {AnalyticsEvent::app_memory_pressure_warning, AnalyticsEvent::app_memory_pressure_critical},
       2},
      {Event::normal, {"memory pressure - normal"}, {AnalyticsEvent::app_memory_pressure_normal}, 0},
  };
  std::shared_ptr<RecordingAnalyticsLogger> analytics;
  ApplicationRun run([&analytics] { AnalyticsLogger::setActiveLogger(analytics); });
  for (const auto& c : cases) {
    analytics = std::make_shared<RecordingAnalyticsLogger>();
    run.launch();
    LogCapture capture;
    const auto callsBefore = Session::recordedApplicationCalls();
    FakeMemoryPressureSource::send(c.events);
    ApplicationRun::advance(0);

    std::vector<std::string> debugLines;
    for (const auto& line : capture.lines())
      if (line.message.rfind("memory pressure", 0) == 0 && line.function == "handleMemoryPressure()")
        debugLines.push_back(line.message);
    EXPECT_EQ(debugLines, c.lines);
    EXPECT_EQ(messages(capture, "memory pressure").size(), 2 * c.lines.size()) << "system log and debug log";
    std::vector<AnalyticsEvent> pressureEvents;
    for (auto event : analytics->events)
      if (std::find(c.analytics.begin(), c.analytics.end(), event) != c.analytics.end())
        pressureEvents.push_back(event);
    EXPECT_EQ(pressureEvents, c.analytics);
    const auto& calls = Session::recordedApplicationCalls();
    EXPECT_EQ(std::count(calls.begin() + long(callsBefore.size()), calls.end(), "applicationMemoryPressure"),
              c.sessionCalls);
    run.harness.quit();
  }
}
