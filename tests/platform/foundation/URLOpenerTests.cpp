#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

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

// The desktop's opener program answers later: a status other than 0, or a program
// that cannot start, reaches the refusal handler with the URL that was asked for; a
// URL the policy refuses never reaches the program.
TEST(DesktopURLOpener, WhatTheDesktopCannotOpenIsReported)
{
  const auto folder = fs::path(Paths::cacheDirectory()) / "desktop-opener-test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto script = [&](const std::string& name, int status) {
    const auto path = folder / name;
    std::ofstream(path) << "#!/bin/sh\nexit " << status << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  };
  std::vector<std::string> refused;
  URLOpener::setRefusalHandler([&refused](const URL& url) { refused.push_back(url.absoluteString()); });
  // The program's end comes through the event loop: waits for it, or for a second.
  const auto settle = [&refused](std::size_t count) {
    QDeadlineTimer deadline(10000);
    while (refused.size() < count && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  };
  const auto page = *URL::parse("https://example.org/a?token=secret");

  EXPECT_TRUE(URLOpener::desktopOpener(script("none.sh", 3))->open(page));
  settle(1);
  EXPECT_EQ(refused, std::vector<std::string>{page.absoluteString()}) << "no program for the page";

  EXPECT_TRUE(URLOpener::desktopOpener((folder / "missing").string())->open(page));
  settle(2);
  EXPECT_EQ(refused.size(), 2u) << "an opener that cannot start";

  const auto opened = URLOpener::desktopOpener(script("browser.sh", 0));
  EXPECT_TRUE(opened->open(page));
  EXPECT_FALSE(opened->open(*URL::parse("ftp://example.org/file"))) << "refused by the policy";
  EXPECT_TRUE(URLOpener::desktopOpener(script("marker.sh", 5))->open(page));
  settle(3);
  EXPECT_EQ(refused.size(), 3u) << "only the last, failing opener; the browser opened its page";
  URLOpener::setRefusalHandler({});
  fs::remove_all(folder);
}

} // namespace
