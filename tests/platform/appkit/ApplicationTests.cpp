#include "KitTestSupport.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/NSSound.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AppDelegate : public NSObject, public NSApplicationDelegate {
public:
  explicit AppDelegate(std::vector<std::string>& log) : log_(log) {}
  NSApplicationTerminateReply applicationShouldTerminate(NSApplication&) override
  {
    log_.push_back("shouldTerminate");
    return reply;
  }
  bool applicationShouldTerminateAfterLastWindowClosed(NSApplication&) override
  {
    log_.push_back("afterLastWindow");
    return quitAfterLastWindow;
  }
  void applicationWillTerminate(NSApplication&) override { log_.push_back("willTerminate"); }
  void applicationDidBecomeActive(NSApplication&) override { log_.push_back("didBecomeActive"); }

  NSApplicationTerminateReply reply = NSApplicationTerminateReply::terminateNow;
  bool quitAfterLastWindow = true;

private:
  std::vector<std::string>& log_;
};

class ClosingDelegate : public NSObject, public NSWindowDelegate {
public:
  explicit ClosingDelegate(std::vector<std::string>& log) : log_(log) {}
  void windowWillClose(NSWindow& window) override { log_.push_back("close " + window.title()); }

private:
  std::vector<std::string>& log_;
};

std::shared_ptr<NSWindow> titled(const std::string& title)
{
  auto window = make<NSWindow>(NSRect{0, 0, 200, 100});
  window->setTitle(title);
  return window;
}

TEST(Application, WindowsListsEveryWindowFromCreationUntilClose)
{
  auto first = titled("first");
  auto second = titled("second");
  auto third = titled("third");
  second->makeKeyAndOrderFront({});
  EXPECT_EQ(NSApp->windows(), (std::vector<std::shared_ptr<NSWindow>>{first, second, third}));
  EXPECT_EQ(NSApp->keyWindow(), second);
  EXPECT_EQ(NSApp->mainWindow(), second);
  second->close();
  EXPECT_EQ(NSApp->windows(), (std::vector<std::shared_ptr<NSWindow>>{first, third}));
  EXPECT_EQ(NSApp->keyWindow(), nullptr);
  second->makeKeyAndOrderFront({});
  EXPECT_EQ(NSApp->windows().size(), 3u) << "a closed window shown again is back in the list";
}

TEST(Application, ActionsTravelTheChainInTheKitsOrder)
{
  std::vector<std::string> log;
  auto appDelegate = make<AppDelegate>(log);
  NSApp->setDelegate(appDelegate);

  auto main = titled("main");
  auto mainDelegate = make<ClosingDelegate>(log);
  main->setDelegate(mainDelegate);
  auto mainController = make<NSWindowController>(main);
  auto panel = make<NSPanel>(NSRect{0, 0, 100, 100});
  auto panelDelegate = make<ClosingDelegate>(log);
  panel->setDelegate(panelDelegate);
  auto controller = make<NSViewController>();
  panel->setContentViewController(controller);
  auto field = make<FocusView>(NSRect{0, 0, 50, 20});
  controller->view()->addSubview(field);
  main->makeKeyAndOrderFront({});
  panel->makeKeyAndOrderFront({});
  panel->makeFirstResponder(field);
  ASSERT_EQ(NSApp->keyWindow(), panel);
  ASSERT_EQ(NSApp->mainWindow(), main);

  // Each candidate, from the last in the chain to the first, takes the action over.
  const std::vector<std::pair<const char*, std::shared_ptr<NSObject>>> chain = {
      {"application delegate", appDelegate}, {"application", NSApplication::shared()},
      {"main window delegate", mainDelegate}, {"main window controller", mainController},
      {"main window", main},                  {"key window delegate", panelDelegate},
      {"key window", panel},                  {"content controller", controller},
      {"content view", controller->view()},   {"first responder", field},
  };
  std::string performedBy;
  for (const auto& [name, object] : chain) {
    const std::string who = name;
    object->addAction("showHelp:", [&performedBy, who](const std::any&) { performedBy = who; });
    EXPECT_EQ(NSApp->targetForAction("showHelp:"), object) << name;
    EXPECT_TRUE(NSApp->sendAction("showHelp:", nullptr, {}));
    EXPECT_EQ(performedBy, who);
  }
  for (const auto& [name, object] : chain)
    object->removeAction("showHelp:");
  EXPECT_FALSE(NSApp->sendAction("showHelp:", nullptr, {})) << "nobody answers a selector nobody registered";
  EXPECT_FALSE(NSApp->sendAction("showHelp:", main, {})) << "an explicit target that does not answer";
}

TEST(Application, AControlsActionWithoutATargetReachesTheApplicationsDelegate)
{
  std::vector<std::string> log;
  auto delegate = make<AppDelegate>(log);
  delegate->addAction("orderFrontAbout:", [&](const std::any&) { log.push_back("about"); });
  NSApp->setDelegate(delegate);
  auto window = titled("Library");
  auto button = make<NSButton>(NSRect{0, 0, 80, 24});
  window->contentView()->addSubview(button);
  window->makeKeyAndOrderFront({});
  button->setAction("orderFrontAbout:");

  button->performClick({});
  EXPECT_EQ(log, (std::vector<std::string>{"about"})) << "past the window's chain to the application's delegate";
}

TEST(Application, TerminationAsksThenClosesEveryWindowAndIsRecorded)
{
  std::vector<std::string> log;
  auto delegate = make<AppDelegate>(log);
  NSApp->setDelegate(delegate);
  auto closing = make<ClosingDelegate>(log);
  auto a = titled("a");
  auto b = titled("b");
  a->setDelegate(closing);
  b->setDelegate(closing);
  a->makeKeyAndOrderFront({});
  int notes = 0;
  auto token = NotificationCenter::defaultCenter().addObserver(NSApplication::willTerminateNotification, nullptr,
                                                               [&](const Notification&) { ++notes; });

  delegate->reply = NSApplicationTerminateReply::terminateCancel;
  NSApp->terminate({});
  EXPECT_EQ(log, (std::vector<std::string>{"shouldTerminate"}));
  EXPECT_EQ(AppRecords::terminateRequests(), 0);
  EXPECT_TRUE(a->isVisible());

  log.clear();
  delegate->reply = NSApplicationTerminateReply::terminateNow;
  EXPECT_TRUE(NSApp->sendAction("terminate:", nullptr, {})) << "the application answers terminate: itself";
  EXPECT_EQ(log, (std::vector<std::string>{"shouldTerminate", "willTerminate", "close a", "close b"}));
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(AppRecords::terminateRequests(), 1);
  EXPECT_TRUE(NSApp->windows().empty());
  NSApp->terminate({});
  EXPECT_EQ(AppRecords::terminateRequests(), 1) << "once is enough";
  NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(Application, AModalWindowThatPreventsTerminationRefusesIt)
{
  auto bar = std::make_shared<NSMenu>("Main");
  auto application = std::make_shared<NSMenu>("Application");
  bar->addItem("Application", "", "")->setSubmenu(application);
  auto quit = application->addItem("Quit", "terminate:", "q");
  NSApp->setMainMenu(bar);
  auto enabledQuit = [&] {
    application->update();
    return quit->isEnabled();
  };
  EXPECT_TRUE(enabledQuit());

  auto dialog = titled("Dialog");
  bool enabledMeanwhile = true;
  ModalScripts::push([&](NSWindow&) {
    enabledMeanwhile = enabledQuit();
    NSApp->terminate({});
    NSApp->stopModal(5);
  });
  EXPECT_EQ(NSApp->runModal(dialog), 5);
  EXPECT_EQ(AppRecords::terminateRequests(), 0);
  EXPECT_FALSE(enabledMeanwhile) << "Quit shows disabled while termination is refused";
  EXPECT_TRUE(enabledQuit());

  dialog->setPreventsApplicationTerminationWhenModal(false);
  ModalScripts::push([&](NSWindow&) {
    enabledMeanwhile = enabledQuit();
    NSApp->terminate({});
  });
  EXPECT_EQ(NSApp->runModal(dialog), NSModalResponseStop) << "closing the window ended its session";
  EXPECT_EQ(AppRecords::terminateRequests(), 1);
  EXPECT_TRUE(enabledMeanwhile) << "a window that lets the application go leaves Quit enabled";
  EXPECT_EQ(ModalScripts::records().back().title, "Dialog");
}

TEST(Application, ClosingTheLastWindowAsksTheDelegate)
{
  std::vector<std::string> log;
  auto delegate = make<AppDelegate>(log);
  NSApp->setDelegate(delegate);
  auto a = titled("a");
  auto b = titled("b");
  auto panel = make<NSPanel>(NSRect{0, 0, 100, 100});
  a->makeKeyAndOrderFront({});
  b->makeKeyAndOrderFront({});
  panel->makeKeyAndOrderFront({});

  a->close();
  EXPECT_TRUE(log.empty()) << "another window is still on screen";
  panel->close();
  EXPECT_TRUE(log.empty()) << "a panel neither keeps the application going nor ends it";
  panel->makeKeyAndOrderFront({});
  delegate->quitAfterLastWindow = false;
  b->close();
  EXPECT_EQ(log, (std::vector<std::string>{"afterLastWindow"})) << "a panel does not count as a window left";
  EXPECT_EQ(AppRecords::terminateRequests(), 0);

  log.clear();
  delegate->quitAfterLastWindow = true;
  b->makeKeyAndOrderFront({});
  b->close();
  EXPECT_EQ(log, (std::vector<std::string>{"afterLastWindow", "shouldTerminate", "willTerminate"}));
  EXPECT_EQ(AppRecords::terminateRequests(), 1);
}

TEST(Application, DuringAModalSessionOtherWindowsGetNoInput)
{
  auto other = titled("other");
  auto dialog = titled("dialog");
  auto child = make<NSWindow>(NSRect{0, 0, 50, 50}, NSWindowStyleMask::borderless);
  other->makeKeyAndOrderFront({});
  class Counter : public NSView {
  public:
    using NSView::NSView;
    void mouseDown(const NSEvent&) override { ++presses; }
    int presses = 0;
  };
  auto behind = make<Counter>(NSRect{0, 0, 100, 100});
  other->contentView()->addSubview(behind);
  auto inChild = make<Counter>(NSRect{0, 0, 50, 50});
  child->contentView()->addSubview(inChild);
  dialog->addChildWindow(child, NSWindowOrderingMode::above);

  ModalScripts::push([&](NSWindow& window) {
    TestEvents::click(*behind, {10, 10});
    TestEvents::click(*inChild, {10, 10});
    EXPECT_EQ(NSApp->modalWindow().get(), &window);
    NSApp->abortModal();
  });
  EXPECT_EQ(NSApp->runModal(dialog), NSModalResponseAbort);
  EXPECT_EQ(behind->presses, 0);
  EXPECT_EQ(inChild->presses, 1) << "a child window of the modal window belongs to it";
  EXPECT_EQ(NSApp->modalWindow(), nullptr);
  TestEvents::click(*behind, {10, 10});
  EXPECT_EQ(behind->presses, 1);
  EXPECT_EQ(NSApp->currentEvent(), nullptr) << "no event outside dispatch";
}

TEST(Application, ActivationTellsTheDelegateAndObserversOnce)
{
  std::vector<std::string> log;
  auto delegate = make<AppDelegate>(log);
  NSApp->setDelegate(delegate);
  auto token = NotificationCenter::defaultCenter().addObserver(
      NSApplication::willBecomeActiveNotification, nullptr, [&](const Notification&) { log.push_back("will"); });
  EXPECT_FALSE(NSApp->isActive());
  NSApp->activate(true);
  NSApp->activate(true);
  EXPECT_TRUE(NSApp->isActive());
  EXPECT_EQ(log, (std::vector<std::string>{"will", "didBecomeActive"}));
  NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(Application, SettingsMembersReadThePlatformSettings)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  NSPlatformSettings::shared().setScreenReaderRunning(true);
  EXPECT_FALSE(NSApp->isFullKeyboardAccessEnabled());
  EXPECT_EQ(NSApp->userInterfaceLayoutDirection(), NSUserInterfaceLayoutDirection::rightToLeft);
  EXPECT_TRUE(NSWorkspace::shared().isVoiceOverEnabled());
  NSPlatformSettings::shared().setScreenReaderRunning(false);
  EXPECT_FALSE(NSWorkspace::shared().isVoiceOverEnabled());
}

TEST(Workspace, OpensOnlyWhatTheOpenerAllows)
{
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.org/help", true},
      {"mailto:help@example.org", true},
      {"ftp://example.org/file", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"file:///System/Library/PreferencePanes/UniversalAccessPref.prefPane", false},
      {"zpx://book/1", false},
  };
  for (const auto& c : cases) {
    auto url = URL::parse(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(NSWorkspace::shared().open(*url), c.opens) << c.url;
  }
  auto& opener = TestURLOpener::shared();
  ASSERT_EQ(opener.openedURLs().size(), 2u);
  EXPECT_EQ(opener.openedURLs()[0].absoluteString(), "https://example.org/help");
  EXPECT_EQ(opener.refusedURLs().size(), 5u);
}

// What the desktop could not open is told in an alert on a later turn, naming only
// the page's host: the rest of the address may carry a token.
TEST(Workspace, TellsWhatTheDesktopCouldNotOpenByItsHostOnly)
{
  const std::pair<const char*, const char*> cases[] = {
      {"https://accounts.example.org/sso?token=secret", "No application could open the page on accounts.example.org."},
      {"mailto:help@example.org", "No application could open this mail address."},
  };
  for (const auto& [address, message] : cases) {
    const auto asked = ModalScripts::records().size();
    ModalScripts::pressReturn();
    NSWorkspace::shared().tellCouldNotOpen(*URL::parse(address));
    EXPECT_EQ(ModalScripts::records().size(), asked) << "not while the caller still runs";
    VirtualScheduler::current().runUntilIdle();
    ASSERT_EQ(ModalScripts::records().size(), asked + 1) << address;
    const auto& record = ModalScripts::records().back();
    EXPECT_EQ(record.title, message);
    EXPECT_EQ(record.buttons, std::vector<std::string>{"OK"});
    for (const auto& text : record.texts)
      EXPECT_EQ(text.find("secret"), std::string::npos) << text;
  }
}

TEST(Sound, BeepsAreCountedUnderTest)
{
  NSSound::beep();
  NSBeep();
  EXPECT_EQ(AppRecords::beeps(), 2);
}

} // namespace
