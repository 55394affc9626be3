#include "core/mac/app/StorageFailureReporter.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/base/JQStorageEventsMonitor.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace storage_failure_reporter_tests {

namespace {

struct StorageFailures : ::testing::Test {
  StorageFailures() { registerUIKitScenes(); }

  // Answers the next sheet with OK, writing down its title and text.
  void answer()
  {
    inspectThen(
        [this](NSWindow& window) {
          if (const auto sheet = sheetController<AskQuestionViewController>(window))
            shown.push_back(sheet->headerLabel()->stringValue() + " | " + sheet->questionLabel()->stringValue());
        },
        [](NSWindow& window) { clickButton(*sheetController<AskQuestionViewController>(window)->okButton()); });
  }
  void fail(const std::string& what, const std::string& reason)
  {
    center.post(JQStorageEventsMonitor::WriteDidFailNotification,
                NotificationObject(std::any(JQWriteFailureRecord{what, reason}), nullptr));
  }

  NotificationCenter center;
  std::vector<std::string> shown;
};

TEST_F(StorageFailures, EachFailedChangeIsToldWithItsCauseAndARepeatOnlyAfterAWhile)
{
  StorageFailureReporter reporter(center);
  answer();
  fail("The highlight could not be saved.", "The disk is full.");
  fail("The highlight could not be saved.", "The disk is full.");
  answer();
  fail("The note could not be saved.", "");
  EXPECT_EQ(shown, (std::vector<std::string>{"The highlight could not be saved. | The disk is full.",
                                             "The note could not be saved. | Please try again."}));
  VirtualScheduler::current().advance(StorageFailureReporter::repeatInterval + 1);
  answer();
  fail("The highlight could not be saved.", "The disk is full.");
  EXPECT_EQ(shown.size(), 3u) << "told again once a while has passed; a sheet with no answer queued fails the test";
}

// A settings file that is damaged and cannot be copied aside is never written: the
// person learns once that settings will not last.
TEST_F(StorageFailures, SettingsThatCannotBeSavedAreToldOnce)
{
  StorageFailureReporter reporter(center);
  const auto folder = std::filesystem::path(Paths::configDirectory()) / "settings-off";
  std::filesystem::create_directories(folder);
  const auto file = folder / (std::string(240, 's') + ".json");
  std::ofstream(file) << "{\"damaged\": ";
  UserDefaults off(file.string());
  UserDefaults fine((folder / "fine.json").string());
  reporter.tellIfSettingsAreNotSaved(fine);
  EXPECT_TRUE(shown.empty());
  answer();
  reporter.tellIfSettingsAreNotSaved(off);
  reporter.tellIfSettingsAreNotSaved(off);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].substr(0, shown[0].find(" | ")), "Settings Cannot Be Saved");
  EXPECT_NE(shown[0].find("last until you quit"), std::string::npos) << shown[0];
}

} // namespace

}  // namespace storage_failure_reporter_tests
