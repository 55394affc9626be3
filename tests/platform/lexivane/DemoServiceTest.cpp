#include "DemoServiceTestFolder.h"

#include "platform/lexivane/remote/RemoteService.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoServiceError.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using nlohmann::json;

DemoServiceError loadError(const DemoServiceTestFolder& folder)
{
  try {
    DemoService::load(folder.path());
  } catch (const DemoServiceError& error) {
    return error;
  }
  ADD_FAILURE() << "the service loaded";
  return DemoServiceError("", "");
}

std::vector<std::string> collectionNames(const DemoAccount& account)
{
  std::vector<std::string> names;
  for (const auto& collection : account.collections)
    names.push_back(collection.name + "/" + std::to_string(collection.kind));
  return names;
}

TEST(DemoService, readsAValidService)
{
  DemoServiceTestFolder folder;
  folder.write();
  const auto service = DemoService::load(folder.path());

  EXPECT_EQ(service.latencySeconds(), 0.5);
  EXPECT_EQ(service.downloadRate(), 2000);
  EXPECT_EQ(service.brandKeys().at("jqt"), 0);
  EXPECT_EQ(service.askwynEnabledBrands(), std::vector<int>{0});
  ASSERT_EQ(service.books().size(), 2u);
  EXPECT_FALSE(service.book("978-1")->isPdf());
  EXPECT_TRUE(service.book("978-2")->isPdf());
  EXPECT_EQ(service.book("978-1")->askwyn->sets.at(0).id, "set-1");
  EXPECT_EQ(service.bookFile(*service.book("978-2")), service.directory() + "/books/second.pdf");
  EXPECT_EQ(service.highlighter("h-1")->highlights.at(0).text, "beginning");
  const auto* robin = service.account("robin");
  ASSERT_NE(robin, nullptr);
  EXPECT_EQ(robin->books.at(0).acquiredOn, "2023-04-01");
  EXPECT_EQ(robin->askwynStates.at("978-1").at("set-1"), 1);
  EXPECT_TRUE(service.account("sam")->books.empty());
  EXPECT_EQ(service.account("nobody"), nullptr);
}

TEST(DemoService, ignoresUnknownFieldsAndAppliesDefaults)
{
  DemoServiceTestFolder folder;
  folder.document["comment"] = "for people";
  folder.document["books"][0]["shelfColour"] = "green";
  folder.document["service"].erase("latencySeconds");
  folder.document["service"].erase("downloadRate");
  folder.write();
  const auto service = DemoService::load(folder.path());
  EXPECT_EQ(service.latencySeconds(), 0.2);
  EXPECT_EQ(service.downloadRate(), 1'000'000);
}

struct Malformed {
  const char* pointer;
  json value; // null removes the field
  const char* field;
};

class DemoServiceMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(DemoServiceMalformed, namesTheField)
{
  DemoServiceTestFolder folder;
  const auto& bad = GetParam();
  const json::json_pointer pointer(bad.pointer);
  if (bad.value.is_null())
    folder.document[pointer.parent_pointer()].erase(pointer.back());
  else
    folder.document[pointer] = bad.value;
  folder.write();
  const auto error = loadError(folder);
  EXPECT_EQ(error.field(), bad.field) << error.what();
  EXPECT_NE(std::string(error.what()).find(bad.field), std::string::npos) << error.what();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DemoServiceMalformed,
    testing::Values(
        Malformed{"/formatVersion", 2, "formatVersion"},
        Malformed{"/formatVersion", nullptr, "formatVersion"},
        Malformed{"/service", nullptr, "service"},
        Malformed{"/service/downloadRate", 0, "service.downloadRate"},
        Malformed{"/service/latencySeconds", "fast", "service.latencySeconds"},
        Malformed{"/service/brandKeys/jqt", "zero", "service.brandKeys.jqt"},
        Malformed{"/service/locations/getUserHelpUrl", "../../etc/passwd", "service.locations.getUserHelpUrl"},
        Malformed{"/service/locations/getUserHelpUrl", "/etc/passwd", "service.locations.getUserHelpUrl"},
        Malformed{"/service/locations/getUserHelpUrl", "file:///etc/passwd", "service.locations.getUserHelpUrl"},
        Malformed{"/service/locations/getOnlineUrl", "javascript:alert(1)", "service.locations.getOnlineUrl"},
        Malformed{"/service/locations/getSupportEmail", "pages/help.html", "service.locations.getSupportEmail"},
        Malformed{"/books", nullptr, "books"},
        Malformed{"/books/0/id", "../first", "books[0].id"},
        Malformed{"/books/0/id", ".hidden", "books[0].id"},
        Malformed{"/books/0/id", "", "books[0].id"},
        Malformed{"/books/1/id", "978-1", "books[1].id"},
        Malformed{"/books/0/file", "../outside.epub", "books[0].file"},
        Malformed{"/books/0/file", "books/../../outside.epub", "books[0].file"},
        Malformed{"/books/0/file", "/etc/hostname", "books[0].file"},
        Malformed{"/books/0/file", "books/missing.epub", "books[0].file"},
        Malformed{"/books/0/file", "books", "books[0].file"},
        Malformed{"/books/0/version", nullptr, "books[0].version"},
        Malformed{"/books/0/sizeBytes", -1, "books[0].sizeBytes"},
        Malformed{"/books/0/sizeBytes", 1.5, "books[0].sizeBytes"},
        Malformed{"/books/0/sha256", "ABC", "books[0].sha256"},
        Malformed{"/books/0/edition", "second", "books[0].edition"},
        Malformed{"/books/0/simulateFailureAt", 0.5, "books[0].failureCode"},
        Malformed{"/books/0/simulateFailureAt", 1.5, "books[0].simulateFailureAt"},
        Malformed{"/books/0/askwyn/sets/0/id", "a/b", "books[0].askwyn.sets[0].id"},
        Malformed{"/books/0/askwyn/sets/0/location", nullptr, "books[0].askwyn.sets[0].location"},
        Malformed{"/highlighters/0/highlights/0/book", "978-9", "highlighters[0].highlights[0].book"},
        Malformed{"/highlighters/0/color", "pink", "highlighters[0].color"},
        Malformed{"/accounts", json::object(), "accounts"},
        Malformed{"/accounts", json::array(), "accounts"},
        Malformed{"/accounts/1/id", "robin", "accounts[1].id"},
        Malformed{"/accounts/1/guid", "g-1", "accounts[1].guid"},
        Malformed{"/accounts/0/email", nullptr, "accounts[0].email"},
        Malformed{"/accounts/0/books/0/id", "978-9", "accounts[0].books[0].id"},
        Malformed{"/accounts/0/books/1/id", "978-1", "accounts[0].books[1].id"},
        Malformed{"/accounts/0/books/0/acquiredOn", "April", "accounts[0].books[0].acquiredOn"},
        Malformed{"/accounts/0/collections/0/kind", 7, "accounts[0].collections[0].kind"},
        Malformed{"/accounts/0/collections/0/name", nullptr, "accounts[0].collections[0].name"},
        Malformed{"/accounts/1/collections", json::parse(R"([{"id": "c", "name": "C", "kind": 0, "books": ["978-1"]}])"),
                  "accounts[1].collections[0].books[0]"},
        Malformed{"/accounts/0/subscribedHighlighters/0", "h-9", "accounts[0].subscribedHighlighters[0]"},
        Malformed{"/accounts/0/askwynStates/978-1/set-1", 9, "accounts[0].askwynStates.978-1.set-1"},
        Malformed{"/accounts/0/flashcardDecks", json::parse(R"([{"cards": []}])"), "accounts[0].flashcardDecks[0].title"}));

TEST(DemoService, aLibraryListThatIsNotAListIsRefused)
{
  // Separate from the table: an empty list is fine for a library, an object is not.
  DemoServiceTestFolder folder;
  folder.document["accounts"][1]["books"] = json::object();
  folder.write();
  EXPECT_EQ(loadError(folder).field(), "accounts[1].books");
}

TEST(DemoService, refusesABookFileLinkedFromOutsideTheFolder)
{
  DemoServiceTestFolder folder;
  std::ofstream(folder.outside() / "secret.epub") << "secret";
  std::filesystem::create_symlink(folder.outside() / "secret.epub", folder.path() / "books/linked.epub");
  folder.document["books"][0]["file"] = "books/linked.epub";
  folder.write();
  EXPECT_EQ(loadError(folder).field(), "books[0].file");
}

TEST(DemoService, reportsAnUnreadableFileWithoutAField)
{
  DemoServiceTestFolder folder;
  folder.writeFile("service.json", "{\"formatVersion\": 1,");
  const auto broken = loadError(folder);
  EXPECT_EQ(broken.field(), "");
  EXPECT_NE(std::string(broken.what()).find("not valid JSON"), std::string::npos);

  std::filesystem::remove(folder.path() / "service.json");
  EXPECT_NE(std::string(loadError(folder).what()).find("cannot be read"), std::string::npos);
  EXPECT_THROW(DemoService::load(folder.path() / "nowhere"), DemoServiceError);
}

struct FavoritesCase {
  const char* collections;
  std::vector<std::string> expected;
};

class DemoServiceFavorites : public testing::TestWithParam<FavoritesCase> {};

TEST_P(DemoServiceFavorites, comeFirstAmongKindTwo)
{
  DemoServiceTestFolder folder;
  folder.document["accounts"][0]["collections"] = json::parse(GetParam().collections);
  folder.write();
  const auto service = DemoService::load(folder.path());
  EXPECT_EQ(collectionNames(*service.account("robin")), GetParam().expected);
  EXPECT_EQ(collectionNames(*service.account("sam")), std::vector<std::string>{"Favorites/2"});
}

INSTANTIATE_TEST_SUITE_P(
    Collections, DemoServiceFavorites,
    testing::Values(
        FavoritesCase{R"([{"id": "c", "name": "Course", "kind": 1}])", {"Course/1", "Favorites/2"}},
        FavoritesCase{R"([{"id": "a", "name": "Reading", "kind": 2}, {"id": "b", "name": "Favorites", "kind": 2}])",
                      {"Favorites/2", "Reading/2"}},
        FavoritesCase{R"([{"id": "a", "name": "Favorites", "kind": 0}])", {"Favorites/0", "Favorites/2"}}));

TEST(DemoService, keepsTheAccountsOwnFavoritesAndAvoidsTakenIds)
{
  DemoServiceTestFolder folder;
  folder.document["accounts"][0]["collections"] = json::parse(
      R"([{"id": "favorites", "name": "Stars", "kind": 0}, {"id": "f", "name": "Favorites", "kind": 2, "books": ["978-2"]}])");
  folder.document["accounts"][1]["collections"] = json::parse(R"([{"id": "favorites", "name": "Other", "kind": 1}])");
  folder.write();
  const auto service = DemoService::load(folder.path());
  EXPECT_EQ(service.account("robin")->collections.size(), 2u);
  EXPECT_EQ(service.account("robin")->collections[1].books, std::vector<std::string>{"978-2"});
  EXPECT_EQ(service.account("sam")->collections[1].id, "favorites-2");
}

TEST(DemoService, answersLocationsAsAddresses)
{
  DemoServiceTestFolder folder;
  folder.write();
  const auto service = DemoService::load(folder.path());
  const auto page = "file://" + service.directory() + "/pages/help.html";
  EXPECT_EQ(service.locationAddress("getUserHelpUrl"), page);
  EXPECT_EQ(service.locationAddress("getExploreUrl"), page + "?demo=1");
  EXPECT_EQ(service.locationAddress("getOnlineUrl"), "https://example.org/online");
  EXPECT_EQ(service.locationAddress("getSupportEmail"), "help@example.org");
  EXPECT_EQ(service.locationAddress("getCookiesUrl"), "");
}

TEST(DemoService, handsOutOnlyFilesInsideTheFolder)
{
  DemoServiceTestFolder folder;
  folder.write();
  std::ofstream(folder.outside() / "secret.png") << "secret";
  std::filesystem::create_directories(folder.path() / "covers");
  std::filesystem::create_symlink(folder.outside() / "secret.png", folder.path() / "covers/978-2.png");
  folder.writeFile("covers/978-1.png", "png");
  const auto service = DemoService::load(folder.path());

  EXPECT_EQ(service.file("pages/help.html"), service.directory() + "/pages/help.html");
  EXPECT_EQ(service.file("pages/../../secret.png"), std::nullopt);
  EXPECT_EQ(service.file("pages"), std::nullopt);
  EXPECT_EQ(service.coverFile("978-1"), service.directory() + "/covers/978-1.png");
  EXPECT_EQ(service.coverFile("978-2"), std::nullopt);
  EXPECT_EQ(service.coverFile("../secret"), std::nullopt);
}

TEST(DemoService, checksBookIds)
{
  for (const char* id : {"9780000000011", "a", "A.b_c-9", "x-"})
    EXPECT_TRUE(RemoteService::isValidBookId(id)) << id;
  for (const char* id : {"", "-a", ".a", "a/b", "a b", "é", "a\\b", "..", "a:b"})
    EXPECT_FALSE(RemoteService::isValidBookId(id)) << id;
}

} // namespace
