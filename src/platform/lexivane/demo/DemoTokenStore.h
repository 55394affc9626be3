#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/remote/RemoteService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class DemoService;
class LexivaneDatabase;

// The demo service's one-time tokens: what its sign-in page hands to the application
// and what its single-sign-on links carry. A token is 128 random bits from the system's
// secure source, written as 32 hexadecimal digits, kept only in the framework's store
// (where a real service would keep them on its side), valid for ten minutes and
// redeemable once, by the call of its own kind.
class DemoTokenStore {
public:
  using Kind = RemoteService::TokenKind;
  using Pending = RemoteService::PendingToken;

  static constexpr double lifetimeSeconds = 600;

  // `service` answers the service's description as it is now.
  DemoTokenStore(std::weak_ptr<LexivaneDatabase> database, std::function<std::shared_ptr<const DemoService>()> service,
                 std::function<Date()> clock);

  // Throw notFound for an account the demo service does not have, storageFailure once
  // the session is shut down.
  std::string issueSignInToken(const std::string& accountId);
  // "zpx://sso?account=<id>&token=<token>"
  std::string issueSSOLink(const std::string& accountId, bool authorised);

  // The pending, unexpired token of that kind; none for anything else.
  std::optional<Pending> find(const std::string& token, Kind kind) const;
  void markAuthorised(const std::string& token);
  // Uses the token up.
  void remove(const std::string& token);
  void removeExpired();

  static bool isWellFormed(std::string_view token);

private:
  std::string issue(const std::string& accountId, Kind kind, bool authorised);
  std::shared_ptr<LexivaneDatabase> openDatabase() const;

  std::weak_ptr<LexivaneDatabase> database_;
  std::function<std::shared_ptr<const DemoService>()> service_;
  std::function<Date()> clock_;
};
