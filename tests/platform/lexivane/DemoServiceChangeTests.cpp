// The demo service changed while the application runs: the framework sees a change at its
// next library refresh or version check, not before.
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoService.h"

#include "DemoServiceTestFolder.h"
#include "LibraryFixture.h"

#include <functional>
#include <stdexcept>

namespace {

class DemoServiceChangeTest : public LibraryTest {
protected:
  DemoRemoteService& remote()
  {
    auto current = DemoRemoteService::current();
    if (!current)
      throw std::logic_error("no demo service is open");
    return *current;
  }

  JQBookVersionRecord versionOf(const std::string& id) { return awaitTask(bookNamed(id)->versionCheck(false)); }
};

TEST_F(DemoServiceChangeTest, TheCurrentServiceIsTheOneOfTheOpenSession)
{
  ASSERT_TRUE(DemoRemoteService::current());
  EXPECT_EQ(&remote().tokens(), &fixture.tokens());
  session.reset();
  LexivaneSession::configureForTesting(fixture.environment());
  EXPECT_FALSE(DemoRemoteService::current()) << "closed with its session";
}

TEST_F(DemoServiceChangeTest, ABookAddedToAnAccountArrivesWithTheNextRefresh)
{
  signInAndRefresh("sam");
  EXPECT_EQ(library.bookCount(), 0);
  EXPECT_TRUE(remote().addBookToAccount("sam", "978-2"));
  EXPECT_FALSE(remote().addBookToAccount("sam", "978-2")) << "already there";
  EXPECT_THROW(remote().addBookToAccount("nobody", "978-1"), std::invalid_argument);
  EXPECT_THROW(remote().addBookToAccount("sam", "978-9"), std::invalid_argument);
  EXPECT_EQ(library.bookCount(), 0) << "not before the refresh";

  journal.clear();
  awaitTask(library.refresh(nullptr));
  EXPECT_EQ(ids(books()), std::vector<std::string>{"978-2"});
  EXPECT_EQ(journal, std::vector<std::string>{"JQUserBookListUpdatedNotification"});
  EXPECT_EQ(bookNamed("978-2")->metadata()->getTitle(), "Annals of the Harbour, 2nd Edition");

  journal.clear();
  awaitTask(library.refresh(nullptr));
  EXPECT_TRUE(journal.empty()) << "read once";
}

TEST_F(DemoServiceChangeTest, ARaisedVersionIsSeenByTheNextVersionCheck)
{
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  awaitTask(book->download(nullptr));
  EXPECT_FALSE(versionOf("978-1").remoteIsNewer);

  EXPECT_EQ(remote().raiseBookVersion("978-1"), "2");
  EXPECT_THROW(remote().raiseBookVersion("978-9"), std::invalid_argument);
  const auto check = versionOf("978-1");
  EXPECT_TRUE(check.remoteIsNewer);
  EXPECT_EQ(check.remoteVersion, "2");
  EXPECT_EQ(check.localVersion, "1");

  awaitTask(book->download(nullptr));
  EXPECT_EQ(book->version(), "2");
  EXPECT_FALSE(versionOf("978-1").remoteIsNewer);

  // A version raised twice before anyone looks counts both raises.
  remote().raiseBookVersion("978-1");
  remote().raiseBookVersion("978-1");
  awaitTask(library.refresh(nullptr));
  EXPECT_EQ(versionOf("978-1").remoteVersion, "4");
}

TEST_F(DemoServiceChangeTest, VersionChecksReadAnEditedDescriptionToo)
{
  signInAndRefresh();
  awaitTask(bookNamed("978-2")->download(nullptr));
  fixture.service["books"][1]["version"] = "7";
  changeService();
  EXPECT_EQ(versionOf("978-2").remoteVersion, "7");

  // A damaged description fails the check and the refresh alike, told in words a
  // person can read: no file name, no parser's report.
  fixture.writeDemoFile("service.json", "{ damaged");
  const std::function<void()> asks[] = {[&] { versionOf("978-2"); }, [&] { awaitTask(library.refresh(nullptr)); }};
  for (const auto& ask : asks) {
    try {
      ask();
      ADD_FAILURE() << "a damaged description answered";
    } catch (const LexivaneError& error) {
      EXPECT_EQ(error.domain(), JQTaskErrorDomainEnum::service);
      EXPECT_EQ(error.code(), 500);
      EXPECT_EQ(error.message(), "the service could not be read");
    }
  }
}

TEST_F(DemoServiceChangeTest, ChangesStayOnTopOfAnEditedDescription)
{
  signInAndRefresh("sam");
  remote().addBookToAccount("sam", "978-1");
  remote().raiseBookVersion("978-2");

  // The file raises 978-2 to 5 and gives sam 978-2 as well.
  fixture.service["books"][1]["version"] = "5";
  fixture.service["accounts"][1]["books"] = nlohmann::json::array({{{"id", "978-2"}}});
  changeService();
  awaitTask(library.refresh(nullptr));
  EXPECT_EQ(ids(books()), (std::vector<std::string>{"978-2", "978-1"}));
  EXPECT_EQ(versionOf("978-2").remoteVersion, "6") << "raised once above what the file says";

  // The file drops 978-1: the addition no longer applies and is left out, and the rest
  // of the description is read as usual.
  fixture.service["books"].erase(0);
  fixture.service["accounts"][0]["books"] = nlohmann::json::array({{{"id", "978-2"}}});
  fixture.service["accounts"][0]["collections"] = nlohmann::json::array();
  fixture.service["accounts"][0].erase("askwynStates");
  changeService();
  awaitTask(library.refresh(nullptr));
  EXPECT_EQ(ids(books()), std::vector<std::string>{"978-2"});
  EXPECT_EQ(versionOf("978-2").remoteVersion, "6");
}

TEST(DemoServiceVersions, RaiseTheLastNumber)
{
  const std::pair<const char*, const char*> cases[] = {
      {"3", "4"}, {"9", "10"}, {"2.9", "2.10"}, {"1.2.3", "1.2.4"}, {"0199", "0200"}, {"1.0b", "1.0b.1"}, {"r99", "r100"}};
  for (const auto& [before, after] : cases) {
    DemoServiceTestFolder folder;
    folder.document["books"][0]["version"] = before;
    folder.write();
    auto service = DemoService::load(folder.path().string());
    EXPECT_EQ(service.raiseBookVersion("978-1"), after) << before;
    EXPECT_EQ(service.book("978-1")->version, after);
  }
}

} // namespace
