// The generated fixtures of the benchmarks (scripts/make-bench-fixtures, written by the
// build): a demo service whose account holds 2,000 books, a book whose table of
// contents has 1,000 entries nested six deep, and a book of 500 figures in 50 chapters.
// They must be what the benchmarks claim.
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include "TestEpub.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

const fs::path library = fs::path(LEXISHELF_FIXTURES_DIR) / "library";
constexpr const char* deepBookId = "9791000900001";
// The same headings over about 2,000 printed pages.
constexpr const char* labelsBookId = "9791000900002";
// Ten figures in each of 50 chapters.
constexpr const char* figuresBookId = "9791000900003";

struct Entry {
  int depth;
  std::string title;
  std::string href;
};

// The entries of the navigation document's "toc" nav, in document order, with their depth.
std::vector<Entry> tableOfContents(const std::string& nav)
{
  std::vector<Entry> entries;
  QXmlStreamReader reader(QByteArray::fromStdString(nav));
  bool inToc = false;
  int depth = 0;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (reader.name() == QLatin1String("nav"))
        inToc = reader.attributes().value("http://www.idpf.org/2007/ops", "type") == QLatin1String("toc");
      else if (inToc && reader.name() == QLatin1String("ol"))
        ++depth;
      else if (inToc && reader.name() == QLatin1String("a")) {
        const auto href = reader.attributes().value("href").toString().toStdString();
        entries.push_back({depth, reader.readElementText().toStdString(), href});
      }
    } else if (token == QXmlStreamReader::EndElement) {
      if (reader.name() == QLatin1String("nav"))
        inToc = false;
      else if (inToc && reader.name() == QLatin1String("ol"))
        --depth;
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return entries;
}

TEST(BenchFixtureTest, TheLibraryHoldsTwoThousandIntactBooks)
{
  const auto service = DemoService::load(library.string());
  const auto* reader = service.account("reader");
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->books.size(), 2000u);
  std::set<std::string> titles;
  for (const auto& entry : reader->books) {
    const auto* book = service.book(entry.id);
    ASSERT_TRUE(book) << entry.id;
    const auto bytes = readFile(service.bookFile(*book));
    ASSERT_EQ(static_cast<std::int64_t>(bytes.size()), book->sizeBytes) << entry.id;
    ASSERT_EQ(sha256Of(bytes), book->sha256) << entry.id;
    const auto opf = ZipContainer(service.bookFile(*book)).read("OEBPS/content.opf");
    const auto title = opf.substr(opf.find("<dc:title"), opf.find("</dc:title>") - opf.find("<dc:title"));
    titles.insert(title);
  }
  EXPECT_EQ(titles.size(), 2000u) << "every book has its own title";
  const auto* contents = service.account("contents");
  ASSERT_TRUE(contents);
  ASSERT_EQ(contents->books.size(), 2u);
  EXPECT_EQ(contents->books[0].id, deepBookId);
  EXPECT_EQ(contents->books[1].id, labelsBookId);
}

TEST(BenchFixtureTest, TheFrameworkListsTheWholeLibrary)
{
  DemoServiceFixture fixture;
  auto environment = fixture.environment();
  environment.remoteService = DemoRemoteService::factory(library.string());
  fixture.configure(environment);
  const auto session = fixture.createSession();
  ASSERT_TRUE(session);
  session->applicationStartup();
  const auto remote = DemoRemoteService::current();
  ASSERT_TRUE(remote);
  awaitTask(LexivaneUserService().signIn(remote->tokens().issueSignInToken("reader"), nullptr));
  LexivaneLibraryService service;
  awaitTask(service.refresh(nullptr));
  EXPECT_EQ(service.bookCount(), 2000);
  const auto favorites = awaitTask(service.getCollections(JQCategoryKindEnum::favorites));
  ASSERT_FALSE(favorites.empty());
  EXPECT_EQ(awaitTask(service.getBooks(favorites[0], JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title)).size(),
            500u);
}

TEST(BenchFixtureTest, TheFiguresBookHoldsTenFiguresInEachOfFiftyChapters)
{
  DemoServiceFixture fixture;
  auto environment = fixture.environment();
  environment.remoteService = DemoRemoteService::factory(library.string());
  fixture.configure(environment);
  const auto session = fixture.createSession();
  ASSERT_TRUE(session);
  session->applicationStartup();
  const auto remote = DemoRemoteService::current();
  ASSERT_TRUE(remote);
  awaitTask(LexivaneUserService().signIn(remote->tokens().issueSignInToken("figures"), nullptr));
  LexivaneLibraryService service;
  awaitTask(service.refresh(nullptr));
  const auto book = service.getBook(figuresBookId);
  ASSERT_TRUE(book);
  awaitTask(book->download(nullptr));
  const auto figures = awaitTask(book->getFigures({}));
  ASSERT_TRUE(figures);
  ASSERT_EQ(figures->count(), 500);
  const auto toc = awaitTask(book->loadTableOfContents());
  ASSERT_TRUE(toc);
  std::vector<JQBookLocation> starts;
  for (const auto& token : toc->tokens(1))
    if (const auto at = toc->getBookLocation(token))
      starts.push_back(*at);
  // The title page, then the 50 chapters.
  ASSERT_EQ(starts.size(), 51u);
  std::map<std::size_t, int> perChapter;
  std::set<std::string> images;
  for (const auto& token : figures->tokens()) {
    const auto at = figures->bookLocation(token);
    ASSERT_TRUE(at);
    std::size_t chapter = 0;
    while (chapter + 1 < starts.size() && starts[chapter + 1].compare(*at) != 2)
      ++chapter;
    ++perChapter[chapter];
    images.insert(figures->imageDataPath(token));
  }
  EXPECT_EQ(perChapter.size(), 50u);
  for (const auto& [chapter, count] : perChapter)
    EXPECT_EQ(count, 10) << "chapter " << chapter;
  EXPECT_EQ(images.size(), 500u) << "each figure its own picture";
}

TEST(BenchFixtureTest, TheLongTableOfContentsHasAThousandEntriesSixDeep)
{
  ZipContainer book((library / "books" / (std::string(deepBookId) + ".epub")).string());
  const auto entries = tableOfContents(book.read("OEBPS/nav.xhtml"));
  ASSERT_EQ(entries.size(), 1000u);
  std::map<int, int> perDepth;
  for (const auto& entry : entries)
    ++perDepth[entry.depth];
  EXPECT_EQ(perDepth, (std::map<int, int>{{1, 5}, {2, 20}, {3, 100}, {4, 300}, {5, 450}, {6, 125}}));
  EXPECT_EQ(entries[0].title, "Title Page");
  EXPECT_EQ(entries[1].title, "Part 1");
  EXPECT_EQ(entries.back().title, "Point 4.5.5.3.1");

  // Every entry leads to its heading: a file of the container holding the anchor.
  std::map<std::string, std::string> documents;
  for (const auto& entry : entries) {
    const auto hash = entry.href.find('#');
    const auto file = "OEBPS/" + entry.href.substr(0, hash);
    if (!documents.contains(file)) {
      ASSERT_TRUE(book.contains(file)) << entry.href;
      documents[file] = book.read(file);
    }
    if (hash != std::string::npos) {
      EXPECT_NE(documents[file].find("id=\"" + entry.href.substr(hash + 1) + "\""), std::string::npos) << entry.href;
    }
  }
}

TEST(BenchFixtureTest, GeneratedBooksPassEpubcheck)
{
  const auto java = QStandardPaths::findExecutable("java");
  const char* jar = "/usr/share/java/epubcheck.jar";
  if (java.isEmpty() || !fs::exists(jar))
    GTEST_SKIP() << "epubcheck is not installed";
  std::vector<std::pair<fs::path, std::unique_ptr<QProcess>>> running;
  for (const char* id : {deepBookId, figuresBookId, "9791000000000", "9791000001999"}) {
    const auto file = library / "books" / (std::string(id) + ".epub");
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(java, {"-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-jar", jar, QString::fromStdString(file.string())});
    running.emplace_back(file, std::move(process));
  }
  for (auto& [file, process] : running) {
    ASSERT_TRUE(process->waitForFinished(300'000)) << file;
    const auto output = process->readAll().toStdString();
    EXPECT_EQ(process->exitCode(), 0) << file << "\n" << output;
    EXPECT_NE(output.find("0 fatals / 0 errors / 0 warnings"), std::string::npos) << file << "\n" << output;
  }
}

} // namespace
