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
  };
  for (const auto& c : cases)
    EXPECT_EQ(LogScrubber::scrub(c.text, "/home/alice"), c.scrubbed) << c.text;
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
