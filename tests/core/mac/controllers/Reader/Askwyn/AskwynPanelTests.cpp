// The question panel over the test web engine: its bridge, the requests it sends online
// and keeps while offline, the notice for a page it cannot have, and what it accepts from
// pages: only the service's page, in its main frame, may close, open or move anything.
#include "core/mac/controllers/Reader/Askwyn/AskwynPanelViewController.h"

#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/lexivane/base/JQTaskError.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/webkit/FakeWebBackend.h"
#include "platform/webkit/WKUserContentController.h"
#include "platform/webkit/WKWebView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string page = "file:///demo/askwyn/978-1/set-1.html";

// A coordinator that notes what the panel asks of it.
class ScriptedPanelCoordinator : public AskwynCoordinator {
public:
  ScriptedPanelCoordinator()
      : AskwynCoordinator(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::nullopt)
  {
  }
  bool getContentURL(JQAskwynEnrichmentToken token, const std::shared_ptr<JQTaskDelegateForString>&) override
  {
    calls.push_back("content " + std::to_string(token.id));
    return sends;
  }
  bool getProgressListURL(const std::shared_ptr<JQTaskDelegateForString>&) override
  {
    calls.push_back("progress");
    return sends;
  }
  void closePanel() override { calls.push_back("close"); }
  void showFlashcards() override { calls.push_back("flashcards"); }

  std::vector<std::string> calls;
  bool sends = true;
};

class AskwynPanelTest : public testing::Test {
protected:
  void SetUp() override
  {
    registerUIKitScenes();
    registerReaderPanelScenes();
    panel = std::dynamic_pointer_cast<AskwynPanelViewController>(
        make<NSStoryboard>("Askwyn")->instantiateController("AskwynPanelViewController"));
    ASSERT_TRUE(panel);
    panel->loadViewIfNeeded();
    panel->configure(coordinator, nullptr);
  }
  void TearDown() override { NetworkMonitor::shared().setSimulatedOffline(false); }

  FakeWebBackend& web() const { return FakeWebBackend::of(*panel->webView()); }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }
  bool noticeShown() const { return !panel->unavailableTitleTextField()->isHidden(); }
  bool offlineSentenceShown() const { return !panel->unavailableDescriptionTextField()->isHidden(); }
  bool progressShown() const { return !panel->progressView()->isHidden(); }
  // The service's page, shown.
  void showPage()
  {
    panel->loadQuestionSet({1});
    panel->onComplete(page, JQTaskError());
    advance(0);
    web().simulateFinish();
  }

  std::shared_ptr<ScriptedPanelCoordinator> coordinator = std::make_shared<ScriptedPanelCoordinator>();
  std::shared_ptr<AskwynPanelViewController> panel;
};

} // namespace

TEST_F(AskwynPanelTest, APageGetsTheBridgeScriptAndThreeHandlersOnceHoweverOftenItIsShown)
{
  EXPECT_EQ(web().installedScripts().size(), 1u);
  EXPECT_EQ(web().installedScripts()[0].source, AskwynPanelViewController::bridgeScript);
  EXPECT_TRUE(web().installedScripts()[0].isForMainFrameOnly);
  EXPECT_EQ(web().installedHandlerNames(), (std::vector<std::string>{"done", "goToCFI", "showFlashcards"}));
  panel->viewDidDisappear();
  EXPECT_TRUE(web().installedScripts().empty());
  EXPECT_TRUE(web().installedHandlerNames().empty());
  panel->viewDidAppear();
  panel->viewDidAppear();
  EXPECT_EQ(web().installedScripts().size(), 1u);
  EXPECT_EQ(web().installedHandlerNames().size(), 3u);
}

TEST_F(AskwynPanelTest, OnlineALoadAsksOnceLoadsTheAnswerAndHidesTheIndicatorSoonAfterThePageFinished)
{
  panel->loadProgressList();
  EXPECT_EQ(coordinator->calls, std::vector<std::string>{"progress"});
  EXPECT_TRUE(progressShown());
  panel->onComplete(page, JQTaskError());
  ASSERT_EQ(web().loads().size(), 1u);
  EXPECT_EQ(web().loads()[0].url.absoluteString(), page);
  EXPECT_EQ(web().loads()[0].timeoutInterval, 60);
  advance(0);
  web().simulateFinish();
  advance(1.4);
  EXPECT_TRUE(progressShown());
  advance(0.1);
  EXPECT_FALSE(progressShown());
  advance(5);
  EXPECT_EQ(coordinator->calls, std::vector<std::string>{"progress"}) << "nothing pending: no second request";

  // The next opening clears the page first.
  panel->clearPage();
  EXPECT_EQ(web().evaluatedScripts().back(), "document.body.remove()");
}

TEST_F(AskwynPanelTest, OfflineTheRequestWaitsBehindTheNoticeAndGoesAtTheFirstTickOnline)
{
  NetworkMonitor::shared().setSimulatedOffline(true);
  panel->loadQuestionSet({4});
  EXPECT_TRUE(coordinator->calls.empty());
  EXPECT_TRUE(noticeShown());
  EXPECT_TRUE(offlineSentenceShown());
  EXPECT_EQ(panel->unavailableDescriptionTextField()->stringValue(),
            "You need to be online to use Askwyn. Please connect to a network and try again");
  EXPECT_FALSE(progressShown());
  EXPECT_TRUE(panel->contentView()->isHidden());
  advance(3);
  EXPECT_TRUE(coordinator->calls.empty());

  NetworkMonitor::shared().setSimulatedOffline(false);
  advance(1.0);
  EXPECT_EQ(coordinator->calls, std::vector<std::string>{"content 4"});
  EXPECT_FALSE(noticeShown());
  EXPECT_FALSE(panel->contentView()->isHidden());
  advance(3);
  EXPECT_EQ(coordinator->calls.size(), 1u);
}

TEST_F(AskwynPanelTest, ADroppedNetworkShowsTheNoticeThenThePageAgainUnchanged)
{
  showPage();
  const auto loads = web().loads().size();
  NetworkMonitor::shared().setSimulatedOffline(true);
  advance(1.0);
  EXPECT_TRUE(noticeShown());
  NetworkMonitor::shared().setSimulatedOffline(false);
  advance(1.0);
  EXPECT_FALSE(noticeShown());
  EXPECT_FALSE(panel->contentView()->isHidden());
  EXPECT_EQ(web().loads().size(), loads) << "not reloaded";
}

TEST_F(AskwynPanelTest, APageThatCannotBeHadStopsTheIndicatorAndSaysSoWithoutTheOfflineSentence)
{
  const struct {
    const char* name;
    bool sends;
    std::optional<std::string> address;
    JQTaskError error;
    std::string printed;
  } cases[] = {
      {"the service's 404", true, "", JQTaskError(404, "No question set", "service"),
       "error message: No question set code: 404 domain: service\n"},
      {"no request could go", false, std::nullopt, JQTaskError(), ""},
      {"an address of another scheme", true, "ftp://example.org/set.html", JQTaskError(),
       "AskwynPanelViewController: refused to load a ftp page\n"},
      {"no address at all", true, "not a url", JQTaskError(), ""},
  };
  for (const auto& each : cases) {
    SetUp();
    coordinator->sends = each.sends;
    testing::internal::CaptureStdout();
    panel->loadQuestionSet({2});
    if (each.address)
      panel->onComplete(*each.address, each.error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), each.printed) << each.name;
    EXPECT_FALSE(progressShown()) << each.name;
    EXPECT_TRUE(noticeShown()) << each.name;
    EXPECT_FALSE(panel->unavailableImageView()->isHidden()) << each.name;
    EXPECT_FALSE(offlineSentenceShown()) << each.name;
    EXPECT_TRUE(web().loads().empty()) << each.name;
  }
}

TEST_F(AskwynPanelTest, OnlyTheServicePagesMainFrameIsHeard)
{
  showPage();
  const struct {
    const char* name;
    bool mainFrame;
    std::string origin;
    std::vector<std::string> calls;
  } cases[] = {
      {"a subframe", false, "file://", {}},
      {"another origin", true, "https://elsewhere.example", {}},
      {"the page itself", true, "file://", {"close"}},
  };
  for (const auto& each : cases) {
    coordinator->calls.clear();
    web().simulateScriptMessage("done", "", each.mainFrame, each.origin);
    EXPECT_EQ(coordinator->calls, each.calls) << each.name;
  }
  coordinator->calls.clear();
  web().simulateScriptMessage("showFlashcards", "", true, "file://");
  EXPECT_EQ(coordinator->calls, std::vector<std::string>{"flashcards"});

  // A location that is no text stops the network check and moves nothing.
  panel->loadQuestionSet({1});
  ASSERT_TRUE(panel->networkCheckRunning());
  web().simulateScriptMessage("goToCFI", 12, true, "file://");
  EXPECT_FALSE(panel->networkCheckRunning());
}

TEST_F(AskwynPanelTest, NavigationStaysOnTheServiceAndOtherLinksGoToTheBrowser)
{
  showPage();
  TestURLOpener::shared().reset();
  EXPECT_EQ(web().simulateNavigation(*URL::parse("file:///demo/askwyn/978-1/set-2.html"), true),
            WKNavigationActionPolicy::allow);
  EXPECT_EQ(web().simulateNavigation(*URL::parse("https://elsewhere.example/page"), true),
            WKNavigationActionPolicy::cancel);
  EXPECT_EQ(web().simulateNavigation(*URL::parse("file:///etc/passwd"), true), WKNavigationActionPolicy::cancel);
  EXPECT_EQ(web().simulateNavigation(*URL::parse("javascript:alert(1)"), true), WKNavigationActionPolicy::cancel);
  ASSERT_FALSE(TestURLOpener::shared().openedURLs().empty());
  EXPECT_EQ(TestURLOpener::shared().openedURLs()[0].absoluteString(), "https://elsewhere.example/page");
  EXPECT_TRUE(TestURLOpener::shared().refusedURLs().size() >= 1u) << "local files are not the browser's";
}

TEST_F(AskwynPanelTest, LocationsAreCheckedBeforeTheBookMoves)
{
  const struct {
    std::string text;
    bool valid;
  } cases[] = {{"epubcfi(/6/8[ch01]!/4:0)", true},
               {"epubcfi(/6/8[ch01]!/4:0", false},
               {"/6/8!/4:0", false},
               {"javascript:epubcfi(/6)", false},
               {"epubcfi(/6/8\n)", false},
               {"epubcfi(/" + std::string(3000, '4') + ")", false}};
  for (const auto& each : cases)
    EXPECT_EQ(AskwynPanelViewController::isValidCFI(each.text), each.valid) << each.text;
}

TEST_F(AskwynPanelTest, TheNetworkCheckStopsWithThePanel)
{
  panel->loadQuestionSet({1});
  ASSERT_TRUE(panel->networkCheckRunning());
  std::weak_ptr<AskwynPanelViewController> weak = panel;
  panel.reset();
  EXPECT_TRUE(weak.expired()) << "the timer does not keep the panel";
  advance(2);
}
