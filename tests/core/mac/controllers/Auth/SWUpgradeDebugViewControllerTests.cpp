#include "core/mac/app/DebugConsole.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/app/SoftwareUpdateWrangler.h"
#include "core/mac/controllers/Auth/SWUpgradeDebugViewController.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSComboBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSTextView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/update/Updater.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// A bundle whose Info.json holds the given entries besides an identifier and a name.
class InfoBundle {
public:
  explicit InfoBundle(const std::string& extraEntries)
  {
    std::ofstream(folder_.path() / "Info.json") << R"({"CFBundleIdentifier": "org.example.reader", "CFBundleName": )"
                                                   R"("Reader", "CFBundleShortVersionString": "3.1")"
                                                << extraEntries << "}";
  }
  const Bundle& bundle() const { return bundle_; }

private:
  TemporaryDirectory folder_;
  Bundle bundle_{folder_.path().string()};
};

std::shared_ptr<SWUpgradeDebugViewController> openPanel(const std::shared_ptr<SoftwareUpdateWrangler>& wrangler)
{
  registerUIKitScenes();
  auto storyboard = make<NSStoryboard>("Auth");
  auto panel = instantiateControllerOrFail<SWUpgradeDebugViewController>(*storyboard);
  panel->loadViewIfNeeded();
  panel->setSoftwareUpdateWrangler(wrangler);
  return panel;
}

TEST(SWUpgradeDebugPanel, AnEntryIsReducedToTheIdentifierBeforeItsComment)
{
  struct Case {
    const char* entry;
    const char* identifier;
  };
  const Case cases[] = {
      {"lexishelf-linux", "lexishelf-linux"},
      {"lexishelf-campus-linux // No longer used", "lexishelf-campus-linux"},
      {"reader-linux // in App, not in debug List", "reader-linux"},
      {"/starts-with-a-slash", "/starts-with-a-slash"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SWUpgradeDebugViewController::identifierOfEntry(c.entry), c.identifier) << c.entry;
  const auto& list = SWUpgradeDebugViewController::applicationIdentifiers();
  EXPECT_EQ(list.size(), 15u);
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
}

TEST(SWUpgradeDebugPanel, OpensOnTheAppcastWhenTheApplicationUsesOne)
{
  const InfoBundle info(R"(, "JQServerAppIdentifier": "lexishelf-linux")");
  auto wrangler = std::make_shared<SoftwareUpdateWrangler>(info.bundle());
  wrangler->setup("https://updates.example.org/reader/appcast.xml");
  ASSERT_TRUE(wrangler->usingGenericAppcast());
  auto panel = openPanel(wrangler);
  EXPECT_EQ(panel->appcastRadioButton()->state(), NSControlStateValue::on);
  EXPECT_EQ(panel->tovarinProductionRadioButton()->state(), NSControlStateValue::off);
  EXPECT_EQ(panel->tovarinDevelopmentRadioButton()->state(), NSControlStateValue::off);
  EXPECT_FALSE(panel->jqServerLabel()->isEnabled());
  EXPECT_EQ(panel->urlTtextField()->stringValue(), "https://updates.example.org/reader/appcast.xml");
  EXPECT_EQ(panel->appVersionTextField()->stringValue(), "3.1");
  EXPECT_EQ(panel->jqIDComboBox()->stringValue(), "lexishelf-linux");
  EXPECT_EQ(panel->userAgentTextField()->stringValue(),
            wrangler->generateUserAgent(panel->localeTextField()->stringValue(),
                                        ProcessInfo::processInfo().operatingSystemVersionString(), "Reader", "3.1"));
}

TEST(SWUpgradeDebugPanel, GeneratesFromTheChosenEntryAndChecksWithExactlyWhatItShows)
{
  const InfoBundle info(R"(, "JQServerAppIdentifier": "reader-linux")");
  auto wrangler = std::make_shared<SoftwareUpdateWrangler>(info.bundle());
  wrangler->setup("");
  VirtualScheduler::current().runUntilIdle(); // the set-up's own lines go before the panel opens
  auto panel = openPanel(wrangler);
  EXPECT_EQ(panel->tovarinProductionRadioButton()->state(), NSControlStateValue::on);
  EXPECT_TRUE(panel->jqServerLabel()->isEnabled());
  EXPECT_EQ(panel->urlTtextField()->stringValue(), wrangler->upgradeProdURLString());
  EXPECT_EQ(panel->jqIDComboBox()->stringValue(), "reader-linux // in App, not in debug List");

  panel->jqIDComboBox()->selectItem(1); // "lexishelf-campus-linux // No longer used"
  panel->localeTextField()->setStringValue("fr");
  panel->osVersionTextField()->setStringValue("Debian 12");
  panel->generateButton()->performClick({});
  EXPECT_EQ(panel->userAgentTextField()->stringValue(),
            wrangler->generateUserAgent("fr", "Debian 12", "lexishelf-campus-linux", "3.1"));

  panel->userAgentTextField()->setStringValue("edited by hand");
  panel->urlTtextField()->setStringValue("https://panel.example/feed.xml");
  panel->debugInfoTextView()->setString("old lines");
  panel->checkForUpdateButton()->performClick({});
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(Updater::recordedChecks().size(), 1u);
  EXPECT_EQ(Updater::recordedChecks()[0].userAgent, "edited by hand");
  EXPECT_EQ(Updater::recordedChecks()[0].feedURLString, "https://panel.example/feed.xml");
  EXPECT_EQ(panel->debugInfoTextView()->string().rfind("doDebugUpdateCheck()", 0), 0u) << "emptied, then the lines";

  panel->resetButton()->performClick({});
  EXPECT_EQ(panel->userAgentTextField()->stringValue(),
            wrangler->generateUserAgent(panel->localeTextField()->stringValue(),
                                        ProcessInfo::processInfo().operatingSystemVersionString(), "reader-linux",
                                        "3.1"));
  EXPECT_EQ(panel->urlTtextField()->stringValue(), wrangler->upgradeProdURLString());
}

TEST(SWUpgradeDebugPanel, ClosingThePanelStopsItsConsoleAndAGoneWranglerIsLeftAlone)
{
  const InfoBundle info(R"(, "JQServerAppIdentifier": "lexishelf-linux")");
  auto wrangler = std::make_shared<SoftwareUpdateWrangler>(info.bundle());
  auto panel = openPanel(wrangler);
  EXPECT_EQ(debugConsoleTextView.get(), panel->debugInfoTextView());
  panel->viewWillDisappear();
  EXPECT_FALSE(debugConsoleTextView.get());
  appendToDebugConsole("after closing");
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(panel->debugInfoTextView()->string(), "");

  wrangler.reset();
  panel->debugInfoTextView()->setString("lines");
  panel->checkForUpdateButton()->performClick({});
  panel->generateButton()->performClick({});
  EXPECT_EQ(panel->debugInfoTextView()->string(), "") << "emptied, nothing else";
}

} // namespace
