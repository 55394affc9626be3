#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RemoteService;

// A link the framework understands: a book, the library or a library search, a
// single-sign-on link, or an ordinary web or mail address. Compared by identity.
class JQLink {
public:
  struct Settings {
    std::vector<std::string> bookLinkingSchemes;   // read as zpx
    std::vector<std::string> bookLinkingHostnames; // https://<host>/book/<id>
    std::weak_ptr<RemoteService> remote;           // answers isSSOValid and isSSOAuthorized
  };

  // None for text that is no link of these kinds.
  static std::shared_ptr<JQLink> create(const std::string& text, const Settings& settings);

  bool isBookRequest() const { return kind_ == Kind::book; }
  bool isLibraryRequest() const { return kind_ == Kind::library || kind_ == Kind::search; }
  bool isSearchRequest() const { return kind_ == Kind::search; }
  bool isSSORequest() const { return kind_ == Kind::sso; }
  // Both items present and the token well formed; false once the session is gone.
  bool isSSOValid() const;
  // The token is pending and marked authorised; asked afresh each time.
  bool isSSOAuthorized() const;
  bool isSystemLink() const { return kind_ == Kind::system; }

  std::string getSearchTerms() const { return searchTerms_; }
  // A book link's "cfi" item: the location in the book it points at; "" when absent.
  const std::string& bookLocationText() const { return bookLocation_; }
  // The book id; with `digitsOnly` everything but its digits is dropped.
  std::string getIsbn(bool digitsOnly = false) const;
  // The link text with token values written as REDACTED.
  std::string description() const;

  // The items of a single-sign-on link ("" when absent).
  const std::string& ssoAccount() const { return ssoAccount_; }
  const std::string& ssoToken() const { return ssoToken_; }

  // Written as REDACTED wherever a link is shown or logged.
  static std::string redacted(const std::string& text);

private:
  enum class Kind { book, library, search, sso, system };
  JQLink(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

  Kind kind_;
  std::string text_;
  std::string bookId_;
  std::string searchTerms_;
  std::string bookLocation_;
  std::string ssoAccount_;
  std::string ssoToken_;
  std::weak_ptr<RemoteService> remote_;
};
