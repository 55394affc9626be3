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
#include <zip.h>


#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unordered_map>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path demoFolder = fs::path(LEXISHELF_RESOURCES_DIR) / "demo-service";
constexpr const char* largeBookId = "9780000000057";

double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
  return std::chrono::duration<double>(to - from).count();
}

// What the book's package reading looks at, inflated with libzip and nothing else: the
// container, the package document, the navigation, every spine document and the cover.
std::size_t inflateEverything(const std::string& file)
{
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
  std::size_t total = 0;
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (name.find("images/") != std::string::npos && name.find("cover") == std::string::npos)
      continue;
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    for (zip_int64_t got; (got = zip_fread(entry, buffer.data(), buffer.size())) > 0;)
      total += static_cast<std::size_t>(got);
    zip_fclose(entry);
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
    benchmark::DoNotOptimize(inflateEverything(file));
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
    std::unordered_map<std::string, std::string> titles;
    for (const auto& book : warm)
      titles[book->id()] = book->metadata()->getSortTitle();
    double baseline = 0;
    for (auto _ : state) {
      if (afterMemoryPressure)
        bench.session->applicationMemoryPressure();
      const auto start = std::chrono::steady_clock::now();
      const auto books =
          await(library.getBooks(nullptr, JQLibraryFilterEnum::notOnDevice, JQLibrarySortOrderEnum::title));
      const auto middle = std::chrono::steady_clock::now();
      std::vector<std::pair<std::string, std::string>> plain;
      for (const auto& row : bench.session->database()->query(
               "SELECT book_id FROM library_book WHERE account_id = 'reader'"))
        plain.emplace_back(titles[std::get<std::string>(row.at(0))], std::get<std::string>(row.at(0)));
      std::sort(plain.begin(), plain.end());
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
