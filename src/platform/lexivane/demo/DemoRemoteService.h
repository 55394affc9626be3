#pragma once

#include "platform/lexivane/RemoteService.h"

#include <cstdint>
#include <memory>
#include <string>

class DemoService;
class DemoTokenStore;

// The framework's remote side played by the demo service: what service.json describes,
// one-time tokens in the framework's store, and the demo sign-in page, which it serves
// from the moment it is opened. A refresh of an account re-reads service.json when it
// has changed, so that a developer can change the service while the application runs.
class DemoRemoteService : public RemoteService {
public:
  // Loads <directory>/service.json when a session opens; a missing or malformed
  // description fails the session's creation.
  static Factory factory(std::string directory);

  DemoRemoteService(std::string directory, const Context& context);
  ~DemoRemoteService() override;

  // Tokens to hand out, as the sign-in page and the service's mail would.
  DemoTokenStore& tokens() const { return *tokens_; }

  double latencySeconds() const override;
  std::optional<JQBrandKeyEnum> brandKey(const std::string& appBrand) const override;
  std::map<std::string, std::string> locations() const override;
  std::optional<RemoteAccount> account(const std::string& accountId) const override;
  // Throws taskFailed(5, 500) when the changed description cannot be read; the one read
  // before stays in use.
  std::optional<RemoteAccount> fetchAccount(const std::string& accountId) override;
  std::optional<RemoteHighlighter> highlighter(const std::string& guid) const override;
  std::optional<RemoteBook> book(const std::string& bookId) const override;
  bool isWellFormedToken(std::string_view token) const override;
  std::optional<PendingToken> pendingToken(const std::string& token, TokenKind kind) const override;
  void authoriseToken(const std::string& token) override;
  void useToken(const std::string& token) override;
  // Drops expired tokens.
  void applicationStartup() override;
  // DemoService::failNextFlashcardCall's message, once.
  std::optional<std::string> takeFlashcardFailure() override;
  std::vector<RemoteAccount::FlashcardDeck> flashcardDecks(const std::string& accountId) const override;
  std::optional<RemoteBook::Askwyn> askwyn(const std::string& bookId) const override;
  std::vector<int> askwynEnabledBrands() const override;
  // file: URLs of askwyn/<book>/<set>.html and askwyn/progress.html?book=<book>&states=...
  std::optional<std::string> askwynPageAddress(const std::string& bookId, const std::string& setId) const override;
  std::optional<std::string> askwynProgressAddress(const std::string& bookId,
                                                   const std::map<std::string, int>& states) const override;

private:
  struct Stamp {
    std::int64_t size = -1;
    std::int64_t modified = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp currentStamp() const;
  void load();

  std::string directory_;
  std::shared_ptr<const DemoService> service_;
  // The service's books as the framework sees them, made once per reading of
  // service.json: the library asks for them for every book it lists.
  std::map<std::string, RemoteBook, std::less<>> books_;
  Stamp loaded_;
  std::shared_ptr<DemoTokenStore> tokens_;
};
