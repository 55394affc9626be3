#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr unsigned book = 1, library = 2, search = 4, sso = 8, ssoValid = 16, system = 32;

struct LinkCase {
  std::string text;
  std::optional<unsigned> flags; // none: no link
  std::string isbn = "";
  std::string terms = "";
};

unsigned flagsOf(const JQLink& link)
{
  return (link.isBookRequest() ? book : 0) | (link.isLibraryRequest() ? library : 0) |
         (link.isSearchRequest() ? search : 0) | (link.isSSORequest() ? sso : 0) | (link.isSSOValid() ? ssoValid : 0) |
         (link.isSystemLink() ? system : 0);
}

TEST(LinkTest, CreateLinkTable)
{
  const std::string token(32, 'a');
  const LinkCase cases[] = {
      {"zpx://book/978-1?cfi=epubcfi(/6/4)&q=tide%20pools", book, "978-1", "tide pools"},
      {"zpx://book/978-1", book, "978-1"},
      {"LIBRAVO://book/978-2", book, "978-2"}, // a book-linking scheme reads as zpx
      {"https://books.example.org/book/978-1?q=reef", book, "978-1", "reef"},
      {"https://Books.Example.org/book/978-1", book, "978-1"},
      {"zpx://library", library},
      {"zpx://library/search?q=coral", library | search, "", "coral"},
      {"zpx://sso?account=robin&token=" + token, sso | ssoValid},
      {"zpx://sso?account=robin&token=short", sso},
      {"zpx://sso?token=" + token, sso},
      {"https://example.org/page", system},
      {"http://example.org", system},
      {"mailto:help@example.org", system},
      {"https://books.example.org/shelf", system},
      {"zpx://book/", std::nullopt},
      {"zpx://book/..%2Fetc", std::nullopt},
      {"zpx://elsewhere", std::nullopt},
      {"zpx://library/other", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"not a link", std::nullopt},
      {"", std::nullopt},
  };
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  for (const auto& entry : cases) {
    const auto link = session->createLink(entry.text);
    ASSERT_EQ(link != nullptr, entry.flags.has_value()) << entry.text;
    if (!link)
      continue;
    EXPECT_EQ(flagsOf(*link), *entry.flags) << entry.text;
    EXPECT_EQ(link->getIsbn(), entry.isbn) << entry.text;
    EXPECT_EQ(link->getSearchTerms(), entry.terms) << entry.text;
  }
}

TEST(LinkTest, IsbnDigitsOnlyAndIdentity)
{
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  const auto link = session->createLink("zpx://book/978-1");
  EXPECT_EQ(link->getIsbn(true), "9781");
  EXPECT_NE(session->createLink("zpx://book/978-1"), link) << "each call makes its own link";
}

TEST(LinkTest, DescriptionRedactsTokens)
{
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  const auto token = fixture.tokens().issueSignInToken("robin");
  const auto link = session->createLink("zpx://sso?account=robin&token=" + token + "&x=1");
  EXPECT_EQ(link->description(), "zpx://sso?account=robin&token=REDACTED&x=1");
  EXPECT_EQ(JQLink::redacted("edition://libravo?access_token=" + token), "edition://libravo?access_token=REDACTED");
}

TEST(LinkTest, EncodedItemNamesAreRedactedAsTheParserReadsThem)
{
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  const auto token = fixture.tokens().issueSSOLink("robin", true).substr(std::string("zpx://sso?account=robin&token=").size());
  const auto link = session->createLink("zpx://sso?account=robin&tok%65n=" + token);
  ASSERT_TRUE(link && link->isSSORequest());
  ASSERT_EQ(link->ssoToken(), token) << "the parser decodes the name";
  EXPECT_EQ(link->description(), "zpx://sso?account=robin&tok%65n=REDACTED");
  EXPECT_EQ(JQLink::redacted("x://y?%41ccess_TOKEN=" + token + "&a=1"), "x://y?%41ccess_TOKEN=REDACTED&a=1");
  EXPECT_EQ(JQLink::redacted("x://y?tokens=1&token"), "x://y?tokens=1&token") << "only named items lose a value";
}

TEST(LinkTest, SSOAuthorisationIsReadFromThePendingToken)
{
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  auto& tokens = fixture.tokens();
  const auto authorised = session->createLink(tokens.issueSSOLink("robin", true));
  const auto pending = session->createLink(tokens.issueSSOLink("robin", false));
  EXPECT_TRUE(authorised->isSSOAuthorized());
  EXPECT_FALSE(pending->isSSOAuthorized());
  const auto token = session->createLink(tokens.issueSSOLink("sam", true))->ssoToken();
  EXPECT_FALSE(session->createLink("zpx://sso?account=robin&token=" + token)->isSSOAuthorized())
      << "the token belongs to another account";
  VirtualScheduler::current().advance(DemoTokenStore::lifetimeSeconds);
  EXPECT_FALSE(authorised->isSSOAuthorized()) << "expired";
}

} // namespace
