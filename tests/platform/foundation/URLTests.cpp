#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct GoodURL {
  std::string text;
  std::string scheme;
  std::optional<std::string> host;
  std::optional<int> port;
  std::string path;
  std::string absolute;
};

void PrintTo(const GoodURL& c, std::ostream* out) { *out << c.text; }

class URLParseGood : public testing::TestWithParam<GoodURL> {};

TEST_P(URLParseGood, SplitsIntoParts)
{
  const auto& c = GetParam();
  const auto url = URL::parse(c.text);
  ASSERT_TRUE(url) << c.text;
  EXPECT_EQ(url->scheme(), c.scheme);
  EXPECT_EQ(url->host(), c.host);
  EXPECT_EQ(url->port(), c.port);
  EXPECT_EQ(url->path(), c.path);
  EXPECT_EQ(url->absoluteString(), c.absolute);
}

INSTANTIATE_TEST_SUITE_P(
    Table, URLParseGood,
    testing::Values(
        GoodURL{"https://example.com/a/b?x=1#top", "https", "example.com", {}, "/a/b",
                "https://example.com/a/b?x=1#top"},
        GoodURL{"HTTP://Example.com:8080", "http", "Example.com", 8080, "", "http://Example.com:8080"},
        GoodURL{"http://user:pw@host:0/", "http", "host", 0, "/", "http://user:pw@host:0/"},
        GoodURL{"http://[::1]:65535/x", "http", "[::1]", 65535, "/x", "http://[::1]:65535/x"},
        GoodURL{"mailto:someone@example.com", "mailto", {}, {}, "someone@example.com",
                "mailto:someone@example.com"},
        GoodURL{"file:///tmp/My%20Book.epub", "file", {}, {}, "/tmp/My Book.epub",
                "file:///tmp/My%20Book.epub"},
        GoodURL{"file:///tmp/dir/", "file", {}, {}, "/tmp/dir", "file:///tmp/dir/"},
        GoodURL{"zpx://book/123?page=2", "zpx", "book", {}, "/123", "zpx://book/123?page=2"},
        GoodURL{"https://example.com/caf\xC3\xA9", "https", "example.com", {}, "/caf\xC3\xA9",
                "https://example.com/caf%C3%A9"}));

// The examples of RFC 3986 and the corners of its grammar.
INSTANTIATE_TEST_SUITE_P(
    RFC3986, URLParseGood,
    testing::Values(
        GoodURL{"ftp://ftp.is.co.za/rfc/rfc1808.txt", "ftp", "ftp.is.co.za", {}, "/rfc/rfc1808.txt",
                "ftp://ftp.is.co.za/rfc/rfc1808.txt"},
        GoodURL{"ldap://[2001:db8::7]/c=GB?objectClass?one", "ldap", "[2001:db8::7]", {}, "/c=GB",
                "ldap://[2001:db8::7]/c=GB?objectClass?one"},
        GoodURL{"news:comp.infosystems.www.servers.unix", "news", {}, {}, "comp.infosystems.www.servers.unix",
                "news:comp.infosystems.www.servers.unix"},
        GoodURL{"tel:+1-816-555-1212", "tel", {}, {}, "+1-816-555-1212", "tel:+1-816-555-1212"},
        GoodURL{"telnet://192.0.2.16:80/", "telnet", "192.0.2.16", 80, "/", "telnet://192.0.2.16:80/"},
        GoodURL{"urn:oasis:names:tc:docbook:dtd:xml:4.1.2", "urn", {}, {}, "oasis:names:tc:docbook:dtd:xml:4.1.2",
                "urn:oasis:names:tc:docbook:dtd:xml:4.1.2"},
        GoodURL{"foo://example.com:8042/over/there?name=ferret#nose", "foo", "example.com", 8042, "/over/there",
                "foo://example.com:8042/over/there?name=ferret#nose"},
        // An empty port is allowed and means no port.
        GoodURL{"http://example.com:/books", "http", "example.com", {}, "/books", "http://example.com/books"},
        GoodURL{"http://host:", "http", "host", {}, "", "http://host"},
        GoodURL{"http://[::1]:/x", "http", "[::1]", {}, "/x", "http://[::1]/x"},
        GoodURL{"http://host:0080/", "http", "host", 80, "/", "http://host:80/"},
        // IPv6 literals in every form of the grammar, and a future literal.
        GoodURL{"http://[1:2:3:4:5:6:7:8]/", "http", "[1:2:3:4:5:6:7:8]", {}, "/", "http://[1:2:3:4:5:6:7:8]/"},
        GoodURL{"http://[::]/", "http", "[::]", {}, "/", "http://[::]/"},
        GoodURL{"http://[1::]/", "http", "[1::]", {}, "/", "http://[1::]/"},
        GoodURL{"http://[1:2:3:4:5:6:7::]/", "http", "[1:2:3:4:5:6:7::]", {}, "/", "http://[1:2:3:4:5:6:7::]/"},
        GoodURL{"http://[::2:3:4:5:6:7:8]/", "http", "[::2:3:4:5:6:7:8]", {}, "/", "http://[::2:3:4:5:6:7:8]/"},
        GoodURL{"http://[FEDC:BA98::3210]:8080/", "http", "[FEDC:BA98::3210]", 8080, "/",
                "http://[FEDC:BA98::3210]:8080/"},
        GoodURL{"http://[::ffff:192.0.2.128]/", "http", "[::ffff:192.0.2.128]", {}, "/",
                "http://[::ffff:192.0.2.128]/"},
        GoodURL{"http://[1:2:3:4:5:6:255.255.255.255]/", "http", "[1:2:3:4:5:6:255.255.255.255]", {}, "/",
                "http://[1:2:3:4:5:6:255.255.255.255]/"},
        GoodURL{"http://[v7.fe80::a+en1]/", "http", "[v7.fe80::a+en1]", {}, "/", "http://[v7.fe80::a+en1]/"},
        // Empty authority, registered names, user information.
        GoodURL{"file://localhost/etc/hosts", "file", "localhost", {}, "/etc/hosts", "file://localhost/etc/hosts"},
        GoodURL{"http://%65xample.com/", "http", "example.com", {}, "/", "http://%65xample.com/"},
        GoodURL{"http://user@host?q", "http", "host", {}, "", "http://user@host?q"},
        GoodURL{"a+b.c-d:rest#f", "a+b.c-d", {}, {}, "rest", "a+b.c-d:rest#f"}));

class URLParseBad : public testing::TestWithParam<std::string> {};

TEST_P(URLParseBad, GivesNoURL) { EXPECT_FALSE(URL::parse(GetParam())) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(
    Table, URLParseBad,
    testing::Values("", "example.com/path", "://host", "1http://host", "ht tp://host",
                    "http://host/a b", " http://host", "http://host/\n", std::string("http://host/\0x", 15),
                    "http://host/\x7F", "http://host/%", "http://host/%4", "http://host/%G1",
                    "http://host:65536", "http://host:-1", "http://host:8o", "http://host:80:80/",
                    "http://host:99999999999999999999", "http:///path", "https://", "http://a@b@c/",
                    "http://[::1/", "http://[zz]/", "http://host/<script>", "http://host/a#b#c",
                    "http://host/\xC3", "http://host/\xC0\xAF",
                    "https://example.com/" + std::string(URL::maximumLength, 'a')));

// Brackets hold an IPv6 literal (RFC 3986, 3.2.2) or a future literal, nothing else.
INSTANTIATE_TEST_SUITE_P(
    BracketedHosts, URLParseBad,
    testing::Values("http://[1.2.3.4]/", "http://[:::1]/", "http://[::1::2]/", "http://[1:2]/", "http://[]/",
                    "http://[1:2:3:4:5:6:7:8:9]/", "http://[1:2:3:4:5:6:7:8::]/", "http://[1:2:3:4:5:6:7]/",
                    "http://[12345::]/", "http://[::g]/", "http://[:1::]/", "http://[1::2:]/",
                    "http://[::1.2.3]/", "http://[::1.2.3.256]/", "http://[::01.2.3.4]/", "http://[::1.2.3.4.5]/",
                    "http://[1::2.3.4.5:6]/", "http://[1:2:3:4:5:6:7:1.2.3.4]/", "http://[fe80::1%25eth0]/",
                    "http://[v.x]/", "http://[vz.x]/", "http://[v1.]/", "http://[v1x]/", "http://[::1]x/",
                    "http://[::1]]/", "http://a[::1]/"));

TEST(URL, QueryItemsAreDecodedAndKeepMissingValues)
{
  const auto url = URL::parse("https://h/p?a=1&flag&empty=&q=caf%C3%A9%20au%26lait&a=2");
  ASSERT_TRUE(url);
  const std::vector<URLQueryItem> expected{{"a", "1"}, {"flag", std::nullopt}, {"empty", ""},
                                           {"q", "caf\xC3\xA9 au&lait"}, {"a", "2"}};
  EXPECT_EQ(url->queryItems(), expected);
  EXPECT_EQ(url->fragment(), std::nullopt);
  EXPECT_TRUE(URL::parse("https://h/p")->queryItems().empty());
}

TEST(URL, FileURLRoundTripsAnyPath)
{
  const std::string path = "/tmp/a dir/b#c?d%e/\xC3\xA9.epub";
  const URL url = URL::fileURL(path);
  EXPECT_TRUE(url.isFileURL());
  EXPECT_EQ(url.path(), path);
  const auto reparsed = URL::parse(url.absoluteString());
  ASSERT_TRUE(reparsed);
  EXPECT_EQ(reparsed->path(), path);
  EXPECT_FALSE(URL::parse("https://h/")->isFileURL());
}

TEST(URL, AppendingPathComponentEncodesAndKeepsQuery)
{
  const auto base = URL::parse("https://h/api?x=1");
  EXPECT_EQ(base->appendingPathComponent("a b?#").absoluteString(), "https://h/api/a%20b%3F%23?x=1");
  EXPECT_EQ(URL::parse("https://h/dir/")->appendingPathComponent("f").absoluteString(), "https://h/dir/f");
  EXPECT_EQ(URL::parse("https://h")->appendingPathComponent("v1/books").absoluteString(),
            "https://h/v1/books");
  EXPECT_EQ(URL::fileURL("/tmp").appendingPathComponent("x.json").path(), "/tmp/x.json");
}

TEST(URL, EqualityAndHashFollowTheText)
{
  EXPECT_EQ(*URL::parse("HTTPS://h/a"), *URL::parse("https://h/a"));
  EXPECT_NE(*URL::parse("https://h/a"), *URL::parse("https://h/b"));
  EXPECT_EQ(std::hash<URL>()(*URL::parse("HTTPS://h/a")), std::hash<URL>()(*URL::parse("https://h/a")));
}

struct PathCase {
  std::string text;
  std::string lastPathComponent;
  std::string pathExtension;
  bool hasDirectoryPath;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.text; }

class URLPathMembers : public testing::TestWithParam<PathCase> {};

TEST_P(URLPathMembers, AnswerAsThePlatformDoes)
{
  const auto& c = GetParam();
  const auto url = URL::parseReference(c.text);
  ASSERT_TRUE(url) << c.text;
  EXPECT_EQ(url->lastPathComponent(), c.lastPathComponent);
  EXPECT_EQ(url->pathExtension(), c.pathExtension);
  EXPECT_EQ(url->hasDirectoryPath(), c.hasDirectoryPath);
}

INSTANTIATE_TEST_SUITE_P(
    Table, URLPathMembers,
    testing::Values(PathCase{"file:///Users/me/Book.EPUB", "Book.EPUB", "EPUB", false},
                    PathCase{"file:///tmp/My%20Book.epub", "My Book.epub", "epub", false},
                    PathCase{"file:///tmp/archive.tar.gz", "archive.tar.gz", "gz", false},
                    PathCase{"file:///tmp/books/", "books", "", true},
                    PathCase{"file:///tmp/set.epub/", "set.epub", "epub", true},
                    PathCase{"file:///tmp/.hidden", ".hidden", "", false},
                    PathCase{"file:///tmp/.hidden.epub", ".hidden.epub", "epub", false},
                    PathCase{"file:///tmp/trailing.", "trailing.", "", false},
                    PathCase{"file:///tmp/noext", "noext", "", false},
                    PathCase{"file:///tmp/a.b/c", "c", "", false},
                    PathCase{"file:///", "/", "", true},
                    PathCase{"https://example.com", "", "", false},
                    PathCase{"https://example.com/a/b.html?x=1.y#f.z", "b.html", "html", false},
                    PathCase{"https://example.com/dir/?q", "dir", "", true},
                    PathCase{"mailto:someone@example.epub", "", "", false},
                    PathCase{"book.epub", "book.epub", "epub", false},
                    PathCase{"books/", "books", "", true},
                    PathCase{"//host/a/b.pdf", "b.pdf", "pdf", false}));

TEST(URL, FileURLWithDirectoryFlag)
{
  const std::pair<URL, std::string> cases[] = {
      {URL::fileURL("/tmp/books", true), "file:///tmp/books/"},
      {URL::fileURL("/tmp/books/", true), "file:///tmp/books/"},
      {URL::fileURL("/tmp/books/", false), "file:///tmp/books"},
      {URL::fileURL("/tmp/books//", false), "file:///tmp/books"},
      {URL::fileURL("/tmp/book.epub", false), "file:///tmp/book.epub"},
      {URL::fileURL("/", false), "file:///"},
      {URL::fileURL("/", true), "file:///"},
      {URL::fileURL("/tmp/a b/", true), "file:///tmp/a%20b/"},
  };
  for (const auto& [url, expected] : cases) {
    EXPECT_EQ(url.absoluteString(), expected);
    EXPECT_EQ(url.description(), expected);
    EXPECT_TRUE(url.isFileURL());
    EXPECT_EQ(url.hasDirectoryPath(), expected.ends_with('/'));
  }
  const auto relative = URL::fileURL("books", true);
  EXPECT_EQ(relative.path(), (std::filesystem::current_path() / "books").string());
  EXPECT_TRUE(relative.hasDirectoryPath());
}

TEST(URL, FileURLAsksTheDiskWhetherAPathIsAFolder)
{
  const auto folder = std::filesystem::temp_directory_path();
  EXPECT_TRUE(URL::fileURL(folder.string()).hasDirectoryPath());
  EXPECT_FALSE(URL::fileURL((folder / "surely-not-here.epub").string()).hasDirectoryPath());
  EXPECT_TRUE(URL::fileURL("/no/such/folder/").hasDirectoryPath()) << "a trailing slash says folder";
  const std::string workingDirectory = std::filesystem::current_path().string();
  for (const char* here : {"", "."}) {
    EXPECT_EQ(URL::fileURL(here).path(), workingDirectory) << here;
    EXPECT_TRUE(URL::fileURL(here).hasDirectoryPath()) << here;
  }
}

TEST(URL, TellsAnAbsentSchemeFromAnEmptyOne)
{
  struct Case {
    const char* text;
    bool hasScheme;
    const char* scheme;
    const char* absolute;
  };
  const Case cases[] = {
      {"zpx://book/1", true, "zpx", "zpx://book/1"},
      {"LEXISHELF://open?id=2", true, "lexishelf", "lexishelf://open?id=2"},
      {"file:///tmp/a.epub", true, "file", "file:///tmp/a.epub"},
      {":book/1", true, "", ":book/1"},
      {"://host/x", true, "", "://host/x"},
      {"book.epub", false, "", "book.epub"},
      {"/tmp/a.epub", false, "", "/tmp/a.epub"},
      {"//host/a?b#c", false, "", "//host/a?b#c"},
      {"a/b:c", false, "", "a/b:c"},
  };
  for (const auto& c : cases) {
    const auto url = URL::parseReference(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->hasScheme(), c.hasScheme) << c.text;
    EXPECT_EQ(url->scheme(), c.scheme) << c.text;
    EXPECT_EQ(url->absoluteString(), c.absolute) << c.text;
    EXPECT_FALSE(url->isFileURL() && !c.hasScheme) << c.text;
  }
  EXPECT_EQ(URL::parseReference("//host/a")->host(), "host");
  EXPECT_NE(*URL::parseReference(":x"), *URL::parseReference("x"));
  EXPECT_TRUE(URL::parse("zpx://book/1")->hasScheme());
  // Still strict about everything but the scheme.
  for (const char* bad : {"", "1a:b", "a b", "http://", "book.epub#a#b", "%zz", "x\ny"})
    EXPECT_FALSE(URL::parseReference(bad)) << bad;
  // parse() itself still refuses both.
  EXPECT_FALSE(URL::parse("book.epub"));
  EXPECT_FALSE(URL::parse(":book/1"));
}

TEST(PercentEncoding, RoundTripsAndRejectsBadEscapes)
{
  const std::string text = "a b&c=d+e/f?\xC3\xA9%";
  const auto encoded = PercentEncoding::addingPercentEncoding(text, URLCharacterSet::urlQueryItemAllowed);
  EXPECT_EQ(encoded, "a%20b%26c%3Dd%2Be/f?%C3%A9%25");
  EXPECT_EQ(PercentEncoding::removingPercentEncoding(encoded), text);
  EXPECT_EQ(PercentEncoding::addingPercentEncoding("a/b", URLCharacterSet::urlPathComponentAllowed), "a%2Fb");
  for (const char* bad : {"%", "%4", "%G0", "ok%zz", "%FF", "%C3"})
    EXPECT_EQ(PercentEncoding::removingPercentEncoding(bad), std::nullopt) << bad;
}

TEST(URLComponents, BuildsURLWithEncodedQueryItems)
{
  URLComponents components;
  components.scheme = "https";
  components.host = "example.com";
  components.path = "/search results";
  components.queryItems = {{"q", "a&b=c+d"}, {"lang", "fr"}, {"flag", std::nullopt}};
  const auto url = components.url();
  ASSERT_TRUE(url);
  EXPECT_EQ(url->absoluteString(), "https://example.com/search%20results?q=a%26b%3Dc%2Bd&lang=fr&flag");
  EXPECT_EQ(url->queryItems(), *components.queryItems);
}

TEST(URLComponents, RoundTripsAParsedURL)
{
  const auto parts = URLComponents::parse("https://h:81/p%20q?x=%2F#frag%20ment");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->path, "/p q");
  EXPECT_EQ(parts->port, 81);
  EXPECT_EQ(parts->fragment, "frag ment");
  EXPECT_EQ(parts->url()->absoluteString(), "https://h:81/p%20q?x=/#frag%20ment");
}

TEST(URLComponents, KeepsAnEmptyAuthority)
{
  for (const char* text : {"file:///tmp/a%20b.epub", "file://localhost/tmp/x", "mailto:a@b.org", "urn:isbn:1"}) {
    const auto parts = URLComponents::parse(text);
    ASSERT_TRUE(parts) << text;
    ASSERT_TRUE(parts->url()) << text;
    EXPECT_EQ(parts->url()->absoluteString(), text);
  }
  EXPECT_EQ(URLComponents::parse("file:///tmp")->host, "");
  EXPECT_EQ(URLComponents::parse("mailto:a@b.org")->host, std::nullopt);
  const auto rebuilt = URLComponents(URL::fileURL("/tmp/My Book.epub")).url();
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->absoluteString(), "file:///tmp/My%20Book.epub");
}

TEST(URLComponents, RefusesPartsThatMakeNoURL)
{
  URLComponents noScheme;
  noScheme.host = "h";
  EXPECT_FALSE(noScheme.url());

  URLComponents relativePath;
  relativePath.scheme = "https";
  relativePath.host = "h";
  relativePath.path = "p";
  EXPECT_FALSE(relativePath.url());

  URLComponents badPort;
  badPort.scheme = "https";
  badPort.host = "h";
  badPort.port = 70000;
  EXPECT_FALSE(badPort.url());
}

} // namespace
