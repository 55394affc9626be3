#include "platform/logging/LogScrubber.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* text;
  const char* scrubbed;
};

TEST(LogScrubber, RedactsTheValuesOfSecretQueryItems)
{
  const Case cases[] = {
      {"https://a.org/cb?code=abc123&state=7", "https://a.org/cb?code=REDACTED&state=7"},
      {"redirect https://a.org/x?access_token=eyJ.a.b", "redirect https://a.org/x?access_token=REDACTED"},
      {"https://a.org/x?a=1&token=t0k#top", "https://a.org/x?a=1&token=REDACTED#top"},
      {"?jwt=1&sso_token=2&code=3", "?jwt=REDACTED&sso_token=REDACTED&code=REDACTED"},
      {"url 'https://a.org/?TOKEN=x' opened", "url 'https://a.org/?TOKEN=REDACTED' opened"},
      {"https://a.org/?token=", "https://a.org/?token=REDACTED"},
      {"https://a.org/?zipcode=12345&mycode=9", "https://a.org/?zipcode=12345&mycode=9"},
      {"https://a.org/?codex=1&tokens=2", "https://a.org/?codex=1&tokens=2"},
      {"code=plain words, not a query", "code=plain words, not a query"},
      // A URL parser decodes item names, so an encoded name is the same secret item.
      {"zpx://sso?account=a&tok%65n=0123abcd", "zpx://sso?account=a&tok%65n=REDACTED"},
      {"https://a.org/?%61ccess_token=x&%4A%57%54=y", "https://a.org/?%61ccess_token=REDACTED&%4A%57%54=REDACTED"},
      // A quote or a comma inside the value is part of it (found by the link fuzzer).
      {"zfile://o??&cfi=&access_token='ken=a1&a", "zfile://o??&cfi=&access_token=REDACTED&a"},
      {"https://a.org/?token=ab,cd'ef#x", "https://a.org/?token=REDACTED#x"},
      {"zpx:6/n=?access_token=,,,,,,&cfi=,,,;t", "zpx:6/n=?access_token=REDACTED&cfi=,,,;t"},
      {"https://a.org/?token=ab,,#x", "https://a.org/?token=REDACTED#x"},
      {"l:6/n=?access_token=,,,,,,", "l:6/n=?access_token=REDACTED"},
      {"see https://a.org/?token=;' then", "see https://a.org/?token=REDACTED then"},
      {"see 'https://a.org/?token=ab,cd', then", "see 'https://a.org/?token=REDACTED', then"},
      {"http://p://$:/?$&access_token=$&a=1", "http://p://$:/?$&access_token=REDACTED&a=1"},
      // A query that begins inside another token's value, where that value ends at a quote,
      // loses its secret too (found by the link fuzzer).
      {"zpx://token=?access_token='yJo:ken='yJo:q#e", "zpx://token=REDACTED#e"},
      {"token=x?token='ab'cd end", "token=REDACTED end"},
      // A semicolon in a query's value is part of it, as the URL parser reads it (found by
      // the link fuzzer).
      {"zx://b/s?access_token=;yJep)", "zx://b/s?access_token=REDACTED"},
      {"https://a.org/?token=ab;cd&x=1", "https://a.org/?token=REDACTED&x=1"},
      {"see https://a.org/?token=ab; then", "see https://a.org/?token=REDACTED; then"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LogScrubber::scrub(c.text, "/home/alice"), c.scrubbed) << c.text;
}

TEST(LogScrubber, RedactsTokensWrittenOtherwiseAndEmailAddresses)
{
  const Case cases[] = {
      {"zpx://cb#access_token=eyJ.a.b&state=1", "zpx://cb#access_token=REDACTED&state=1"},
      {"https://a.org/cb#code=abc", "https://a.org/cb#code=REDACTED"},
      {"Cookie: sso_token=s3cr3t; theme=dark", "Cookie: sso_token=REDACTED; theme=dark"},
      {"sso_token=s3cr3t;", "sso_token=REDACTED;"},
      {"refresh with token=abc123, then retry", "refresh with token=REDACTED, then retry"},
      {R"(answer {"access_token":"eyJ.a.b","expires":60})", R"(answer {"access_token":"REDACTED","expires":60})"},
      {R"({ "jwt" : "x\"y", "sso_token": 'z' })", R"({ "jwt" : "REDACTED", "sso_token": 'REDACTED' })"},
      {R"({"token": 5, "name":"token"})", R"({"token": 5, "name":"token"})"},
      {"Authorization: Bearer eyJhbGci.OiJ-IUz_I1+NiJ9/x==", "Authorization: Bearer REDACTED"},
      {"authorization: bearer  0123456789abcdef0123", "authorization: bearer  REDACTED"},
      {"the bearer of extraordinary news", "the bearer of extraordinary news"},
      {"signed in as ana.lima+books@mail.example.org.", "signed in as REDACTED."},
      {"to: <a@b.co>, cc: x_y@sub.example.com", "to: <REDACTED>, cc: REDACTED"},
      {"https://user:secret@example.org/x", "https://user:REDACTED/x"},
      {"icon@2x.png and cover@3x.jpg", "icon@2x.png and cover@3x.jpg"},
      {"@ alone, a@b, x@y.z, me@host", "@ alone, a@b, x@y.z, me@host"},
      {"zipcode=12345 mycode=9 code=plain words", "zipcode=12345 mycode=9 code=plain words"},
      {"tokens=2 my_token=3 token_id=4", "tokens=2 my_token=3 token_id=4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LogScrubber::scrub(c.text, "/home/alice"), c.scrubbed) << c.text;
  // A long line without any of these is read in one pass and comes back whole.
  const std::string path(1 << 20, '/');
  EXPECT_EQ(LogScrubber::scrub(path, "/home/alice"), path);
  const std::string quotes(1 << 20, '"');
  EXPECT_EQ(LogScrubber::scrub(quotes, "/home/alice"), quotes);
}

TEST(LogScrubber, ReplacesTheHomeDirectoryPrefix)
{
  const Case cases[] = {
      {"/home/alice/Books/a.epub", "/home/USER/Books/a.epub"},
      {"open file:///home/alice/x.epub", "open file:///home/USER/x.epub"},
      {"/home/alice/a and /home/alice/b", "/home/USER/a and /home/USER/b"},
      {"/home/alicex/a.epub", "/home/alicex/a.epub"},
      {"/srv/home/alice/a.epub", "/srv/home/alice/a.epub"},
      {"/home/alice", "/home/alice"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogScrubber::scrub(c.text, "/home/alice"), c.scrubbed) << c.text;
    EXPECT_EQ(LogScrubber::scrub(c.text, "/home/alice/"), c.scrubbed) << c.text;
  }
  EXPECT_EQ(LogScrubber::scrub("/a/b", "/"), "/a/b");
  EXPECT_EQ(LogScrubber::scrub("/a/b", ""), "/a/b");
}

} // namespace
