#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/JQTaskCancellationToken.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/logging/LogCapture.h"

#include "support/FileModes.h"

#include "LibraryFixture.h"

namespace {

template <class T>
LexivaneError failureOf(Task<T> task)
{
  try {
    awaitTask(std::move(task));
  } catch (const LexivaneError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return LexivaneError::notFound("");
}

TEST_F(LibraryTest, MetadataComesFromTheEpub3Package)
{
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  ASSERT_TRUE(book);
  const auto metadata = book->metadata();
  EXPECT_EQ(metadata->getBookIdentifier(), "978-1");
  EXPECT_EQ(metadata->getURL(), "zpx://book/978-1");
  EXPECT_EQ(metadata->getTitle(), "The Book of Tides");
  EXPECT_EQ(metadata->getSortTitle(), "Book of Tides");
  EXPECT_EQ(metadata->getTitleNoEdition(), "The Book of Tides");
  EXPECT_EQ(metadata->getEditionNumber(), 0);
  EXPECT_EQ(metadata->getAuthor(), "Ana Lima");
  EXPECT_EQ(metadata->getAuthorFirstName(), "Ana");
  EXPECT_EQ(metadata->getKind(), "eBook");
  EXPECT_EQ(metadata->getPublicationDate(), "2020-03-04");
  EXPECT_EQ(metadata->getCopyrightDate(), "2019");
  EXPECT_EQ(metadata->getCopyrightStatement(), "Copyright 2019 Shore Press");
  EXPECT_EQ(metadata->getCodeType(), "ISBN");
  EXPECT_EQ(metadata->getPublisher(), "Shore Press");
  EXPECT_EQ(metadata->getPublicationPlace(), "");
  EXPECT_EQ(metadata->getCourse(), "");
  EXPECT_EQ(metadata->getLanguage(), "en");
  EXPECT_EQ(metadata->getAcquiredOn(), Date(DemoServiceFixture::clockStart + 1.0))
      << "added at the refresh, after the sign-in's latency and its own";

  EXPECT_TRUE(book->isValid());
  EXPECT_EQ(book->kind(), "EPUB");
  EXPECT_EQ(book->contentKind(), JQContentKindEnum::epub);
  EXPECT_TRUE(book->containsPageLabels());
  EXPECT_EQ(book->pageCount(), 3);
  EXPECT_TRUE(book->containsFigures());
  EXPECT_TRUE(awaitTask(book->hasFigures()));
  EXPECT_FALSE(book->hasAccessibilityClaims());
  EXPECT_EQ(book->builtDate(), "2024-01-15T00:00:00Z");
  EXPECT_FALSE(book->isSideLoaded());
  EXPECT_FALSE(book->isDownloaded());
  EXPECT_EQ(book->version(), "");
  EXPECT_EQ(book->defaultLocation()->getCFI(), "epubcfi(/6/4[ch1]!/4:0)") << "the cover page is skipped";
  EXPECT_EQ(book->coverLocation()->getCFI(), "epubcfi(/6/2[cover]!/4:0)");

  const auto second = bookNamed("978-2");
  EXPECT_EQ(second->title(), "Annals of the Harbour, 2nd Edition");
  EXPECT_EQ(second->titleNoEdition(), "Annals of the Harbour");
  EXPECT_EQ(second->edition(), 2);
  EXPECT_EQ(second->author(), "Bea Ortiz; Carl Nye");
  EXPECT_EQ(second->metadata()->getAuthorFirstName(), "Bea");
  EXPECT_TRUE(second->hasAccessibilityClaims());
  EXPECT_FALSE(second->containsPageLabels());
  EXPECT_EQ(second->pageCount(), 1) << "estimated from the text";
  EXPECT_FALSE(second->containsFigures());
}

TEST_F(LibraryTest, TheServiceCompletesAndOverridesThePackage)
{
  auto& entry = fixture.service["books"][0];
  entry.update(nlohmann::json::parse(R"json({"title": "Tides (Third ed.)", "titleNoEdition": "Tides", "edition": 3,
      "author": "Ana Lima; Rui Sol", "resourceKind": "Online Resource", "publisher": "Harbour House",
      "publicationPlace": "Porto", "course": "Oceans 101", "hasAccessibilityClaims": true})json"));
  openSession();
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  const auto metadata = book->metadata();
  EXPECT_EQ(metadata->getTitle(), "Tides (Third ed.)");
  EXPECT_EQ(metadata->getSortTitle(), "Tides (Third ed.)");
  EXPECT_EQ(metadata->getTitleNoEdition(), "Tides");
  EXPECT_EQ(metadata->getEditionNumber(), 3);
  EXPECT_EQ(metadata->getAuthor(), "Ana Lima; Rui Sol");
  EXPECT_EQ(metadata->getKind(), "Online Resource");
  EXPECT_EQ(metadata->getPublisher(), "Harbour House");
  EXPECT_EQ(metadata->getPublicationPlace(), "Porto");
  EXPECT_EQ(metadata->getCourse(), "Oceans 101");
  EXPECT_EQ(metadata->getLanguage(), "en") << "what the service does not say comes from the package";
  EXPECT_TRUE(book->hasAccessibilityClaims());
}

TEST_F(LibraryTest, APdfIsDescribedByTheServiceAlone)
{
  fixture.writeDemoFile("books/atlas.pdf", "%PDF-1.4 a small atlas");
  auto& entry = fixture.service["books"][1];
  entry = nlohmann::json::parse(R"({"id": "978-2", "file": "books/atlas.pdf", "version": "1", "sizeBytes": 22,
      "title": "Star Atlas", "author": "Priya Castellan", "publisher": "Sky Press"})");
  entry["sha256"] = sha256Of("%PDF-1.4 a small atlas");
  openSession();
  signInAndRefresh();
  const auto pdf = bookNamed("978-2");
  EXPECT_EQ(pdf->contentKind(), JQContentKindEnum::pdf);
  EXPECT_EQ(pdf->kind(), "PDF");
  EXPECT_TRUE(pdf->isValid());
  EXPECT_EQ(pdf->title(), "Star Atlas");
  EXPECT_EQ(pdf->author(), "Priya Castellan");
  EXPECT_EQ(pdf->publisher(), "Sky Press");
  EXPECT_EQ(pdf->pageCount(), 0);
  EXPECT_FALSE(pdf->defaultLocation());
  awaitTask(pdf->download(nullptr));
  EXPECT_TRUE(std::filesystem::exists(libraryFolder() / "978-2.pdf"));
}

TEST_F(LibraryTest, EditionPhrasesAndLeadingArticlesOfTitles)
{
  struct Case {
    const char* title;
    const char* sortTitle;
    const char* withoutEdition;
    int edition;
  };
  const Case cases[] = {
      {"Physics, 3rd Edition", "Physics, 3rd Edition", "Physics", 3},
      {"Physics (Second ed.)", "Physics (Second ed.)", "Physics", 2},
      {"Physics, tenth edition", "Physics, tenth edition", "Physics", 10},
      {"Physics (21st ed)", "Physics (21st ed)", "Physics", 21},
      {"Edition Notes", "Edition Notes", "Edition Notes", 0},
      {"The Sea", "Sea", "The Sea", 0},
      {"An Atlas, 2nd Edition", "Atlas, 2nd Edition", "An Atlas", 2},
      {"Theory of Tides", "Theory of Tides", "Theory of Tides", 0},
      {"A", "A", "A", 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    TestEpub epub;
    epub.title = c.title;
    epub.write(sideLoaded() / ("case-" + std::to_string(n++) + ".epub"));
  }
  signInAndRefresh();
  library.scanForSideLoadedBooks();
  n = 0;
  for (const auto& c : cases) {
    const auto book = library.getBook("case-" + std::to_string(n++) + ".epub");
    ASSERT_TRUE(book) << c.title;
    EXPECT_EQ(book->metadata()->getSortTitle(), c.sortTitle) << c.title;
    EXPECT_EQ(book->titleNoEdition(), c.withoutEdition) << c.title;
    EXPECT_EQ(book->edition(), c.edition) << c.title;
  }
}

TEST_F(LibraryTest, Epub2PackagesAreReadToo)
{
  TestEpub epub2;
  epub2.epub2 = true;
  epub2.titleFileAs = "";
  epub2.creators = {{"Theo Quill", "Quill, Theo"}};
  epub2.pageList = 6;
  epub2.write(sideLoaded() / "Almanac.epub");
  signInAndRefresh();
  library.scanForSideLoadedBooks();
  const auto book = library.getBook("Almanac.epub");
  ASSERT_TRUE(book);
  EXPECT_EQ(book->metadata()->getAuthorFirstName(), "Theo");
  EXPECT_EQ(book->pageCount(), 6);
  EXPECT_TRUE(book->containsPageLabels());
  EXPECT_EQ(book->builtDate(), "2020-03-04") << "without dcterms:modified, the date";
  EXPECT_EQ(book->version(), "1");
  EXPECT_TRUE(book->isDownloaded());
  const auto cover = awaitTask(book->loadCover());
  ASSERT_TRUE(cover) << "the cover named by <meta name=\"cover\">";
  EXPECT_EQ(cover->getWidth(), 120);
}

// Books as they come from the world: epubcheck would complain about each of these, and
// a reader opens them all.
TEST_F(LibraryTest, MessyButReadableBooksOpen)
{
  struct Messy {
    const char* name;
    std::function<void(std::vector<ZipEntry>&)> change;
  };
  const auto replace = [](std::vector<ZipEntry>& entries, const std::string& name, const std::string& from,
                          const std::string& to) {
    for (auto& entry : entries)
      if (entry.name == name)
        for (auto at = entry.content.find(from); at != std::string::npos; at = entry.content.find(from, at + to.size()))
          entry.content.replace(at, from.size(), to);
  };
  const Messy cases[] = {
      {"undeclared-namespaces", [&](auto& e) {
         replace(e, "OEBPS/content.opf", R"( xmlns:dc="http://purl.org/dc/elements/1.1/")", "");
         replace(e, "OEBPS/text/ch1.xhtml", R"( xmlns:epub="http://www.idpf.org/2007/ops")", "");
       }},
      {"wrong-media-types", [&](auto& e) {
         replace(e, "OEBPS/content.opf", "application/xhtml+xml", "text/html");
         replace(e, "OEBPS/content.opf", "image/png", "application/octet-stream");
       }},
      {"missing-manifest-items", [&](auto& e) {
         replace(e, "OEBPS/content.opf", R"(<itemref idref="ch2"/>)", R"(<itemref idref="gone"/><itemref idref="ch2"/>)");
         std::erase_if(e, [](const ZipEntry& entry) { return entry.name == "OEBPS/text/ch2.xhtml"; });
       }},
      {"broken-links-and-entities", [&](auto& e) {
         replace(e, "OEBPS/text/ch1.xhtml", "<p>", R"(<p><a href="nowhere.xhtml#x">broken</a>&nbsp;&mdash;<img src="../../x.png"/>)");
       }},
      {"no-mimetype", [](auto& e) { e.erase(e.begin()); }},
      {"unclosed-chapter", [&](auto& e) { replace(e, "OEBPS/text/ch1.xhtml", "</p>", ""); }},
  };
  for (const auto& messy : cases) {
    auto entries = TestEpub{}.entries();
    messy.change(entries);
    writeZip(sideLoaded() / (std::string(messy.name) + ".epub"), entries);
  }
  signInAndRefresh();
  LogCapture capture;
  library.scanForSideLoadedBooks();
  for (const auto& messy : cases) {
    const auto book = library.getBook(std::string(messy.name) + ".epub");
    ASSERT_TRUE(book) << messy.name;
    EXPECT_EQ(book->title(), "A Book of Tides") << messy.name;
    EXPECT_TRUE(book->isValid()) << messy.name;
    EXPECT_TRUE(book->defaultLocation()) << messy.name;
  }
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(LibraryTest, CoversAreMadeOnceAndKept)
{
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  const auto cover = awaitTask(book->loadCover());
  ASSERT_TRUE(cover);
  EXPECT_FALSE(cover->isSvg());
  EXPECT_EQ(cover->getWidth(), 120);
  EXPECT_EQ(cover->getHeight(), 180);
  EXPECT_EQ(std::string(cover->getPNGData().begin(), cover->getPNGData().begin() + 4), "\x89PNG");
  const auto small = awaitTask(book->loadCover(60));
  EXPECT_EQ(small->getWidth(), 40);
  EXPECT_EQ(small->getHeight(), 60);

  // Kept in the cache folder: the service's copy is no longer needed.
  const auto serviceCopy = fixture.demoDirectory() / "books/978-1.epub";
  const auto copy = readFile(serviceCopy);
  std::filesystem::remove(serviceCopy);
  EXPECT_EQ(awaitTask(book->loadCover())->getWidth(), 120);
  fixture.writeDemoFile("books/978-1.epub", copy);

  // The service's own cover comes before the package's.
  std::filesystem::create_directories(fixture.demoDirectory() / "covers");
  fixture.writeDemoFile("covers/978-2.png", pngOf(30, 40));
  openSession();
  signInAndRefresh();
  EXPECT_EQ(awaitTask(bookNamed("978-2")->loadCover())->getWidth(), 30);

  TestEpub bare;
  bare.cover = false;
  bare.write(sideLoaded() / "Bare.epub");
  library.scanForSideLoadedBooks();
  EXPECT_EQ(awaitTask(library.getBook("Bare.epub")->loadCover()), nullptr);

  // A package that names a cover its container lacks has no cover either.
  auto coverless = TestEpub().entries();
  std::erase_if(coverless, [](const ZipEntry& entry) { return entry.name == "OEBPS/images/cover.png"; });
  writeZip(sideLoaded() / "Coverless.epub", coverless);
  library.scanForSideLoadedBooks();
  ASSERT_TRUE(library.getBook("Coverless.epub"));
  EXPECT_EQ(awaitTask(library.getBook("Coverless.epub")->loadCover()), nullptr);
}

// Book models made afresh ask for the same cover again: it is kept with the file it was
// made from, and a file replaced under the same name brings its own.
TEST_F(LibraryTest, AKeptCoverFollowsTheFileItWasMadeFrom)
{
  signInAndRefresh();
  TestEpub().write(sideLoaded() / "Swap.epub");
  library.scanForSideLoadedBooks();
  const auto book = library.getBook("Swap.epub");
  ASSERT_TRUE(book);
  const auto first = awaitTask(book->loadCover());
  ASSERT_TRUE(first);
  EXPECT_EQ(awaitTask(book->loadCover()), first) << "the kept picture";
  EXPECT_EQ(awaitTask(book->loadCover(60))->getHeight(), 60) << "another size is made for its own";

  auto entries = TestEpub().entries();
  for (auto& entry : entries)
    if (entry.name == "OEBPS/images/cover.png")
      entry.content = pngOf(60, 90);
  writeZip(sideLoaded() / "Swap.epub", entries);
  library.scanForSideLoadedBooks();
  const auto replaced = library.getBook("Swap.epub");
  ASSERT_TRUE(replaced);
  EXPECT_EQ(awaitTask(replaced->loadCover())->getWidth(), 60) << "the new file's own cover";
  EXPECT_EQ(awaitTask(book->loadCover())->getWidth(), 60);
}

// Kept covers tell which books the account reads: they are the user's alone, as the
// store is, whatever the umask.
TEST_F(LibraryTest, KeptCoversAreTheUsersAlone)
{
  UsualUmask umask;
  signInAndRefresh();
  TestEpub().write(sideLoaded() / "Private.epub");
  library.scanForSideLoadedBooks();
  ASSERT_TRUE(awaitTask(library.getBook("Private.epub")->loadCover()));
  const auto covers = fixture.root() / "cache" / "covers";
  EXPECT_EQ(modeOf(covers), 0700);
  ASSERT_FALSE(std::filesystem::is_empty(covers));
  for (const auto& entry : std::filesystem::directory_iterator(covers))
    EXPECT_EQ(modeOf(entry.path()), 0600) << entry.path();
}

TEST_F(LibraryTest, ImagesComeOnlyFromTheBooksOwnManifestOnTheDevice)
{
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  EXPECT_EQ(failureOf(book->getImage("OEBPS/images/figure.png")).kind(), LexivaneError::Kind::notFound)
      << "not on the device";
  awaitTask(book->download(nullptr));
  const auto image = awaitTask(book->getImage("OEBPS/images/figure.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getWidth(), 600);
  const auto thumbnail = awaitTask(book->getThumbnail("OEBPS/images/figure.png"));
  EXPECT_EQ(thumbnail->getWidth(), 256);
  EXPECT_EQ(thumbnail->getHeight(), 128);
  EXPECT_EQ(awaitTask(book->getImage("OEBPS/text/ch1.xhtml")), nullptr) << "in the manifest, but no picture";
  for (const char* path : {"../content.opf", "/etc/passwd", "OEBPS/images/../content.opf", "images/figure.png",
                           "file:///etc/passwd", "OEBPS/images/missing.png"})
    EXPECT_EQ(failureOf(book->getImage(path)).kind(), LexivaneError::Kind::invalidArgument) << path;
}

TEST_F(LibraryTest, CallbackFormsCallBackOnceOnALaterTurnOrCancelled)
{
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  std::vector<std::string> outcomes;
  const auto delegate = [&](const LexivaneTaskStatusWithResult<JQBookVersionRecord>& status) {
    if (const auto* result = std::get_if<0>(&status.outcome))
      outcomes.push_back("result " + result->value.remoteVersion);
    else if (const auto* error = std::get_if<1>(&status.outcome))
      outcomes.push_back("error " + std::to_string(error->code));
    else
      outcomes.push_back("cancelled");
  };
  const auto token = book->versionCheck(false, delegate);
  EXPECT_TRUE(outcomes.empty()) << "never inside the call";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(outcomes, std::vector<std::string>{"result 1"});
  token->cancel();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(outcomes.size(), 1u) << "a late cancel changes nothing";

  outcomes.clear();
  book->versionCheck(false, delegate)->cancel();
  EXPECT_TRUE(outcomes.empty());
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(outcomes, std::vector<std::string>{"cancelled"});

  outcomes.clear();
  NetworkMonitor::shared().setSimulatedOffline(true);
  book->versionCheck(false, delegate);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(outcomes, std::vector<std::string>{"error 503"});
}

TEST_F(LibraryTest, BookAddressesAndRanges)
{
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  const JQBookLocation at("978-1", 1, "ch1", 120);
  EXPECT_EQ(book->url(std::nullopt), "zpx://book/978-1");
  EXPECT_EQ(book->url(at), "zpx://book/978-1?cfi=epubcfi(/6/4%5Bch1%5D!/4:120)");
  EXPECT_EQ(book->url(JQBookLocation("978-2", 1, "ch1", 0)), "zpx://book/978-1") << "another book's location";
  const auto link = session->createLink("zpx://book/978-1");
  EXPECT_EQ(book->resolve(link), book->defaultLocation());
  EXPECT_EQ(book->resolve(session->createLink("zpx://book/978-2")), std::nullopt);
  EXPECT_EQ(book->resolve(session->createLink("zpx://library")), std::nullopt);
  EXPECT_TRUE(book->createRange(JQBookLocation("978-1", 1, "ch1", 3), at, 0, false));
  EXPECT_FALSE(book->createRange(at, JQBookLocation("978-1", 1, "ch1", 3), 0, false)) << "reversed";

  TestEpub sideBook;
  sideBook.write(sideLoaded() / "My Book #1.epub");
  library.scanForSideLoadedBooks();
  EXPECT_EQ(library.getBook("My Book #1.epub")->urlString(), "zpx://book/My%20Book%20%231.epub");
}

} // namespace
