#pragma once

#include "platform/lexivane/remote/RemoteService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DemoService;
class DemoTokenStore;

// The framework's remote side played by the demo service: what service.json describes,
// one-time tokens in the framework's store, and the demo sign-in page, which it serves
// from the moment it is opened. The service can change while the application runs:
// service.json edited, or the in-run changes below. The framework sees either at its next
// library refresh (fetchAccount) or book version check (fetchBook), which read the
// description again; until then it is answered as it was.
class DemoRemoteService : public RemoteService {
public:
  // Loads <directory>/service.json when a session opens; a missing or malformed
  // description fails the session's creation. Its updates/ folder, which holds the
  // edition's update feed, may from then on be read by the URL session.
  static Factory factory(std::string directory);
  // The demo service of the session opened last, while it is open: what the developer
  // options change.
  static std::shared_ptr<DemoRemoteService> current();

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
  // Reads a changed description as fetchAccount does.
  std::optional<RemoteBook> fetchBook(const std::string& bookId) override;
  // The book, broken off halfway while DemoService::takeDownloadFailure has failures,
  // else ended halfway without a word while DemoService::takeDownloadDrop has drops.
  std::optional<RemoteBook> bookToDownload(const std::string& bookId) override;

  // In-run changes, as the service's operators would make them. They stay on top of
  // service.json when it is read again (a change that no longer applies there is
  // dropped). An unknown account or book throws std::invalid_argument.
  // Adds a book the service serves to an account's library; false when it is there.
  bool addBookToAccount(const std::string& accountId, const std::string& bookId);
  // The book's version goes up by one (DemoService::raiseBookVersion); returns it.
  std::string raiseBookVersion(const std::string& bookId);
  bool isWellFormedToken(std::string_view token) const override;
  std::optional<PendingToken> pendingToken(const std::string& token, TokenKind kind) const override;
  void authoriseToken(const std::string& token) override;
  void useToken(const std::string& token) override;
  // Drops expired tokens.
  void applicationStartup() override;
  // DemoService::failNextFlashcardCall's message, once; else for a change, while
  // DemoService::takeFlashcardChangeFailure has failures, the service not answering.
  std::optional<std::string> takeFlashcardFailure(bool change) override;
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
  struct Change {
    enum class Kind { addBook, raiseVersion } kind;
    std::string accountId;
    std::string bookId;
  };
  Stamp currentStamp() const;
  void load();
  // Reads service.json again when it changed, or takes up the in-run changes made since
  // the last reading. Throws taskFailed(5, 500) when the file cannot be read.
  void readChanges();
  void publish(const DemoService& service);
  static std::string apply(const Change& change, DemoService& service);

  std::string directory_;
  // What the framework has been told.
  std::shared_ptr<const DemoService> service_;
  // The service as it is now, with every in-run change.
  std::unique_ptr<DemoService> latest_;
  std::vector<Change> changes_;
  bool unread_ = false; // latest_ holds changes the framework has not read
  // The service's books as the framework sees them, made once per reading of
  // service.json: the library asks for them for every book it lists.
  std::map<std::string, RemoteBook, std::less<>> books_;
  Stamp loaded_;
  std::shared_ptr<DemoTokenStore> tokens_;
};
