// The About command in a run of the whole application: the edition's name and
// version, and the service's pages behind the links.
#include "core/mac/controllers/WindowAndTabManager/ApplicationRun.h"

#include "core/mac/controllers/About/AboutViewController.h"
#include "core/mac/controllers/About/DeveloperOptionsViewController.h"
#include "core/mac/coordinators/AboutCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/URL.h"
#include "platform/logging/LogCapture.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

namespace {

bool linked(const BasicButton& button)
{
  const auto title = button.attributedTitle();
  return title.length() > 0 && title.attribute(NSAttributedString::Key::link, 0).has_value();
}

} // namespace

TEST(AboutRun, TheAboutCommandShowsTheEditionAndOpensTheServicePages)
{
  ApplicationRun run;
  auto& locations = run.harness.framework().service["service"]["locations"];
  locations["getTermsOfServiceUrl"] = "https://legal.example/terms";
  locations["getPrivacyPolicyUrl"] = "https://legal.example/privacy";
  locations["getCookiesUrl"] = "https://legal.example/cookies";
  run.harness.framework().writeService();
  run.launch();
  ApplicationRun::advance(1.0);
  const auto manager = ApplicationRun::manager();
  std::string title, version;
  bool plainAtFirst = false, linkedLater = false;
  ModalScripts::push([&](NSWindow& window) {
    title = window.accessibilityTitle().value_or("");
    auto about = std::dynamic_pointer_cast<AboutCoordinator>(manager->child)->aboutViewController();
    version = about->appVersion()->stringValue();
    plainAtFirst = !linked(*about->tosButton()) && !linked(*about->cookiesButton());
    ApplicationRun::advance(2.0); // the demo service answers after its latency
    linkedLater = linked(*about->tosButton()) && linked(*about->privacyButton()) && linked(*about->cookiesButton());
    const auto cookies = about->cookiesButton();
    TestEvents::click(*cookies, {cookies->bounds().midX(), cookies->bounds().midY()}, 1);
    ApplicationRun::advance(2.0);
    window.close();
  });
  NSApp->sendAction("showAbout:", nullptr, {});
  EXPECT_EQ(title, "About Lexishelf");
  EXPECT_EQ(version, "Version 1.0.1");
  EXPECT_TRUE(plainAtFirst);
  EXPECT_TRUE(linkedLater);
  const auto& opened = TestURLOpener::shared().openedURLs();
  for (const auto& url : TestURLOpener::shared().refusedURLs())
    ADD_FAILURE() << "refused " << url.absoluteString();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].absoluteString(), "https://legal.example/cookies");

  // Each command makes a new coordinator and a new window content.
  const auto first = std::dynamic_pointer_cast<AboutCoordinator>(manager->child);
  ASSERT_TRUE(first);
  const auto firstContent = first->aboutViewController();
  ModalScripts::closeWindow();
  NSApp->sendAction("showAbout:", nullptr, {});
  const auto second = std::dynamic_pointer_cast<AboutCoordinator>(manager->child);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_NE(second->aboutViewController(), firstContent);
}

// A presenter the application lacks: the test shows the developer options itself.
TEST(AboutRun, ApplyAndExitStoresTheChoiceForTheNextStartAndEndsThroughTheWindowController)
{
  ApplicationRun run;
  run.launch();
  ApplicationRun::advance(1.0);
  LogCapture capture;
  {
    auto panel = make<DeveloperOptionsViewController>(NSCoder{});
    panel->loadViewIfNeeded();
    panel->developmentButton()->firePressed();
    panel->applyButton()->firePressed();
  }
  EXPECT_EQ(run.harness.state(), ApplicationHarness::RunState::quit);
  ASSERT_EQ(Process::recordedLaunches().size(), 1u);
  EXPECT_EQ(Process::recordedLaunches()[0].launchPath, Process::applicationFilePath());
  EXPECT_TRUE(Process::recordedLaunches()[0].arguments.empty());
  bool askedNobody = false;
  for (const auto& line : capture.lines())
    askedNobody = askedNobody || line.message == "terminating without asking user";
  EXPECT_TRUE(askedNobody);
  EXPECT_EQ(UserDefaults(run.harness.settingsFile()).string("JQLoginServer"), std::optional<std::string>("1"))
      << "on disk for the next process";
}
