#pragma once

#include "platform/lexivane/accounts/UserService.h"

// A cheap handle over the shared session's account state: every call asks the shared
// session afresh, so a handle sees the account signed in at the time of the call.
// Without a session it answers as signed out and its asynchronous members fail.
class LexivaneUserService : public UserService {
public:
  std::string email() const override;
  std::string firstName() const override;
  std::string lastName() const override;
  bool isReferenceUser() const override;
  std::string anonymousUserGuid() const override;
  std::string tovarinUserGuid() const override;
  bool isSignedIn() const override;

  Task<JQUserRecord> getData() override;
  Task<> setTermsOfUseFlag(bool accepted) override;
  Task<> signIn(std::string jwt, ProgressHandler progress) override;
  Task<> signIn(std::shared_ptr<JQLink> link) override;
  Task<> validateSSO(std::shared_ptr<JQLink> link) override;
  // A link of the signed-in account: a single-sign-on link that names its account, or a
  // book, library or library-search link, which names none and so belongs to whoever is
  // signed in. Web and mail addresses belong to nobody.
  bool isSSOLink(const std::shared_ptr<JQLink>& link) const override;
  Task<std::string> ssoRedirect(std::string address) override;
  Task<> signOut() override;
  Task<JQBridgeSessionRecord> getBridgeSession() override;

  Observable<std::vector<std::shared_ptr<JQHighlighter>>> observeHighlighters() const override;
  void createHighlighter(const std::string& label, JQHighlighterColorEnum color, bool shared) override;
};
