#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/accounts/JQBridgeSessionRecord.h"
#include "platform/lexivane/base/JQHighlighterColorEnum.h"
#include "platform/lexivane/accounts/JQUserRecord.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/reactive/Observable.h"

#include <memory>
#include <string>
#include <vector>

class JQHighlighter;
class JQLink;

// The account: profile, sign-in and sign-out, single sign-on and highlighters.
class UserService {
public:
  virtual ~UserService() = default;

  virtual std::string email() const = 0;
  virtual std::string firstName() const = 0;
  virtual std::string lastName() const = 0;
  virtual bool isReferenceUser() const = 0;
  virtual std::string anonymousUserGuid() const = 0;
  virtual std::string tovarinUserGuid() const = 0;
  virtual bool isSignedIn() const = 0;

  virtual Task<JQUserRecord> getData() = 0;
  virtual Task<> setTermsOfUseFlag(bool accepted) = 0;
  virtual Task<> signIn(std::string jwt, ProgressHandler progress) = 0;
  virtual Task<> signIn(std::shared_ptr<JQLink> link) = 0;
  virtual Task<> validateSSO(std::shared_ptr<JQLink> link) = 0;
  virtual bool isSSOLink(const std::shared_ptr<JQLink>& link) const = 0;
  virtual Task<std::string> ssoRedirect(std::string address) = 0;
  virtual Task<> signOut() = 0;
  virtual Task<JQBridgeSessionRecord> getBridgeSession() = 0;

  virtual Observable<std::vector<std::shared_ptr<JQHighlighter>>> observeHighlighters() const = 0;
  virtual void createHighlighter(const std::string& label, JQHighlighterColorEnum color, bool shared) = 0;
};
