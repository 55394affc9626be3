#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/base/JQBrandKeyEnum.h"
#include "platform/lexivane/remote/RemoteAccount.h"
#include "platform/lexivane/remote/RemoteBook.h"
#include "platform/lexivane/remote/RemoteHighlighter.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LexivaneDatabase;

// The framework's remote side: all that would come from the reading service over the
// network. It covers the service's settings and addresses; accounts, with their sign-in
// and single-sign-on tokens; each account's library, its collections and their sync;
// book files to download, with their versions; shared highlighters and their
// highlights; flashcard decks and study questions. Only what the framework uses so far
// is declared. The framework keeps its own copy of what it fetched in its store and
// never looks behind this interface; the demo service (demo/) is the implementation
// here. A session opens its remote service at creation, through its environment.
class RemoteService {
public:
  // What a remote service may use of the framework: the store, where it may keep the
  // state a real service would keep on its side, and the clock that stamps it.
  struct Context {
    std::weak_ptr<LexivaneDatabase> store;
    std::function<Date()> clock;
  };
  // Opens the remote side for a new session; throws when the service cannot be reached
  // or described, which fails session creation.
  using Factory = std::function<std::shared_ptr<RemoteService>(const Context&)>;

  enum class TokenKind { signIn, sso };
  struct PendingToken {
    std::string accountId;
    bool authorised = false; // an sso token validated by validateSSO
  };

  // The remote side the application ships with; LexivaneEnvironment::defaults installs
  // it. Defined by that backend, the demo service over the application's resources.
  static Factory shipped();
  // Book ids name files of the library folder, so every id a remote service hands out
  // (and every id a link names) is [A-Za-z0-9][A-Za-z0-9._-]*.
  static bool isValidBookId(std::string_view id);

  virtual ~RemoteService() = default;

  // Seconds the service takes to answer a call.
  virtual double latencySeconds() const = 0;
  // The service's key for an edition's brand text; none when it has none.
  virtual std::optional<JQBrandKeyEnum> brandKey(const std::string& appBrand) const = 0;
  // The service's addresses, keyed by the JQNetworkLocations getter that answers each
  // (getSsoAuthUrl: where web sign-in starts); a getter without an entry answers "".
  virtual std::map<std::string, std::string> locations() const = 0;

  virtual std::optional<RemoteAccount> account(const std::string& accountId) const = 0;
  // The account as the service has it now, for a refresh of its library; none when the
  // service no longer has it. Throws LexivaneError when the service cannot answer.
  virtual std::optional<RemoteAccount> fetchAccount(const std::string& accountId) = 0;
  virtual std::optional<RemoteHighlighter> highlighter(const std::string& guid) const = 0;
  virtual std::optional<RemoteBook> book(const std::string& bookId) const = 0;
  // The book as the service has it now, for a version check; none when the service no
  // longer has it. Throws LexivaneError when the service cannot answer.
  virtual std::optional<RemoteBook> fetchBook(const std::string& bookId) { return book(bookId); }
  // The book as one download of it is to get it: as book() describes it, unless the
  // service fails this download.
  virtual std::optional<RemoteBook> bookToDownload(const std::string& bookId) { return book(bookId); }

  // Whether `token` has the form of the service's tokens; links carrying another are
  // not valid.
  virtual bool isWellFormedToken(std::string_view token) const = 0;
  // The pending, unexpired token of that kind; none for anything else.
  virtual std::optional<PendingToken> pendingToken(const std::string& token, TokenKind kind) const = 0;
  virtual void authoriseToken(const std::string& token) = 0;
  // Uses a token up. Runs inside the framework's transaction that signs its account in,
  // so that a failed sign-in leaves the token usable.
  virtual void useToken(const std::string& token) = 0;

  // The application has started; the service may tidy what it keeps.
  virtual void applicationStartup() = 0;

  // The flashcard service's failure for the next call, taken up by asking: the message
  // the call fails with, or none when it goes through. `change`: the call changes what
  // the service keeps (it does not only read).
  virtual std::optional<std::string> takeFlashcardFailure(bool /*change*/) { return std::nullopt; }
  // The flashcard decks a new account starts with.
  virtual std::vector<RemoteAccount::FlashcardDeck> flashcardDecks(const std::string& /*accountId*/) const
  {
    return {};
  }
  // A book's study questions; none when the book has none.
  virtual std::optional<RemoteBook::Askwyn> askwyn(const std::string& /*bookId*/) const { return std::nullopt; }
  // The brand keys for which the study questions are on.
  virtual std::vector<int> askwynEnabledBrands() const { return {}; }
  // The address of a question set's page and of a book's progress page (the set's
  // states as `states=<set>:<state>,...`); none when the service has no such page.
  virtual std::optional<std::string> askwynPageAddress(const std::string& /*bookId*/,
                                                       const std::string& /*setId*/) const
  {
    return std::nullopt;
  }
  virtual std::optional<std::string> askwynProgressAddress(const std::string& /*bookId*/,
                                                           const std::map<std::string, int>& /*states*/) const
  {
    return std::nullopt;
  }
};
