#pragma once

#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>

template <class Client>
class Dependency;
struct AnonymousUserStorageEntityClient;
struct DateClient;

// What the application remembers about the person at this computer, whoever is signed
// in: banners, help and tips seen, books opened, update-check times, recent searches.
// Every value lives in the device user's storage, so all instances share them; the three
// onboarding flags are read once at creation and written through at every change, so an
// instance does not see another's change to them. Without storage, reads give their
// defaults and writes do nothing. Main thread.
class UserState : public ObservableObject {
public:
  UserState();
  ~UserState();
  UserState(const UserState&) = delete;
  UserState& operator=(const UserState&) = delete;

  static constexpr const char* hasSeenFigureViewerKey = "UserHasSeenFigureViewerHelp";
  static constexpr const char* hasSeenAskwynTooltipKey = "UserHasSeenAskwynTooltip";
  static constexpr const char* hasSeenAskwynPreferencesKey = "UserHasSeenAskwynPreferences";
  static constexpr const char* UserHasSeen10_0OnboardingKey = "UserHasSeen10_0Onboarding";
  static constexpr const char* UserOnboardingVersionKey = "UserOnboardingVersion";
  static constexpr const char* UserHasSeen11_0_HomeOnboardingKey = "UserHasSeen11_0_HomeOnboarding";
  static constexpr const char* UserHasSeen11_0_LibraryOnboardingKey = "UserHasSeen11_0_LibraryOnboarding";
  static constexpr const char* UserHasSeen11_0_FavoritesOnboardingKey = "UserHasSeen11_0_FavoritesOnboarding";
  static constexpr const char* UserHasSeenSideLoadingOnboardingKey = "UserHasSeenSideLoadingOnboarding";
  static constexpr const char* recentSearchesEntity = "RecentSearches";
  // Child entity and key prefix of both per-book stores; the book id follows the prefix
  // directly.
  static constexpr const char* openedBooksEntity = "OpenedBooksEntity";
  static constexpr const char* hasUserOpenedBookKey = "HasUserOpenedBookKey";
  static constexpr const char* lastCheckForUpdatedBookKey = "LastCheckForUpdatedBookKey";

  bool getFlag(const std::string& key) const;
  // The default when the key was never written.
  bool getFlag(const std::string& key, bool defaultValue) const;
  void setFlag(bool value, const std::string& key);
  // The default when the key is absent.
  std::optional<std::string> getText(const std::string& key, std::optional<std::string> defaultValue) const;
  // No value removes the key.
  void setText(const std::optional<std::string>& value, const std::string& key);

  bool userHasSeenFigureViewerHelp() const;
  void setUserHasSeenFigureViewerHelp(bool value);
  bool hasSeenAskwynTooltip() const;
  void setHasSeenAskwynTooltip(bool value);
  bool hasSeenAskwynPreferences() const;
  void setHasSeenAskwynPreferences(bool value);
  bool userHasSeen10_0Onboarding() const;
  void setOnboardingVersion(const std::optional<std::string>& value);
  bool userHasSeenSideLoadingOnboarding() const;
  void setUserHasSeenSideLoadingOnboarding(bool value);
  // Newest first, one query a line; empty when none were stored.
  std::string recentSearches() const;
  void setRecentSearches(const std::string& value);

  void setBookOpened(const std::string& bookId, bool opened);
  // Records now as the book's last check for a newer version.
  void setLastUpdateCheck(const std::string& bookId);

  // True when no update check had been recorded on this computer at creation.
  bool firstTimeUser() const { return firstTimeUser_; }

  Published<bool> hasUserSeen11_0_HomeOnBoarding{this, false};
  Published<bool> hasUserSeen11_0_LibraryOnBoarding{this, false};
  Published<bool> hasUserSeen11_0_FavoritesOnBoarding{this, false};

private:
  const AnonymousUserStorageEntityClient& store() const;
  void loadAndWriteThrough(Published<bool>& flag, const char* key);

  std::unique_ptr<Dependency<AnonymousUserStorageEntityClient>> anonymousUserStore_;
  std::unique_ptr<Dependency<DateClient>> date_;
  Cancellables subscriptions;
  bool firstTimeUser_ = true;
};
