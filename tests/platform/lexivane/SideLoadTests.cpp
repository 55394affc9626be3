#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/logging/LogCapture.h"

#include "LibraryFixture.h"

#include <cstdlib>

namespace {

std::vector<std::string> errorLines(const LogCapture& capture)
{
  std::vector<std::string> lines;
  for (const auto& line : capture.lines())
    if (line.level == "error")
      lines.push_back(line.message);
  return lines;
}

TEST_F(LibraryTest, StartUpTakesUpReadableFilesOnlyAndSaysWhyOthersAreLeftOut)
{
  TestEpub{}.write(sideLoaded() / "Tides.EPUB");
  std::ofstream(sideLoaded() / "Broken.epub") << "not a zip at all";
  std::ofstream(sideLoaded() / "notes.txt") << "not a book";
  std::filesystem::create_directories(sideLoaded() / "Folder.epub");
  LogCapture capture;
  openSession();
  signInAndRefresh();
  EXPECT_EQ(ids(books(nullptr, JQLibraryFilterEnum::sideLoaded)), std::vector<std::string>{"Tides.EPUB"});
  const auto lines = errorLines(capture);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Broken.epub"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("not a readable ZIP container"), std::string::npos) << lines[0];
  // The reason stays with the file for the import summary, under its name or its path.
  EXPECT_EQ(library.sideLoadedRefusal("Broken.epub"), "not a ZIP");
  EXPECT_EQ(library.sideLoadedRefusal((sideLoaded() / "Broken.epub").string()),
            library.sideLoadedRefusal("Broken.epub"));
  EXPECT_EQ(library.sideLoadedRefusal("Tides.EPUB"), "");
  EXPECT_EQ(library.sideLoadedRefusal("notes.txt"), "");
  const auto book = library.getBook("Tides.EPUB");
  EXPECT_TRUE(book->isSideLoaded());
  EXPECT_TRUE(book->isDownloaded());
  EXPECT_EQ(book->version(), "1");
  EXPECT_EQ(book->metadata()->getAcquiredOn(), Date(DemoServiceFixture::clockStart));
}

TEST_F(LibraryTest, RescansFollowTheFolderAndReuseWhatIsUnchanged)
{
  signInAndRefresh();
  VirtualScheduler::current().runUntilIdle();
  journal.clear();
  TestEpub first;
  first.title = "First";
  first.write(sideLoaded() / "a.epub");
  library.scanForSideLoadedBooks();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(journal, std::vector<std::string>{"JQUserBookListUpdatedNotification"});
  const auto book = library.getBook("a.epub");
  EXPECT_EQ(book->title(), "First");

  journal.clear();
  library.scanForSideLoadedBooks();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(journal.empty()) << "nothing changed";

  // While size and modification time stay, the package is not read again.
  session->database()->execute("UPDATE package_cache SET metadata_json = replace(metadata_json, 'First', 'Cached')");
  session->applicationMemoryPressure();
  library.scanForSideLoadedBooks();
  EXPECT_EQ(library.getBook("a.epub")->title(), "Cached");

  TestEpub changed;
  changed.title = "Second edition of First";
  changed.write(sideLoaded() / "a.epub");
  std::filesystem::last_write_time(sideLoaded() / "a.epub",
                                   std::filesystem::last_write_time(sideLoaded() / "a.epub") + std::chrono::seconds(5));
  library.scanForSideLoadedBooks();
  EXPECT_EQ(library.getBook("a.epub"), book) << "still the one object of the book";
  EXPECT_EQ(book->title(), "Second edition of First");

  std::ofstream(sideLoaded() / "a.epub", std::ios::trunc) << "damaged now";
  VirtualScheduler::current().runUntilIdle();
  journal.clear();
  library.scanForSideLoadedBooks();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(library.getBook("a.epub"), nullptr) << "a file that no longer opens is dropped";
  EXPECT_NE(library.sideLoadedRefusal("a.epub"), "");
  EXPECT_EQ(journal, std::vector<std::string>{"JQUserBookListUpdatedNotification"});

  TestEpub{}.write(sideLoaded() / "b.epub");
  std::filesystem::remove(sideLoaded() / "a.epub");
  library.scanForSideLoadedBooks();
  EXPECT_EQ(library.sideLoadedRefusal("a.epub"), "") << "a refused file that went is forgotten";
  std::filesystem::remove(sideLoaded() / "b.epub");
  library.scanForSideLoadedBooks();
  EXPECT_EQ(library.getBook("b.epub"), nullptr);
  EXPECT_FALSE(book->isDownloaded());
}

// A side-loaded book's title and author as its package writes them, entities and all,
// are read once: the library shows them as their writer meant, after the package cache
// too.
TEST_F(LibraryTest, ASideLoadedBooksTitleAndAuthorAreReadOnceWhateverTheirCharacters)
{
  struct Case {
    const char* file;
    const char* writtenTitle;
    const char* writtenAuthor;
    const char* title;
    const char* author;
  };
  const Case cases[] = {
      {"entities.epub", "Tides &amp; Pools &lt;Part &quot;One&quot;&gt;", "Ana &amp; Bo &lt;Lima&gt;",
       "Tides & Pools <Part \"One\">", "Ana & Bo <Lima>"},
      {"numeric.epub", "Tides &#38; Pools &#x3C;Part &#34;One&#34;&#x3E;", "It&apos;s &#39;Ana&#39;",
       "Tides & Pools <Part \"One\">", "It's 'Ana'"},
      {"cdata.epub", "<![CDATA[Tides & Pools <Part \"One\">]]>", "<![CDATA[Ana & Bo]]>", "Tides & Pools <Part \"One\">",
       "Ana & Bo"},
      {"escaped-twice.epub", "Fish &amp;amp; Chips &amp;lt;3", "A &amp;amp; B", "Fish &amp; Chips &lt;3", "A &amp; B"},
      {"quotes.epub", "\"Tides\" &amp; 'Pools'", "O'Brien \"Ana\"", "\"Tides\" & 'Pools'", "O'Brien \"Ana\""},
  };
  for (const auto& c : cases) {
    TestEpub epub;
    epub.title = c.writtenTitle;
    epub.creators = {{c.writtenAuthor, ""}};
    epub.identifier = std::string("urn:uuid:titles-") + c.file;
    epub.write(sideLoaded() / c.file);
  }
  openSession();
  signInAndRefresh();
  for (const bool fromCache : {false, true}) {
    if (fromCache) {
      // The books are made again from the package cache, their files unread.
      session->applicationMemoryPressure();
      library.scanForSideLoadedBooks();
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.file) + (fromCache ? " from the cache" : ""));
      const auto book = library.getBook(c.file);
      ASSERT_TRUE(book);
      EXPECT_EQ(book->title(), c.title);
      EXPECT_EQ(book->metadata()->getTitle(), c.title);
      EXPECT_EQ(book->metadata()->getAuthor(), c.author);
    }
  }
}

TEST_F(LibraryTest, SideLoadedBooksBelongToEveryAccountButToNoCollection)
{
  TestEpub{}.write(sideLoaded() / "Shared.epub");
  openSession();
  signInAndRefresh();
  const auto favorites = awaitTask(library.getCollections(JQCategoryKindEnum::favorites)).at(0);
  EXPECT_THROW(awaitTask(library.addBook("Shared.epub", favorites)), LexivaneError);
  awaitTask(LexivaneUserService().signOut());
  signInAndRefresh("sam");
  EXPECT_EQ(ids(books()), std::vector<std::string>{"Shared.epub"});
}

TEST_F(LibraryTest, TheSideLoadedFolderSettingIsReadAsTheDesignSays)
{
  TestEpub{}.write(sideLoaded() / "x.epub");
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", fixture.root().c_str(), 1);
  struct Case {
    std::string setting;
    bool found;
  };
  for (const auto& c : {Case{"", false}, Case{" ", false}, Case{"side-loaded", false}, Case{"~side-loaded", false},
                        Case{"~/side-loaded", true}, Case{sideLoaded().string(), true}}) {
    fixture.config->sideLoadedFolder = c.setting;
    library.scanForSideLoadedBooks();
    EXPECT_EQ(library.getBook("x.epub") != nullptr, c.found) << '"' << c.setting << '"';
  }
  setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
