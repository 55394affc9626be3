#include "core/mac/util/UserState.h"

#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/accounts/User.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Instances over the device user's real storage entity of a demo session, with a fixed
// clock.
class UserStateTest : public testing::Test {
protected:
  void SetUp() override { session->applicationStartup(); }

  std::unique_ptr<UserState> make() const
  {
    return withDependencies(
        [](DependencyValues& values) {
          setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
          setDate(values, {.now = [] { return Date(1'234.5); }});
        },
        [] { return std::make_unique<UserState>(); });
  }
  std::shared_ptr<StorageEntity> device() const
  {
    return session->appStorage()->getOrCreateChild(session->user()->anonymousUserGuid());
  }

  DemoServiceFixture framework;
  std::shared_ptr<Session> session = framework.createSession();
};

TEST_F(UserStateTest, NamedAccessorsUseTheirOwnKeys)
{
  struct Row {
    const char* key;
    std::function<void(UserState&)> write;
    std::function<bool(const UserState&)> read;
  };
  const std::vector<Row> rows = {
      {"UserHasSeenFigureViewerHelp", [](UserState& s) { s.setUserHasSeenFigureViewerHelp(true); },
       [](const UserState& s) { return s.userHasSeenFigureViewerHelp(); }},
      {"UserHasSeenAskwynTooltip", [](UserState& s) { s.setHasSeenAskwynTooltip(true); },
       [](const UserState& s) { return s.hasSeenAskwynTooltip(); }},
      {"UserHasSeenAskwynPreferences", [](UserState& s) { s.setHasSeenAskwynPreferences(true); },
       [](const UserState& s) { return s.hasSeenAskwynPreferences(); }},
      {"UserHasSeenSideLoadingOnboarding", [](UserState& s) { s.setUserHasSeenSideLoadingOnboarding(true); },
       [](const UserState& s) { return s.userHasSeenSideLoadingOnboarding(); }},
      {"UserHasSeen10_0Onboarding", [this](UserState&) { device()->setBool(true, "UserHasSeen10_0Onboarding"); },
       [](const UserState& s) { return s.userHasSeen10_0Onboarding(); }},
  };
  const auto state = make();
  for (const auto& row : rows) {
    device()->clearStorageEntity();
    EXPECT_FALSE(row.read(*state)) << row.key << " reads false before any write";
    row.write(*state);
    EXPECT_TRUE(device()->getBool(row.key)) << row.key;
    EXPECT_TRUE(row.read(*state)) << row.key;
    EXPECT_EQ(device()->hasAttribute("UserHasSeenFigureViewerHelp") + device()->hasAttribute("UserHasSeenAskwynTooltip") +
                  device()->hasAttribute("UserHasSeenAskwynPreferences") +
                  device()->hasAttribute("UserHasSeenSideLoadingOnboarding") +
                  device()->hasAttribute("UserHasSeen10_0Onboarding"),
              1)
        << row.key << " touches no other flag";
  }
  state->setOnboardingVersion("10.4");
  EXPECT_EQ(device()->getText("UserOnboardingVersion"), "10.4");
}

TEST_F(UserStateTest, TextsAndFlagsAnswerTheirDefaultsWhenAbsent)
{
  const auto state = make();
  EXPECT_EQ(state->recentSearches(), "");
  EXPECT_EQ(state->getText("missing", "fallback"), "fallback");
  EXPECT_EQ(state->getText("missing", std::nullopt), std::nullopt);
  EXPECT_TRUE(state->getFlag("missing", true));
  state->setFlag(false, "present");
  EXPECT_FALSE(state->getFlag("present", true)) << "a stored false wins over the default";

  state->setRecentSearches("whales\nships");
  EXPECT_EQ(device()->getText("RecentSearches"), "whales\nships");
  EXPECT_EQ(make()->recentSearches(), "whales\nships");
  state->setText(std::string(), "RecentSearches");
  EXPECT_EQ(state->getText("RecentSearches", "fallback"), "") << "an empty text is still stored";
  state->setText(std::nullopt, "RecentSearches");
  EXPECT_FALSE(device()->hasAttribute("RecentSearches"));
}

TEST_F(UserStateTest, PublishedFlagsAreStoredAtOnceAndReadOnlyAtCreation)
{
  const auto earlier = make();
  const auto writer = make();
  int announced = 0;
  auto watch = writer->objectWillChange().sink([&] { ++announced; });

  writer->hasUserSeen11_0_LibraryOnBoarding = true;
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(device()->getBool("UserHasSeen11_0_LibraryOnboarding"));
  EXPECT_FALSE(device()->getBool("UserHasSeen11_0_HomeOnboarding"));
  EXPECT_FALSE(earlier->hasUserSeen11_0_LibraryOnBoarding.value()) << "loaded before the change";
  const auto later = make();
  EXPECT_TRUE(later->hasUserSeen11_0_LibraryOnBoarding.value());
  EXPECT_FALSE(later->hasUserSeen11_0_HomeOnBoarding.value());

  later->hasUserSeen11_0_HomeOnBoarding = true;
  later->hasUserSeen11_0_FavoritesOnBoarding = true;
  EXPECT_TRUE(device()->getBool("UserHasSeen11_0_HomeOnboarding"));
  EXPECT_TRUE(device()->getBool("UserHasSeen11_0_FavoritesOnboarding"));
  writer->hasUserSeen11_0_LibraryOnBoarding = false;
  EXPECT_FALSE(device()->getBool("UserHasSeen11_0_LibraryOnboarding"));
}

TEST_F(UserStateTest, PerBookValuesJoinThePrefixToTheIdDirectly)
{
  const auto first = make();
  EXPECT_TRUE(first->firstTimeUser());
  first->setBookOpened("978-1", true);
  first->setBookOpened("978-12", false);
  first->setLastUpdateCheck("978-1");

  const auto opened = device()->find("OpenedBooksEntity");
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->getBool("HasUserOpenedBookKey978-1"));
  EXPECT_TRUE(opened->hasAttribute("HasUserOpenedBookKey978-12"));
  EXPECT_FALSE(opened->getBool("HasUserOpenedBookKey978-12"));
  const auto checks = device()->find("LastCheckForUpdatedBookKey");
  ASSERT_NE(checks, nullptr);
  EXPECT_DOUBLE_EQ(checks->getFloat("LastCheckForUpdatedBookKey978-1"), 1'234.5);
  EXPECT_FALSE(checks->hasAttribute("LastCheckForUpdatedBookKey978-12"));

  EXPECT_TRUE(first->firstTimeUser()) << "fixed at creation";
  EXPECT_FALSE(make()->firstTimeUser());
}

TEST(UserStateWithoutStorage, ReadsGiveDefaultsAndWritesAreDropped)
{
  DemoServiceFixture framework; // no session open
  const auto live = [](DependencyValues& values) {
    setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
  };
  const auto state = withDependencies(live, [] { return std::make_unique<UserState>(); });
  EXPECT_TRUE(state->firstTimeUser());
  state->setFlag(true, "flag");
  state->setText("x", "text");
  state->setBookOpened("978-1", true);
  state->setLastUpdateCheck("978-1");
  state->hasUserSeen11_0_HomeOnBoarding = true;
  EXPECT_FALSE(state->getFlag("flag"));
  EXPECT_EQ(state->getText("text", "fallback"), "fallback");
  EXPECT_EQ(state->recentSearches(), "");

  const auto session = framework.createSession();
  session->applicationStartup();
  const auto device = session->appStorage()->getOrCreateChild(session->user()->anonymousUserGuid());
  EXPECT_FALSE(device->hasAttribute("flag"));
  EXPECT_EQ(device->childCount(), 0);
  EXPECT_TRUE(withDependencies(live, [] { return std::make_unique<UserState>(); })->firstTimeUser());
}

} // namespace
