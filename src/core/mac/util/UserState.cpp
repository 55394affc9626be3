#include "core/mac/util/UserState.h"

#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/store/StorageEntity.h"

UserState::UserState()
    : anonymousUserStore_(std::make_unique<Dependency<AnonymousUserStorageEntityClient>>(__FILE__, __LINE__)),
      date_(std::make_unique<Dependency<DateClient>>(__FILE__, __LINE__))
{
  assertMainThread("UserState.init");
  if (store().find(lastCheckForUpdatedBookKey))
    firstTimeUser_ = false;
  loadAndWriteThrough(hasUserSeen11_0_HomeOnBoarding, UserHasSeen11_0_HomeOnboardingKey);
  loadAndWriteThrough(hasUserSeen11_0_LibraryOnBoarding, UserHasSeen11_0_LibraryOnboardingKey);
  loadAndWriteThrough(hasUserSeen11_0_FavoritesOnBoarding, UserHasSeen11_0_FavoritesOnboardingKey);
}

UserState::~UserState() = default;

const AnonymousUserStorageEntityClient& UserState::store() const
{
  return (*anonymousUserStore_)();
}

void UserState::loadAndWriteThrough(Published<bool>& flag, const char* key)
{
  flag = getFlag(key);
  // The subscriptions end with this instance, before the store field goes.
  flag.publisher().sink([this, key](bool value) { store().setBool(value, key); }).store(subscriptions);
}

bool UserState::getFlag(const std::string& key) const
{
  assertMainThread("UserState.getFlag");
  return store().getBool(key);
}

bool UserState::getFlag(const std::string& key, bool defaultValue) const
{
  assertMainThread("UserState.getFlag");
  return store().hasAttribute(key) ? store().getBool(key) : defaultValue;
}

void UserState::setFlag(bool value, const std::string& key)
{
  assertMainThread("UserState.setFlag");
  store().setBool(value, key);
}

std::optional<std::string> UserState::getText(const std::string& key, std::optional<std::string> defaultValue) const
{
  assertMainThread("UserState.getText");
  if (store().hasAttribute(key))
    return store().getText(key);
  return defaultValue;
}

void UserState::setText(const std::optional<std::string>& value, const std::string& key)
{
  assertMainThread("UserState.setText");
  if (value)
    store().setText(*value, key);
  else
    store().removeAttribute(key);
}

bool UserState::userHasSeenFigureViewerHelp() const { return getFlag(hasSeenFigureViewerKey); }
void UserState::setUserHasSeenFigureViewerHelp(bool value) { setFlag(value, hasSeenFigureViewerKey); }
bool UserState::hasSeenAskwynTooltip() const { return getFlag(hasSeenAskwynTooltipKey); }
void UserState::setHasSeenAskwynTooltip(bool value) { setFlag(value, hasSeenAskwynTooltipKey); }
bool UserState::hasSeenAskwynPreferences() const { return getFlag(hasSeenAskwynPreferencesKey); }
void UserState::setHasSeenAskwynPreferences(bool value) { setFlag(value, hasSeenAskwynPreferencesKey); }
bool UserState::userHasSeen10_0Onboarding() const { return getFlag(UserHasSeen10_0OnboardingKey); }
void UserState::setOnboardingVersion(const std::optional<std::string>& value)
{
  setText(value, UserOnboardingVersionKey);
}
bool UserState::userHasSeenSideLoadingOnboarding() const { return getFlag(UserHasSeenSideLoadingOnboardingKey); }
void UserState::setUserHasSeenSideLoadingOnboarding(bool value)
{
  setFlag(value, UserHasSeenSideLoadingOnboardingKey);
}

std::string UserState::recentSearches() const
{
  return getText(recentSearchesEntity, std::string()).value_or(std::string());
}

void UserState::setRecentSearches(const std::string& value)
{
  setText(value, recentSearchesEntity);
}

void UserState::setBookOpened(const std::string& bookId, bool opened)
{
  assertMainThread("UserState.setBookOpened");
  if (const auto child = store().getOrCreateChild(openedBooksEntity))
    child->setBool(opened, hasUserOpenedBookKey + bookId);
}

void UserState::setLastUpdateCheck(const std::string& bookId)
{
  assertMainThread("UserState.setLastUpdateCheck");
  const auto child = store().getOrCreateChild(lastCheckForUpdatedBookKey);
  const double now = (*date_)().now().timeIntervalSince1970();
  if (child)
    child->setFloat(now, lastCheckForUpdatedBookKey + bookId);
}
