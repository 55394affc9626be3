#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/accounts/JQBridgeSessionRecord.h"
#include "platform/lexivane/base/JQHighlighterColorEnum.h"
#include "platform/lexivane/accounts/JQUserRecord.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/operators/Just.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AskwynService;
class Flashcards;
class JQHighlighter;
class JQLink;

// Lexivane's user service and the session's user: the account's profile and guids,
// sign-in with a token or a link, single sign-on, sign-out, the terms-of-use flag, the
// highlighters and the bridge session, and the user's flashcard and study-question
// services. The live value asks Lexivane afresh at every call, so one value serves
// every account across sign-outs and sign-ins. Main thread.
struct UserServiceClient {
  using Highlighters = std::vector<std::shared_ptr<JQHighlighter>>;

  std::function<std::string()> getEmail =
      unimplemented<std::string()>(DECLARATION("UserServiceClient.getEmail"), std::string());
  std::function<std::string()> getFirstName =
      unimplemented<std::string()>(DECLARATION("UserServiceClient.getFirstName"), std::string());
  std::function<std::string()> getLastName =
      unimplemented<std::string()>(DECLARATION("UserServiceClient.getLastName"), std::string());
  std::function<bool()> isReferenceUser =
      unimplemented<bool()>(DECLARATION("UserServiceClient.isReferenceUser"), false);
  std::function<std::string()> anonymousUserGuid =
      unimplemented<std::string()>(DECLARATION("UserServiceClient.anonymousUserGuid"), std::string());
  std::function<std::string()> tovarinUserGuid =
      unimplemented<std::string()>(DECLARATION("UserServiceClient.tovarinUserGuid"), std::string());
  std::function<Task<JQUserRecord>()> getData =
      unimplemented<Task<JQUserRecord>()>(DECLARATION("UserServiceClient.getData"));
  std::function<bool()> isSignedIn = unimplemented<bool()>(DECLARATION("UserServiceClient.isSignedIn"), false);
  std::function<std::string()> getAnalyticsIdentifier =
      unimplemented<std::string()>(DECLARATION("UserServiceClient.getAnalyticsIdentifier"), std::string());
  std::function<std::shared_ptr<Flashcards>()> flashcards = unimplemented<std::shared_ptr<Flashcards>()>(
      DECLARATION("UserServiceClient.flashcards"), placeholder(std::shared_ptr<Flashcards>()));
  std::function<std::shared_ptr<AskwynService>()> askwynService = unimplemented<std::shared_ptr<AskwynService>()>(
      DECLARATION("UserServiceClient.askwynService"), placeholder(std::shared_ptr<AskwynService>()));
  std::function<Task<>(bool)> setTermsOfUseFlag =
      unimplemented<Task<>(bool)>(DECLARATION("UserServiceClient.setTermsOfUseFlag"));
  std::function<Task<>()> signOut = unimplemented<Task<>()>(DECLARATION("UserServiceClient.signOut"));
  std::function<bool(const std::shared_ptr<JQLink>&)> isLinkForCurrentUser =
      unimplemented<bool(const std::shared_ptr<JQLink>&)>(DECLARATION("UserServiceClient.isLinkForCurrentUser"), false);
  std::function<Task<std::string>(std::string)> ssoRedirect =
      unimplemented<Task<std::string>(std::string)>(DECLARATION("UserServiceClient.ssoRedirect"));
  std::function<Observable<Highlighters>()> observeHighlighters = unimplemented<Observable<Highlighters>()>(
      DECLARATION("UserServiceClient.observeHighlighters"), Observable<Highlighters>::empty());
  std::function<void(const std::string&, JQHighlighterColorEnum, bool)> createHighlighter =
      unimplemented<void(const std::string&, JQHighlighterColorEnum, bool)>(
          DECLARATION("UserServiceClient.createHighlighter"));
  std::function<Task<JQBridgeSessionRecord>()> getBridgeSession =
      unimplemented<Task<JQBridgeSessionRecord>()>(DECLARATION("UserServiceClient.getBridgeSession"));
  // The JSON web token and an optional progress callback, both handed on unchanged.
  std::function<Task<>(std::string, ProgressHandler)> signIn =
      unimplemented<Task<>(std::string, ProgressHandler)>(DECLARATION("UserServiceClient.signIn"));
  std::function<Task<>(std::shared_ptr<JQLink>)> signInWithLink =
      unimplemented<Task<>(std::shared_ptr<JQLink>)>(DECLARATION("UserServiceClient.signInWithLink"));
  std::function<Task<>(std::shared_ptr<JQLink>)> validateSSO =
      unimplemented<Task<>(std::shared_ptr<JQLink>)>(DECLARATION("UserServiceClient.validateSSO"));
};

class DependencyValues;
const UserServiceClient& userService(const DependencyValues& values);
void setUserService(DependencyValues& values, UserServiceClient client);

// Tests and previews get the all-default client, made afresh at each read.
template <>
struct DependencyKey<UserServiceClient> {
  static UserServiceClient liveValue();
  static UserServiceClient testValue() { return UserServiceClient(); }
  static UserServiceClient previewValue() { return UserServiceClient(); }
};
