#include "core/shared/dependencies/UserDefaultsClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/UserDefaults.h"
#include "support/InContext.h"

#include <gtest/gtest.h>

namespace {

// The same expectations hold for the standard defaults and the in-memory values.
void expectDefaultsBehaviour(const UserDefaultsClient& defaults)
{
  withExpectedIssues(0, [&] {
    EXPECT_EQ(defaults.getValue("absent"), std::nullopt);
    defaults.set(DefaultsValue("text"), "k");
    EXPECT_EQ(defaults.getValue("k"), DefaultsValue("text"));
    EXPECT_EQ(defaults.data("k"), std::nullopt) << "text is not data";
    defaults.set(DefaultsValue(DefaultsValue::Bytes{1, 2}), "k");
    EXPECT_EQ(defaults.data("k"), (DefaultsValue::Bytes{1, 2}));
    defaults.set(std::nullopt, "k");
    EXPECT_EQ(defaults.getValue("k"), std::nullopt) << "no value removes the key";
    defaults.set(DefaultsValue(true), "JQAllowCellularDownload");
    defaults.removeObject("JQAllowCellularDownload");
    defaults.removeObject("JQAllowCellularDownload");
    EXPECT_EQ(defaults.getValue("JQAllowCellularDownload"), std::nullopt);
  });
}

TEST(UserDefaultsClient, LiveValueIsTheStandardDefaults)
{
  const auto live = DependencyKey<UserDefaultsClient>::liveValue();
  expectDefaultsBehaviour(live);
  live.set(DefaultsValue(std::int64_t{3}), "Appearance");
  EXPECT_EQ(UserDefaults::standard().integer("Appearance"), 3);
  UserDefaults::standard().set(DefaultsValue("x"), "fromElsewhere");
  EXPECT_EQ(live.getValue("fromElsewhere"), DefaultsValue("x"));
}

TEST(UserDefaultsClient, TestAndPreviewValuesAreSeparateInMemoryDictionaries)
{
  const auto test = userDefaults(DependencyValues::current());
  expectDefaultsBehaviour(test);
  test.set(DefaultsValue(1), "shared?");
  EXPECT_EQ(userDefaults(DependencyValues::current()).getValue("shared?"), DefaultsValue(1)) << "kept by the registry";
  EXPECT_EQ(UserDefaults::standard().object("shared?"), std::nullopt);
  InContext preview(RunContext::preview);
  const auto previewValue = userDefaults(DependencyValues::current());
  EXPECT_EQ(previewValue.getValue("shared?"), std::nullopt);
  expectDefaultsBehaviour(previewValue);
}

} // namespace
