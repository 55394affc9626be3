#include "platform/lexivane/demo/DemoTokenStore.h"

#include "platform/foundation/PercentEncoding.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/demo/DemoService.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

constexpr std::size_t tokenDigits = 32;

std::string randomToken()
{
  std::array<std::uint32_t, 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  for (auto word : words)
    for (int shift = 28; shift >= 0; shift -= 4)
      token += digits[(word >> shift) & 0xF];
  return token;
}

const char* kindName(DemoTokenStore::Kind kind)
{
  return kind == DemoTokenStore::Kind::signIn ? "signin" : "sso";
}

} // namespace

DemoTokenStore::DemoTokenStore(std::weak_ptr<LexivaneDatabase> database,
                               std::function<std::shared_ptr<const DemoService>()> service,
                               std::function<Date()> clock)
    : database_(std::move(database)), service_(std::move(service)), clock_(std::move(clock))
{
}

std::string DemoTokenStore::issueSignInToken(const std::string& accountId)
{
  return issue(accountId, Kind::signIn, false);
}

std::string DemoTokenStore::issueSSOLink(const std::string& accountId, bool authorised)
{
  const auto token = issue(accountId, Kind::sso, authorised);
  return "zpx://sso?account=" + PercentEncoding::addingPercentEncoding(accountId, URLCharacterSet::urlQueryItemAllowed) +
         "&token=" + token;
}

std::string DemoTokenStore::issue(const std::string& accountId, Kind kind, bool authorised)
{
  if (!service_()->account(accountId))
    throw LexivaneError::notFound("No demo account \"" + accountId + "\"");
  auto database = openDatabase();
  auto token = randomToken();
  const auto expiresAt = clock_().timeIntervalSince1970() + lifetimeSeconds;
  database->execute("INSERT INTO pending_token (token, account_id, kind, authorised, expires_at) VALUES (?, ?, ?, ?, ?)",
                    {token, accountId, std::string(kindName(kind)), std::int64_t{authorised}, expiresAt});
  return token;
}

std::optional<DemoTokenStore::Pending> DemoTokenStore::find(const std::string& token, Kind kind) const
{
  auto database = database_.lock();
  if (!database || !isWellFormed(token))
    return std::nullopt;
  const auto rows = database->query(
      "SELECT account_id, authorised FROM pending_token WHERE token = ? AND kind = ? AND expires_at > ?",
      {token, std::string(kindName(kind)), clock_().timeIntervalSince1970()});
  if (rows.empty())
    return std::nullopt;
  return Pending{std::get<std::string>(rows[0][0]), std::get<std::int64_t>(rows[0][1]) != 0};
}

void DemoTokenStore::markAuthorised(const std::string& token)
{
  openDatabase()->execute("UPDATE pending_token SET authorised = 1 WHERE token = ?", {token});
}

void DemoTokenStore::remove(const std::string& token)
{
  openDatabase()->execute("DELETE FROM pending_token WHERE token = ?", {token});
}

void DemoTokenStore::removeExpired()
{
  openDatabase()->execute("DELETE FROM pending_token WHERE expires_at <= ?", {clock_().timeIntervalSince1970()});
}

bool DemoTokenStore::isWellFormed(std::string_view token)
{
  return token.size() == tokenDigits &&
         std::ranges::all_of(token, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::shared_ptr<LexivaneDatabase> DemoTokenStore::openDatabase() const
{
  auto database = database_.lock();
  if (!database)
    throw LexivaneError::storageFailure("The session has been shut down.");
  return database;
}
