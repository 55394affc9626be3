#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Task.h"

#include <functional>
#include <memory>
#include <string>

class AccountSession;
class AskwynService;
class Flashcards;
class LexivaneDatabase;
class UserDataStore;

// The person at this device: always there, with an account part while signed in.
class User {
public:
  User(std::string anonymousUserGuid, std::weak_ptr<AccountSession> accounts, std::weak_ptr<LexivaneDatabase> database,
       std::function<Date()> clock);

  // Made once per installation and kept.
  const std::string& anonymousUserGuid() const { return anonymousUserGuid_; }
  // The account's guid; "" while signed out.
  std::string tovarinUserGuid() const;
  // The signed-in account's recent searches; none while signed out.
  std::shared_ptr<UserDataStore> dataStore() const;
  // The signed-in account's services; none while signed out. A service kept past its
  // account's sign-out answers notSignedIn.
  std::shared_ptr<Flashcards> flashcards() const;
  std::shared_ptr<AskwynService> askwynService() const;
  // The account guid; "" while signed out.
  std::string getAnalyticsIdentifier() const { return tovarinUserGuid(); }
  // The address unchanged (the remote service has no redirects); notSignedIn while
  // signed out.
  Task<std::string> getRedirect(std::string address) const;

private:
  std::string anonymousUserGuid_;
  std::weak_ptr<AccountSession> accounts_;
  std::weak_ptr<LexivaneDatabase> database_;
  std::function<Date()> clock_;
};
