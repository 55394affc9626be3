#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class URLOpenerPolicy : public testing::Test {
protected:
  void SetUp() override
  {
    root = fs::path(Paths::cacheDirectory()) / "opener-test";
    fs::remove_all(root);
    resources = root / "resources";
    fs::create_directories(resources / "docs");
    fs::create_directories(root / "resources-evil");
    std::ofstream(resources / "docs" / "Acknowledgements.html") << "thanks";
    std::ofstream(root / "outside.html") << "outside";
    std::ofstream(root / "resources-evil" / "page.html") << "evil";
    fs::create_symlink(root / "outside.html", resources / "docs" / "link.html");
  }

  bool allowed(const std::string& text) const
  {
    const auto url = URL::parse(text);
    return url && URLOpener::isAllowed(*url, resources.string());
  }

  std::string file(const fs::path& path) const { return URL::fileURL(path.string()).absoluteString(); }

  fs::path root;
  fs::path resources;
};

TEST_F(URLOpenerPolicy, LetsThroughOnlyWebMailAndOwnResources)
{
  const std::pair<std::string, bool> cases[] = {
      {"https://example.com/help", true},
      {"http://example.com", true},
      {"mailto:support@example.com?subject=Hi", true},
      {file(resources / "docs" / "Acknowledgements.html"), true},
      {"file://localhost" + (resources / "docs" / "Acknowledgements.html").string(), true},
      {"mailto:", false},
      {"ftp://example.com/file", false},
      {"javascript:alert(1)", false},
      {"zpx://book/1", false},
      {"smb://server/share", false},
      {file(root / "outside.html"), false},
      {file(resources / "docs" / "link.html"), false},
      {file(resources / "docs" / ".." / ".." / "outside.html"), false},
      {file(root / "resources-evil" / "page.html"), false},
      {file(resources / "docs" / "missing.html"), false},
      {file(resources), false},
      {"file://otherhost" + (resources / "docs" / "Acknowledgements.html").string(), false},
      {file(resources / "docs" / "Acknowledgements.html") + "%00.txt", false},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(allowed(text), expected) << text;
}

TEST(URLOpenerMail, AMailLinkKeepsOnlyItsAddressesSubjectAndBody)
{
  const std::pair<const char*, const char*> cases[] = {
      {"mailto:ana@example.org", "mailto:ana@example.org"},
      {"mailto:ana@example.org?subject=Hi%20there&body=See%20you", "mailto:ana@example.org?subject=Hi%20there&body=See%20you"},
      {"mailto:ana@example.org?attach=/home/ana/.ssh/id_rsa&subject=Hi", "mailto:ana@example.org?subject=Hi"},
      {"mailto:ana@example.org?Attachment=%2Fetc%2Fpasswd&CC=bo@example.org&bcc=cy@example.org&To=di@example.org",
       "mailto:ana@example.org?CC=bo@example.org&bcc=cy@example.org&To=di@example.org"},
      {"mailto:ana@example.org?%61ttach=/etc/passwd&x-mailer=1&body", "mailto:ana@example.org?body"},
      {"mailto:ana@example.org?attach=/etc/passwd#frag", "mailto:ana@example.org"},
  };
  for (const auto& [given, handed] : cases) {
    EXPECT_TRUE(URLOpener::shared().open(*URL::parse(given))) << given;
    EXPECT_EQ(TestURLOpener::shared().openedURLs().back().absoluteString(), handed) << given;
  }
}

TEST(TestURLOpener, RecordsInsteadOfOpeningAndAnswersThePolicy)
{
  auto& opener = URLOpener::shared();
  ASSERT_EQ(&opener, &TestURLOpener::shared());
  EXPECT_TRUE(opener.open(*URL::parse("https://example.com")));
  EXPECT_FALSE(opener.open(*URL::parse("file:///etc/passwd")));
  EXPECT_TRUE(opener.open(*Bundle::main().url("Info", "json")));
  const auto& recorder = TestURLOpener::shared();
  EXPECT_EQ(recorder.openedURLs(), (std::vector<URL>{*URL::parse("https://example.com"), *Bundle::main().url("Info", "json")}));
  EXPECT_EQ(recorder.refusedURLs(), std::vector<URL>{*URL::parse("file:///etc/passwd")});
}

TEST(TestURLOpener, RecordsStartEmptyInEveryTest)
{
  EXPECT_TRUE(TestURLOpener::shared().openedURLs().empty());
  EXPECT_TRUE(TestURLOpener::shared().refusedURLs().empty());
  URLOpener::shared().open(*URL::parse("https://example.com"));
}

} // namespace
