#include "ApplicationRun.h"

#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/AnalyticsLoggerType.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/WindowFaults.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<MyWindow> readerWindow(const std::shared_ptr<WindowController>& manager)
{
  auto window = make<MyWindow>(NSRect{0, 0, 300, 200});
  window->setTabbingIdentifier("MyDocumentWindow");
  window->setWindowController(manager);
  window->setDelegate(manager);
  window->makeKeyAndOrderFront({});
  return window;
}

long count(const LogCapture& capture, const std::string& message)
{
  long found = 0;
  for (const auto& line : capture.lines())
    found += line.message.rfind(message, 0) == 0;
  return found;
}

class ExceptionEvents : public AnalyticsLoggerType {
public:
  int exceptions = 0;
  void setUserID(const std::string&) override {}
  void setUserProperty(const std::string&, const std::string&) override {}
  void logEvent(AnalyticsEvent event, const AnalyticsParameters&) override
  {
    exceptions += event == AnalyticsEvent::app_exception;
  }
  void setCrashContextString(const std::string&, const std::string&) override {}
  void setCrashContextBool(bool, const std::string&) override {}
  void logCrashMessage(CrashLogMessage) override {}
  void logCrashMessage(CrashLogMessage, const std::string&) override {}
  void logNonFatalException(const std::exception&) override {}
};

} // namespace

TEST(Closing, TheCloseButtonQuitsOnlyFromTheLibraryWindowsGroup)
{
  ApplicationRun run;
  run.launch();
  auto manager = ApplicationRun::manager();
  manager->confirmOnApplicationClose = true;
  auto alone = readerWindow(manager);
  ModalScripts::pressButton("No");
  manager->perform("redXCloseWindow:", std::shared_ptr<NSObject>(alone->contentView()));
  EXPECT_TRUE(ModalScripts::records().empty()) << "a reader window of its own does not quit";

  auto tab = readerWindow(manager);
  ApplicationRun::mainWindow()->addTabbedWindow(tab, NSWindowOrderingMode::above);
  manager->perform("redXCloseWindow:", std::shared_ptr<NSObject>(tab->contentView()));
  EXPECT_EQ(ModalScripts::records().size(), 1u) << "a tab of the library window's group asks to quit";
  EXPECT_EQ(run.harness.state(), ApplicationHarness::RunState::running) << "and the answer was No";

  EXPECT_TRUE(manager->windowShouldClose(*alone)) << "closed without an event: AppKit closes it";
  alone.reset();
  tab.reset();
  manager.reset();
  run.harness.quit();
}

TEST(Closing, AWindowThatRaisesWhileClosingIsTriedOnceMoreAndReported)
{
  auto events = std::make_shared<ExceptionEvents>();
  ApplicationRun run([events] { AnalyticsLogger::setActiveLogger(events); });
  run.launch();
  auto manager = ApplicationRun::manager();
  auto reader = readerWindow(manager);
  LogCapture capture;
  WindowFaults::raiseOnNextClose();
  manager->myWindowClose(reader);
  EXPECT_EQ(count(capture, "Caught an exception: "), 1);
  EXPECT_EQ(events->exceptions, 1);
  EXPECT_FALSE(reader->isVisible()) << "the second try closed it";
  EXPECT_EQ(NSApp->windows().size(), 1u);
  reader.reset();
  manager.reset();
  run.harness.quit();
}
