// Whole runs of a small application through the test harness: launched on the
// virtual clock, ended by quitting or by a crash, launched again over the same data.
#include "support/app/ApplicationHarness.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// What the test sees of the runs; it outlives every run.
struct Record {
  Log log;
  std::vector<bool> previousRunWasDirty;
  std::vector<std::int64_t> launchCounts;
  std::weak_ptr<Session> session;
  NSApplicationTerminateReply reply = NSApplicationTerminateReply::terminateNow;
  bool quitsWithLastWindow = false;
};

// Keeps "a run is going" in its settings, so that a launch tells a run that ended
// without termination; counts its launches in the framework's store; saves a draft a
// few seconds after launching.
class ShelfDelegate : public NSObject, public NSApplicationDelegate {
public:
  explicit ShelfDelegate(Record& record) : record_(record) {}

  void applicationWillFinishLaunching(NSApplication&) override { record_.log.push_back("willFinishLaunching"); }
  void applicationDidFinishLaunching(NSApplication&) override
  {
    record_.log.push_back("didFinishLaunching");
    auto& defaults = UserDefaults::standard();
    record_.previousRunWasDirty.push_back(defaults.boolForKey("RunGoingOn"));
    defaults.set(true, "RunGoingOn");

    session_ = JQSession::createSessionWithDelegate(nullptr, LexivaneSession::sessionConfig());
    record_.session = session_;
    if (!session_)
      return;
    auto storage = session_->appStorage();
    const auto launches = storage->getInt("launches") + 1;
    storage->setInt(launches, "launches");
    record_.launchCounts.push_back(launches);

    std::weak_ptr<Session> weak = session_;
    DispatchQueue::main().asyncAfter(5, [weak, &record = record_] {
      record.log.push_back("draft saved");
      if (auto session = weak.lock())
        session->appStorage()->setText("draft", "draft");
    });
  }
  void applicationDidBecomeActive(NSApplication&) override { record_.log.push_back("didBecomeActive"); }
  void application(NSApplication&, const std::vector<std::string>& files) override
  {
    for (const auto& file : files)
      record_.log.push_back("open " + file);
  }
  NSApplicationTerminateReply applicationShouldTerminate(NSApplication&) override
  {
    record_.log.push_back("shouldTerminate");
    return record_.reply;
  }
  bool applicationShouldTerminateAfterLastWindowClosed(NSApplication&) override { return record_.quitsWithLastWindow; }
  void applicationWillTerminate(NSApplication&) override
  {
    record_.log.push_back("willTerminate");
    UserDefaults::standard().set(false, "RunGoingOn");
    if (session_)
      session_->applicationShutdown();
  }

private:
  Record& record_;
  std::shared_ptr<Session> session_;
};

class ShelfWindowController : public NSWindowController {
public:
  ShelfWindowController(const NSCoder& coder, Record& record) : NSWindowController(coder), record_(record) {}
  void loadWindow() override { setWindow(make<NSWindow>(NSRect{0, 0, 400, 300})); }
  void windowDidLoad() override { record_.log.push_back("windowDidLoad"); }

private:
  Record& record_;
};

// The "Main" storyboard of the small application, registered by every launch.
struct Shelf {
  Record record;
  ApplicationHarness harness{[this] {
    NSStoryboard::registerScene("Main", "Application", [this] { return make<ShelfDelegate>(record); });
    NSStoryboard::registerScene("Main", "Window", [this] { return make<ShelfWindowController>(NSCoder{}, record); });
    NSStoryboard::setInitialScene("Main", "Window");
  }};

  std::int64_t storedLaunches() const
  {
    auto session = record.session.lock();
    return session && session->appStorage() ? session->appStorage()->getInt("launches") : -1;
  }
};

TEST(ApplicationRuns, ALaunchRunsTheMainSceneAndTheDelegatesStepsInOrder)
{
  Shelf shelf;
  EXPECT_EQ(shelf.harness.launch({"/books/a.epub"}), 0);
  EXPECT_EQ(shelf.record.log, (Log{"windowDidLoad", "willFinishLaunching", "open /books/a.epub", "didFinishLaunching",
                                   "didBecomeActive"}));
  EXPECT_EQ(shelf.harness.state(), ApplicationHarness::RunState::running);
  ASSERT_EQ(NSApp->windows().size(), 1u);
  EXPECT_TRUE(NSApp->windows().front()->isKeyWindow());
  ASSERT_FALSE(shelf.record.session.expired()) << "the framework's session opened over the harness's folders";
  EXPECT_EQ(LexivaneSession::shared(), shelf.record.session.lock());
  EXPECT_EQ(shelf.record.previousRunWasDirty, (std::vector<bool>{false}));
  EXPECT_THROW(shelf.harness.launch(), std::logic_error) << "one run at a time";

  VirtualScheduler::current().advance(5);
  EXPECT_EQ(shelf.record.log.back(), "draft saved") << "the run's own work goes on on the virtual clock";
}

TEST(ApplicationRuns, QuittingTerminatesCleanlyAndTheNextLaunchFindsTheSameData)
{
  Shelf shelf;
  shelf.harness.launch();
  auto firstSession = shelf.record.session;
  std::weak_ptr<NSWindow> firstWindow = NSApp->windows().front();
  shelf.record.log.clear();

  ASSERT_TRUE(shelf.harness.quit());
  EXPECT_EQ(shelf.record.log, (Log{"shouldTerminate", "willTerminate"}));
  EXPECT_EQ(shelf.harness.state(), ApplicationHarness::RunState::quit);
  EXPECT_TRUE(NSApp->windows().empty()) << "termination closes every window";
  EXPECT_FALSE(UserDefaults(shelf.harness.settingsFile()).boolForKey("RunGoingOn")) << "the settings file is written";
  const double quitAt = VirtualScheduler::current().now();
  VirtualScheduler::current().advance(10);
  EXPECT_EQ(shelf.record.log.back(), "willTerminate") << "nothing of an ended run runs";

  shelf.record.log.clear();
  shelf.harness.launch();
  EXPECT_EQ(shelf.record.log, (Log{"windowDidLoad", "willFinishLaunching", "didFinishLaunching", "didBecomeActive"}));
  EXPECT_EQ(shelf.record.previousRunWasDirty, (std::vector<bool>{false, false}));
  EXPECT_EQ(shelf.record.launchCounts, (std::vector<std::int64_t>{1, 2})) << "the same framework store";
  EXPECT_TRUE(firstSession.expired()) << "the shared session was reset";
  EXPECT_TRUE(firstWindow.expired());
  EXPECT_EQ(NSApp->windows().size(), 1u);
  EXPECT_EQ(VirtualScheduler::current().now(), quitAt + 10) << "the clock goes on";
  EXPECT_EQ(shelf.harness.launches(), 2);
}

TEST(ApplicationRuns, ADroppedRunEndsWithoutTerminationAndTheNextLaunchSeesIt)
{
  Shelf shelf;
  shelf.harness.launch();
  bool terminationPosted = false;
  NotificationCenter::defaultCenter().addObserver(std::string(NSApplication::willTerminateNotification), {},
                                                  [&terminationPosted](const Notification&) { terminationPosted = true; });
  auto firstSession = shelf.record.session;
  shelf.record.log.clear();

  shelf.harness.drop();
  EXPECT_EQ(shelf.harness.state(), ApplicationHarness::RunState::dropped);
  EXPECT_TRUE(shelf.record.log.empty()) << "no delegate call";
  EXPECT_FALSE(terminationPosted);
  EXPECT_EQ(LexivaneSession::shared(), nullptr);
  ASSERT_FALSE(firstSession.expired());
  EXPECT_NE(firstSession.lock()->database(), nullptr) << "forgotten, never shut down";
  EXPECT_TRUE(UserDefaults(shelf.harness.settingsFile()).boolForKey("RunGoingOn"));
  VirtualScheduler::current().advance(10);
  EXPECT_TRUE(shelf.record.log.empty()) << "the draft of a dead run is never saved";

  shelf.harness.launch();
  EXPECT_EQ(shelf.record.previousRunWasDirty, (std::vector<bool>{false, true}));
  EXPECT_EQ(shelf.record.launchCounts, (std::vector<std::int64_t>{1, 2})) << "what was stored before the crash stays";
  EXPECT_TRUE(firstSession.expired());
  EXPECT_EQ(NSApp->windows().size(), 1u) << "the dead run's window is gone";
}

TEST(ApplicationRuns, TheDelegateDecidesWhenTheQuitPathEnds)
{
  Shelf shelf;
  shelf.record.reply = NSApplicationTerminateReply::terminateCancel;
  shelf.harness.launch();
  EXPECT_FALSE(shelf.harness.quit()) << "cancelled";
  EXPECT_EQ(shelf.harness.state(), ApplicationHarness::RunState::running);

  shelf.record.reply = NSApplicationTerminateReply::terminateLater;
  EXPECT_FALSE(shelf.harness.quit()) << "pending";
  NSApp->replyToApplicationShouldTerminate(true);
  EXPECT_EQ(shelf.harness.state(), ApplicationHarness::RunState::quit) << "terminated by a later answer";
  EXPECT_THROW(shelf.harness.quit(), std::logic_error);
  EXPECT_THROW(shelf.harness.drop(), std::logic_error);

  shelf.record.reply = NSApplicationTerminateReply::terminateNow;
  shelf.record.quitsWithLastWindow = true;
  shelf.harness.launch();
  NSApp->windows().front()->close();
  EXPECT_EQ(shelf.harness.state(), ApplicationHarness::RunState::quit) << "terminated with its last window";
  EXPECT_EQ(shelf.record.log.back(), "willTerminate");
  shelf.harness.launch();
  EXPECT_EQ(shelf.record.previousRunWasDirty, (std::vector<bool>{false, false, false}));
}

TEST(ApplicationRuns, AWindowHeldPastItsRunStopsTheNextLaunch)
{
  Shelf shelf;
  shelf.harness.launch();
  auto held = NSApp->windows().front();
  shelf.harness.drop();
  EXPECT_THROW(shelf.harness.launch(), std::logic_error);
}

} // namespace
