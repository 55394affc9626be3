#include "platform/lexivane/demo/DemoRemoteService.h"

#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/lexivane/demo/DemoTokenStore.h"

#include <utility>

RemoteService::Factory RemoteService::shipped()
{
  return DemoRemoteService::factory(DemoService::shippedDirectory());
}

RemoteService::Factory DemoRemoteService::factory(std::string directory)
{
  return [directory = std::move(directory)](const Context& context) -> std::shared_ptr<RemoteService> {
    auto service = std::make_shared<const DemoService>(DemoService::load(directory));
    return std::make_shared<DemoRemoteService>(std::move(service), context);
  };
}

DemoRemoteService::DemoRemoteService(std::shared_ptr<const DemoService> service, const Context& context)
    : service_(std::move(service)), tokens_(std::make_shared<DemoTokenStore>(context.store, service_, context.clock))
{
  DemoSignInPage::serve(service_, tokens_);
}

DemoRemoteService::~DemoRemoteService() = default;

double DemoRemoteService::latencySeconds() const
{
  return service_->latencySeconds();
}

std::optional<JQBrandKeyEnum> DemoRemoteService::brandKey(const std::string& appBrand) const
{
  const auto& keys = service_->brandKeys();
  const auto found = keys.find(appBrand);
  return found == keys.end() ? std::nullopt : std::optional(JQBrandKeyEnum{found->second});
}

// Web sign-in goes to the demo's own page, whatever service.json says, and the demo has
// no update feed.
std::map<std::string, std::string> DemoRemoteService::locations() const
{
  std::map<std::string, std::string> addresses;
  for (const auto& entry : service_->locations())
    addresses[entry.first] = service_->locationAddress(entry.first);
  addresses.erase("getMacSoftwareUpgradeUrl");
  addresses.erase("getMacAppCenterSoftwareUpgradeUrl");
  addresses["getSsoAuthUrl"] = std::string(DemoSignInPage::scheme) + ":signin";
  return addresses;
}

std::optional<RemoteAccount> DemoRemoteService::account(const std::string& accountId) const
{
  const auto* found = service_->account(accountId);
  if (!found)
    return std::nullopt;
  RemoteAccount account{.id = found->id,
                        .guid = found->guid,
                        .email = found->email,
                        .firstName = found->firstName,
                        .lastName = found->lastName,
                        .isReferenceUser = found->isReferenceUser,
                        .hasExplore = found->hasExplore,
                        .askwynEnabled = found->askwynEnabled,
                        .collections = {},
                        .subscribedHighlighters = found->subscribedHighlighters,
                        .askwynStates = found->askwynStates};
  for (const auto& collection : found->collections)
    account.collections.push_back({collection.id, collection.name, collection.kind, collection.books});
  return account;
}

std::optional<RemoteHighlighter> DemoRemoteService::highlighter(const std::string& guid) const
{
  const auto* found = service_->highlighter(guid);
  if (!found)
    return std::nullopt;
  return RemoteHighlighter{found->guid, found->ownerName, found->label, found->color};
}

bool DemoRemoteService::isWellFormedToken(std::string_view token) const
{
  return DemoTokenStore::isWellFormed(token);
}

std::optional<RemoteService::PendingToken> DemoRemoteService::pendingToken(const std::string& token,
                                                                           TokenKind kind) const
{
  return tokens_->find(token, kind);
}

void DemoRemoteService::authoriseToken(const std::string& token)
{
  tokens_->markAuthorised(token);
}

void DemoRemoteService::useToken(const std::string& token)
{
  tokens_->remove(token);
}

void DemoRemoteService::applicationStartup()
{
  tokens_->removeExpired();
}
