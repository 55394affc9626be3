#include "KitTestSupport.h"

#include "platform/appkit/app/NSAppleEventManager.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/appkit/app/NSApplicationMain.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/detail/LaunchArguments.h"
#include "platform/appkit/app/detail/SingleInstance.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/logging/LogCapture.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string joined(const std::vector<std::string>& items)
{
  std::string text;
  for (const auto& item : items)
    text += (text.empty() ? "" : " ") + item;
  return text;
}

// The application delegate of the "Main" scene: writes down every call, and installs
// a get-URL handler when launching ends, as the system's main view controller does.
class LaunchDelegate : public NSObject, public NSApplicationDelegate {
public:
  explicit LaunchDelegate(Log& log) : log_(log) {}
  void didMake() override
  {
    addAction("handleGetURLEvent:withReplyEvent:", [this](const std::any& with) {
      const auto& arguments = std::any_cast<const NSAppleEventHandlerArguments&>(with);
      auto direct = arguments.event->paramDescriptor(keyDirectObject);
      log_.push_back("get URL " + direct->stringValue().value_or("?"));
    });
  }
  void applicationWillFinishLaunching(NSApplication&) override { log_.push_back("willFinishLaunching"); }
  void applicationDidFinishLaunching(NSApplication&) override
  {
    log_.push_back("didFinishLaunching");
    if (installURLHandler)
      NSAppleEventManager::shared().setEventHandler(shared_from_this(), "handleGetURLEvent:withReplyEvent:",
                                                    kInternetEventClass, kAEGetURL);
  }
  void application(NSApplication&, const std::vector<std::string>& filenames) override
  {
    log_.push_back("openFiles " + joined(filenames));
  }
  void application(NSApplication&, const std::vector<URL>& urls) override
  {
    std::vector<std::string> texts;
    for (const auto& url : urls)
      texts.push_back(url.absoluteString());
    log_.push_back("open " + joined(texts));
  }
  void applicationDidBecomeActive(NSApplication&) override { log_.push_back("didBecomeActive"); }
  bool installURLHandler = true;

private:
  Log& log_;
};

class MainWindowController : public NSWindowController {
public:
  MainWindowController(const NSCoder& coder, Log& log) : NSWindowController(coder), log_(log) {}
  void loadWindow() override
  {
    log_.push_back("loadWindow");
    setWindow(make<NSWindow>(NSRect{0, 0, 300, 200}));
  }
  void windowDidLoad() override { log_.push_back("windowDidLoad"); }
  void showWindow(const std::any& sender) override
  {
    log_.push_back("showWindow");
    NSWindowController::showWindow(sender);
  }

private:
  Log& log_;
};

int launch(std::vector<std::string> arguments)
{
  std::vector<char*> argv;
  static std::string program = "lexishelf";
  argv.push_back(program.data());
  for (auto& argument : arguments)
    argv.push_back(argument.data());
  return NSApplicationMain(int(argv.size()), argv.data());
}

struct MainScene {
  Log log;
  std::shared_ptr<LaunchDelegate> delegate;
  MainScene()
  {
    NSStoryboard::registerScene("Main", "Application", [this] {
      delegate = make<LaunchDelegate>(log);
      return delegate;
    });
    NSStoryboard::registerScene("Main", "Main Window Controller",
                                [this] { return make<MainWindowController>(NSCoder{}, log); });
    NSStoryboard::setInitialScene("Main", "Main Window Controller");
  }
};

TEST(ApplicationMain, LaunchesInThePlatformsOrder)
{
  MainScene scene;
  const std::string here = QDir::currentPath().toStdString();
  EXPECT_EQ(launch({"book.epub", "zpx://book/1", "--verbose", "unmount:file:///Volumes/My%20Book/",
                    "file:///tmp/a%20b.epub"}),
            0);
  EXPECT_EQ(scene.log, (Log{"loadWindow", "windowDidLoad", "showWindow", "willFinishLaunching",
                            "openFiles " + here + "/book.epub unmount:file:///Volumes/My%20Book/ /tmp/a b.epub",
                            "didFinishLaunching", "didBecomeActive"}));
  ASSERT_EQ(NSApp->delegate(), scene.delegate) << "the scene's delegate";
  ASSERT_EQ(NSApp->windows().size(), 1u);
  EXPECT_TRUE(NSApp->windows().front()->isKeyWindow()) << "the main window is on screen";
  EXPECT_TRUE(NSApp->isActive());

  scene.log.clear();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(scene.log, (Log{"get URL zpx://book/1"})) << "URLs come on the next turn, to the installed handler";
}

TEST(ApplicationMain, TheMainScenesMenuIsTheMainMenuAndTheMainWindowShowsIt)
{
  MainScene scene;
  auto menu = std::make_shared<NSMenu>("Main");
  menu->addItem("File", "", "")->setSubmenu(std::make_shared<NSMenu>("File"));
  NSStoryboard::registerScene("Main", "MainMenu", [menu] { return menu; });
  EXPECT_EQ(launch({}), 0);
  EXPECT_EQ(NSApp->mainMenu(), menu);
  ASSERT_EQ(NSApp->windows().size(), 1u);
  ASSERT_NE(NSApp->windows().front()->host().menuBar(), nullptr);
  EXPECT_EQ(NSApp->windows().front()->host().menuBar()->actions().size(), 1);
}

TEST(ApplicationMain, WithoutAHandlerURLsGoToTheDelegateAndTheDelegateIsKept)
{
  MainScene scene;
  NSStoryboard::registerScene("Main", "Application", [&scene] {
    auto delegate = make<LaunchDelegate>(scene.log);
    delegate->installURLHandler = false;
    return delegate; // only the application keeps it
  });
  launch({"zpx://book/1", "https://example.org/a?b=c"});
  VirtualScheduler::current().runUntilIdle();
  EXPECT_NE(NSApp->delegate(), nullptr) << "the scene's delegate lives on";
  EXPECT_EQ(scene.log.back(), "open https://example.org/a?b=c");
  EXPECT_EQ(std::count(scene.log.begin(), scene.log.end(), "open zpx://book/1"), 1);
  EXPECT_EQ(std::count_if(scene.log.begin(), scene.log.end(),
                          [](const std::string& line) { return line.rfind("openFiles", 0) == 0; }),
            0)
      << "no files, no open-files call";
}

TEST(LaunchArguments, TellFilesFromURLsAndSkipOptions)
{
  const auto folder = std::filesystem::temp_directory_path() / "launch-arguments";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "notes:2024.epub") << "x";
  struct Case {
    const char* argument;
    std::vector<std::string> files;
    std::vector<std::string> urls;
  };
  const std::string dir = folder.string();
  const Case cases[] = {
      {"book.epub", {dir + "/book.epub"}, {}},
      {"../shelf/./book.epub", {folder.parent_path().string() + "/shelf/book.epub"}, {}},
      {"/abs/book.epub", {"/abs/book.epub"}, {}},
      {"zpx://book/1", {}, {"zpx://book/1"}},
      {"HTTPS://Example.org/x", {}, {"https://Example.org/x"}},
      {"file:///tmp/a%20b.epub", {"/tmp/a b.epub"}, {}},
      {"file://elsewhere/tmp/a.epub", {}, {}},
      {"unmount:file:///Volumes/My%20Book/", {"unmount:file:///Volumes/My%20Book/"}, {}},
      {"notes:2024.epub", {dir + "/notes:2024.epub"}, {}},
      {"zpx://bad url", {}, {}},
      {"-psn_0_1234", {}, {}},
      {"--", {}, {}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    auto parsed = detail::LaunchArguments::parse({c.argument}, dir);
    EXPECT_EQ(parsed.files, c.files) << c.argument;
    EXPECT_EQ(parsed.urls, c.urls) << c.argument;
  }
  auto afterDashes = detail::LaunchArguments::parse({"--", "-odd.epub"}, dir);
  EXPECT_EQ(afterDashes.files, (std::vector<std::string>{dir + "/-odd.epub"})) << "after --, no more options";
  std::filesystem::remove_all(folder);
}

TEST(LaunchArguments, ALaterStartHandsOverOnlyFilesAndTheApplicationsOwnLinks)
{
  LogCapture capture;
  const detail::LaunchArguments given{{"/books/a.epub", "unmount:/dev/sda", "unmount:file:///Volumes/My%20Book/"},
                                      {"lexishelf://open?id=1", "zpx://book/1", "javascript:alert(1)",
                                       "https://example.org/", "mailto:a@example.org"}};
  const auto kept = given.handedOver({"lexishelf", "zpx"});
  EXPECT_EQ(kept.files, std::vector<std::string>{"/books/a.epub"});
  EXPECT_EQ(kept.urls, (std::vector<std::string>{"lexishelf://open?id=1", "zpx://book/1"}));
  std::vector<std::string> logged;
  for (const auto& line : capture.lines())
    if (line.logger.find("appkit.launch") != std::string::npos)
      logged.push_back(line.message);
  ASSERT_EQ(logged.size(), 5u);
  EXPECT_NE(logged[0].find("unmount /dev/sda; ignored"), std::string::npos) << logged[0];
  EXPECT_NE(logged[2].find("\"javascript\" address"), std::string::npos) << logged[2];
}

TEST(SingleInstance, TheRunningInstanceReceivesOnlyWhatTheApplicationOpens)
{
  TemporaryDirectory folder("instance");
  const std::string path = (folder.path() / "app.instance").string();
  detail::SingleInstance instance;
  std::optional<detail::LaunchArguments> received;
  ASSERT_TRUE(instance.listen(path, [&](detail::LaunchArguments documents) { received = std::move(documents); }));
  QLocalSocket later;
  later.connectToServer(QString::fromStdString(path));
  ASSERT_TRUE(later.waitForConnected(5000));
  later.write(R"x({"files":["unmount:/dev/sda","/books/a.epub"],"urls":["javascript:alert(1)","zpx://book/1"]})x"
              "\n");
  later.flush();
  // The instance answers from the event loop.
  for (QDeadlineTimer deadline(10000); !received && !deadline.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->files, std::vector<std::string>{"/books/a.epub"});
  EXPECT_EQ(received->urls, std::vector<std::string>{"zpx://book/1"});
}

TEST(AppleEvents, DescriptorsCountListItemsFromOne)
{
  auto list = NSAppleEventDescriptor::list();
  list->insert(NSAppleEventDescriptor::descriptor("b"), 0);
  list->insert(NSAppleEventDescriptor::descriptor("c"), 0);
  list->insert(NSAppleEventDescriptor::descriptor("a"), 1);
  ASSERT_EQ(list->numberOfItems(), 3);
  EXPECT_EQ(list->atIndex(1)->stringValue(), "a");
  EXPECT_EQ(list->atIndex(3)->stringValue(), "c");
  EXPECT_EQ(list->atIndex(0), nullptr);
  EXPECT_EQ(list->atIndex(4), nullptr);
  EXPECT_FALSE(list->stringValue());
  EXPECT_EQ(NSAppleEventDescriptor::descriptor("x")->numberOfItems(), 0);

  auto event = NSAppleEventDescriptor::appleEvent(kCoreEventClass, kAEOpenDocuments);
  event->setParam(list, keyDirectObject);
  EXPECT_EQ(event->paramDescriptor(keyDirectObject), list);
  EXPECT_EQ(event->paramDescriptor(fourCharCode("xxxx")), nullptr);
  EXPECT_EQ(kCoreEventClass, 0x61657674u) << "'aevt'";
  EXPECT_EQ(keyDirectObject, 0x2d2d2d2du) << "'----'";
}

TEST(AppleEvents, GoToTheirHandlerWhileItLivesElseToTheDelegate)
{
  Log log;
  auto delegate = make<LaunchDelegate>(log);
  NSApp->setDelegate(delegate);
  auto handler = std::make_shared<NSObject>();
  handler->addAction("handle:", [&log](const std::any& with) {
    const auto& arguments = std::any_cast<const NSAppleEventHandlerArguments&>(with);
    log.push_back("handler " + std::to_string(arguments.event->paramDescriptor(keyDirectObject)->numberOfItems()));
  });
  auto& manager = NSAppleEventManager::shared();
  manager.setEventHandler(handler, "handle:", kCoreEventClass, kAEOpenDocuments);

  auto openDocuments = [] {
    auto list = NSAppleEventDescriptor::list();
    list->insert(NSAppleEventDescriptor::descriptor("/books/a.epub"), 0);
    list->insert(NSAppleEventDescriptor::descriptor(""), 0);
    auto event = NSAppleEventDescriptor::appleEvent(kCoreEventClass, kAEOpenDocuments);
    event->setParam(list, keyDirectObject);
    return event;
  };
  manager.dispatch(openDocuments());
  manager.removeEventHandler(kCoreEventClass, kAEOpenDocuments);
  manager.dispatch(openDocuments());
  manager.setEventHandler(handler, "handle:", kCoreEventClass, kAEOpenDocuments);
  handler.reset();
  manager.dispatch(openDocuments());

  auto getURL = [](const char* text) {
    auto event = NSAppleEventDescriptor::appleEvent(kInternetEventClass, kAEGetURL);
    event->setParam(NSAppleEventDescriptor::descriptor(text), keyDirectObject);
    return event;
  };
  manager.dispatch(getURL("not a url"));
  manager.dispatch(NSAppleEventDescriptor::appleEvent(kInternetEventClass, kAEGetURL));
  EXPECT_EQ(log, (Log{"handler 2", "open file:///books/a.epub", "open file:///books/a.epub"}))
      << "a gone handler is none; empty paths, malformed URLs and missing parameters open nothing";
}

class Terminating : public NSObject, public NSApplicationDelegate {
public:
  explicit Terminating(Log& log) : log_(log) {}
  NSApplicationTerminateReply applicationShouldTerminate(NSApplication&) override
  {
    log_.push_back("shouldTerminate");
    return NSApplicationTerminateReply::terminateLater;
  }
  void applicationWillTerminate(NSApplication&) override { log_.push_back("willTerminate"); }

private:
  Log& log_;
};

TEST(ApplicationTermination, AnAnswerGivenLaterDecides)
{
  Log log;
  auto delegate = make<Terminating>(log);
  NSApp->setDelegate(delegate);
  auto window = makeTestWindow();
  window->makeKeyAndOrderFront({});

  NSApp->terminate({});
  NSApp->terminate({});
  EXPECT_EQ(log, (Log{"shouldTerminate"})) << "asked once while the answer is pending";
  NSApp->replyToApplicationShouldTerminate(false);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(AppRecords::terminateRequests(), 0);
  NSApp->replyToApplicationShouldTerminate(true);
  EXPECT_EQ(log, (Log{"shouldTerminate"})) << "a reply nobody waits for changes nothing";

  NSApp->terminate({});
  NSApp->replyToApplicationShouldTerminate(true);
  EXPECT_EQ(log, (Log{"shouldTerminate", "shouldTerminate", "willTerminate"}));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(AppRecords::terminateRequests(), 1);
}

class QuitsAfterLastWindow : public NSObject, public NSApplicationDelegate {
public:
  bool applicationShouldTerminateAfterLastWindowClosed(NSApplication&) override
  {
    ++asked;
    return true;
  }
  int asked = 0;
};

TEST(ApplicationTermination, PopupsAndMiniaturisedWindowsInTheLastWindowRule)
{
  auto delegate = make<QuitsAfterLastWindow>();
  NSApp->setDelegate(delegate);
  auto document = makeTestWindow();
  auto other = makeTestWindow();
  auto popup = makeTestWindow();
  popup->setStyleMask(popup->styleMask() | NSWindowStyleMask::fullSizeContentView);
  popup->setTitleVisibility(NSWindowTitleVisibility::hidden);
  popup->setTitlebarAppearsTransparent(true);
  for (const auto& window : {document, other, popup})
    window->makeKeyAndOrderFront({});

  other->miniaturize({});
  document->close();
  EXPECT_EQ(delegate->asked, 0) << "a miniaturised window is still a window";
  other->close();
  EXPECT_EQ(delegate->asked, 1) << "a popup does not keep the application going";
  EXPECT_EQ(AppRecords::terminateRequests(), 1);
}

TEST(ApplicationHiding, MiniaturisesTheWindowsUntilActivation)
{
  auto a = makeTestWindow();
  auto b = makeTestWindow();
  auto already = makeTestWindow();
  for (const auto& window : {already, a, b})
    window->makeKeyAndOrderFront({});
  already->miniaturize({});
  NSApp->activate(true);
  EXPECT_TRUE(NSApp->sendAction("hide:", nullptr, {}));
  EXPECT_TRUE(NSApp->isHidden());
  EXPECT_FALSE(NSApp->isActive());
  EXPECT_TRUE(a->isMiniaturized());
  EXPECT_TRUE(b->isMiniaturized());
  NSApp->activate(true);
  EXPECT_FALSE(NSApp->isHidden());
  EXPECT_FALSE(a->isMiniaturized());
  EXPECT_TRUE(b->isKeyWindow()) << "the key window comes back key";
  EXPECT_TRUE(already->isMiniaturized()) << "a window miniaturised before stays so";
}

} // namespace
