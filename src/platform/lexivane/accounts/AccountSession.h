#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/accounts/JQBridgeSessionRecord.h"
#include "platform/lexivane/accounts/JQUserRecord.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/lexivane/remote/RemoteAccount.h"
#include "platform/lexivane/remote/RemoteService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HighlighterStore;
class JQAppConfig;
class JQLink;
class LexivaneDatabase;

// Which account of the remote service is signed in, and the ways in and out: one-time
// tokens of the service's sign-in page and single-sign-on links. A new account's local
// data is seeded from the remote service on its first sign-in and kept across
// sign-outs. Every asynchronous member answers after the service's latency.
class AccountSession : public std::enable_shared_from_this<AccountSession> {
public:
  AccountSession(std::weak_ptr<LexivaneDatabase> database, std::shared_ptr<RemoteService> remote,
                 std::shared_ptr<JQAppConfig> config, std::shared_ptr<HighlighterStore> highlighters,
                 std::function<Date()> clock);

  // The signed-in account as the service described it when it signed in; null while
  // signed out.
  const RemoteAccount* account() const { return account_ ? &*account_ : nullptr; }
  bool isSignedIn() const { return account_.has_value(); }
  const std::shared_ptr<RemoteService>& remote() const { return remote_; }
  // Takes up the account the last run left signed in; one the remote service no longer
  // has is signed out without a word. Posts nothing.
  void restore();

  // Throw taskFailed(4, 401) for a token that is unknown, used, expired or of the
  // other kind, and taskFailed(4, 409) while another account is signed in.
  Task<> signIn(std::string jwt, ProgressHandler progress);
  Task<> signIn(std::shared_ptr<JQLink> link);
  Task<> validateSSO(std::shared_ptr<JQLink> link);
  Task<> signOut();
  // Runs as a sign-out begins, before the account is gone (the library stops its
  // downloads).
  void setWillSignOut(std::function<void()> handler) { willSignOut_ = std::move(handler); }

  // Throw notSignedIn while signed out.
  Task<JQUserRecord> getData();
  Task<> setTermsOfUseFlag(bool accepted);
  Task<JQBridgeSessionRecord> getBridgeSession();
  // `address` unchanged, after the latency; with `requireAccount`, notSignedIn while
  // signed out.
  Task<std::string> redirect(std::string address, bool requireAccount);

private:
  static Task<> redeem(std::shared_ptr<AccountSession> self, RemoteService::TokenKind kind, std::string token,
                       std::optional<std::string> claimedAccount, ProgressHandler progress);
  static Task<> validate(std::shared_ptr<AccountSession> self, std::shared_ptr<JQLink> link);
  static Task<> signOutAfterLatency(std::shared_ptr<AccountSession> self);
  static Task<JQUserRecord> dataAfterLatency(std::shared_ptr<AccountSession> self);
  static Task<> storeTermsAfterLatency(std::shared_ptr<AccountSession> self, bool accepted);
  static Task<JQBridgeSessionRecord> bridgeAfterLatency(std::shared_ptr<AccountSession> self);
  static Task<std::string> redirectAfterLatency(std::shared_ptr<AccountSession> self, std::string address,
                                                bool requireAccount);

  taskdetail::Sleep latency(double share = 1.0) const;
  std::shared_ptr<LexivaneDatabase> openDatabase() const;
  const RemoteAccount& requireAccount() const;
  void completeSignIn(RemoteService::TokenKind kind, const std::string& token,
                      const std::optional<std::string>& claimedAccount);
  void becomeSignedIn(LexivaneDatabase& database, const RemoteAccount& account);
  void mirror(LexivaneDatabase& database, const RemoteAccount& account);
  void seed(LexivaneDatabase& database, const RemoteAccount& account);
  void show(std::optional<RemoteAccount> account);
  void reportSignedIn(bool signedIn) const;

  std::weak_ptr<LexivaneDatabase> database_;
  std::shared_ptr<RemoteService> remote_;
  std::shared_ptr<JQAppConfig> config_;
  std::shared_ptr<HighlighterStore> highlighters_;
  std::function<Date()> clock_;
  std::optional<RemoteAccount> account_;
  std::function<void()> willSignOut_;
};
