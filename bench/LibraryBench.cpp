// The reading framework's library: reading the metadata and cover of the large demo
// book, and listing a library of 2,000 books sorted and filtered. Each reports its
// plainest baseline, measured in the same run, and the ratio.
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"

#include "Baseline.h"
#include "BenchSession.h"
#include "FrameworkBench.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QXmlStreamReader>
#include <zip.h>


#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path demoFolder = fs::path(LEXISHELF_RESOURCES_DIR) / "demo-service";
constexpr const char* largeBookId = "9780000000057";

double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
  return std::chrono::duration<double>(to - from).count();
}

// The same work the plainest way: every entry the package reading looks at (the
// container, the package document, the navigation, every spine document and the cover)
// inflated with libzip; the package documents walked with Qt's XML reader, the spine
// documents' text outside markup counted, and the cover decoded and kept as PNG.
std::size_t readPlainly(const std::string& file)
{
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
  std::size_t total = 0;
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    const bool cover = name.find("cover") != std::string::npos && name.find("images/") != std::string::npos;
    if (name.find("images/") != std::string::npos && !cover)
      continue;
    QByteArray bytes;
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    for (zip_int64_t got; (got = zip_fread(entry, buffer.data(), buffer.size())) > 0;)
      bytes.append(buffer.data(), static_cast<qsizetype>(got));
    zip_fclose(entry);
    if (cover) {
      QImage image;
      image.loadFromData(bytes);
      QByteArray png;
      QBuffer out(&png);
      out.open(QIODevice::WriteOnly);
      image.save(&out, "PNG");
      total += static_cast<std::size_t>(png.size());
    } else if (name.ends_with(".opf") || name.ends_with("nav.xhtml") || name.ends_with(".ncx") ||
               name.ends_with("container.xml")) {
      QXmlStreamReader reader(bytes);
      while (!reader.atEnd())
        total += reader.readNext() == QXmlStreamReader::StartElement;
    } else {
      bool inTag = false;
      for (const char c : bytes) {
        inTag = c == '<' ? true : c == '>' ? false : inTag;
        total += !inTag;
      }
    }
  }
  zip_discard(archive);
  return total;
}

// Cold: the package is read again and the cover made again every time.
void largeBookMetadataAndCover(benchmark::State& state)
{
  installScheduler();
  BenchSession bench(demoFolder, "robin");
  LexivaneLibraryService library;
  const auto file = (demoFolder / "books" / (std::string(largeBookId) + ".epub")).string();
  double baseline = 0;
  for (auto _ : state) {
    bench.session->applicationMemoryPressure();
    bench.session->database()->execute("DELETE FROM package_cache");
    fs::remove_all(bench.folder / "cache");
    const auto start = std::chrono::steady_clock::now();
    const auto book = library.getBook(largeBookId);
    const auto metadata = book->metadata();
    const auto cover = await(book->loadCover());
    const auto middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(readPlainly(file));
    const auto end = std::chrono::steady_clock::now();
    if (!cover || metadata->getTitle().empty() || book->pageCount() < 700)
      state.SkipWithError("the large book was not read");
    baseline += seconds(middle, end);
    state.SetIterationTime(seconds(start, middle));
  }
  reportBaseline(state, baseline);
}
BENCHMARK(largeBookMetadataAndCover)->UseManualTime()->Unit(benchmark::kMillisecond);

// A demo service whose one account holds 2,000 books, made of the small demo books.
fs::path generatedLibrary(const fs::path& root)
{
  auto service = nlohmann::json::parse(std::ifstream(demoFolder / "service.json"));
  std::vector<nlohmann::json> sources;
  for (const auto& book : service["books"])
    if (book["id"] != largeBookId && book["file"].get<std::string>().ends_with(".epub"))
      sources.push_back(book);
  fs::create_directories(root / "books");
  nlohmann::json books = nlohmann::json::array();
  nlohmann::json library = nlohmann::json::array();
  nlohmann::json favorites = nlohmann::json::array();
  for (int i = 0; i < 2000; ++i) {
    auto book = sources[static_cast<std::size_t>(i) % sources.size()];
    const auto id = "978" + std::to_string(1'000'000 + i);
    book.erase("askwyn");
    book.erase("simulateFailureAt");
    book.erase("failureCode");
    book["id"] = id;
    book["file"] = "books/" + fs::path(book["file"].get<std::string>()).filename().string();
    book["title"] = "Generated " + std::to_string((i * 7919) % 2000);
    books.push_back(book);
    library.push_back({{"id", id}, {"acquiredOn", "2024-01-" + std::to_string(10 + i % 20)}});
    if (i % 4 == 0)
      favorites.push_back(id);
  }
  for (const auto& source : sources) {
    const auto name = fs::path(source["file"].get<std::string>()).filename();
    fs::copy_file(demoFolder / source["file"].get<std::string>(), root / "books" / name,
                  fs::copy_options::overwrite_existing);
  }
  service["books"] = books;
  service["highlighters"] = nlohmann::json::array();
  service["accounts"] = nlohmann::json::array(
      {{{"id", "reader"}, {"guid", "g-reader"}, {"email", "reader@example.org"}, {"books", library},
        {"collections", {{{"id", "favorites"}, {"name", "Favorites"}, {"kind", 2}, {"books", favorites}}}}}});
  service["service"]["latencySeconds"] = 0;
  std::ofstream(root / "service.json") << service.dump();
  return root;
}

// The same listing the plainest way: the account's books that are not on the device,
// with their stored metadata, in one statement; each title read from its record, and
// sorted.
std::vector<std::pair<std::string, std::string>> plainListing(LexivaneDatabase& database)
{
  std::vector<std::pair<std::string, std::string>> listed;
  database.forEachRow("SELECT lb.book_id, pc.metadata_json FROM library_book lb "
                      "LEFT JOIN asset a ON a.book_id = lb.book_id "
                      "LEFT JOIN package_cache pc ON pc.book_id = lb.book_id "
                      "WHERE lb.account_id = 'reader' AND a.book_id IS NULL",
                      {}, [&](const LexivaneDatabase::RowView& row) {
                        const auto record = nlohmann::json::parse(row.text(1));
                        auto title = record.value("titleFileAs", std::string());
                        if (title.empty())
                          title = record.value("title", std::string());
                        listed.emplace_back(std::move(title), std::string(row.text(0)));
                      });
  std::sort(listed.begin(), listed.end());
  return listed;
}

void listing(benchmark::State& state, bool afterMemoryPressure)
{
  installScheduler();
  std::string pattern = (fs::temp_directory_path() / "lexivane-generated-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    std::abort();
  const fs::path root = pattern;
  {
    BenchSession bench(generatedLibrary(root / "service"), "reader");
    LexivaneLibraryService library;
    const auto warm = await(library.getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title));
    double baseline = 0;
    for (auto _ : state) {
      if (afterMemoryPressure)
        bench.session->applicationMemoryPressure();
      const auto start = std::chrono::steady_clock::now();
      const auto books =
          await(library.getBooks(nullptr, JQLibraryFilterEnum::notOnDevice, JQLibrarySortOrderEnum::title));
      const auto middle = std::chrono::steady_clock::now();
      const auto plain = plainListing(*bench.session->database());
      const auto end = std::chrono::steady_clock::now();
      if (books.size() != 2000 || plain.size() != 2000)
        state.SkipWithError("the library does not hold 2,000 books");
      baseline += seconds(middle, end);
      state.SetIterationTime(seconds(start, middle));
    }
    reportBaseline(state, baseline);
  }
  fs::remove_all(root);
}

void listingTwoThousandBooks(benchmark::State& state)
{
  listing(state, false);
}
BENCHMARK(listingTwoThousandBooks)->UseManualTime()->Unit(benchmark::kMillisecond);

// As after a restart: every package's metadata comes from the store.
void listingTwoThousandBooksFromTheStore(benchmark::State& state)
{
  listing(state, true);
}
BENCHMARK(listingTwoThousandBooksFromTheStore)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
