// Opening the large demo book's chapters for the first time: every spine document read
// into its plain text with its anchor map, blocks, pictures and figures. The baseline
// does the same reading the plainest way: each document inflated with libzip and parsed
// with Qt's XML reader, its character data kept as UTF-16 text with a break at each
// block element.
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"

#include "Baseline.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path demoFolder = fs::path(LEXISHELF_RESOURCES_DIR) / "demo-service";
constexpr const char* largeBookId = "9780000000057";

bool isBlock(QStringView name)
{
  static const QStringList blocks = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "pre", "blockquote",
                                     "tr", "td", "th", "figcaption", "dt", "dd", "br"};
  return blocks.contains(name);
}

std::size_t parseDocuments(const std::string& file)
{
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
  std::size_t total = 0;
  QByteArray bytes;
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (!name.ends_with(".xhtml"))
      continue;
    bytes.clear();
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    for (zip_int64_t got; (got = zip_fread(entry, buffer.data(), buffer.size())) > 0;)
      bytes.append(buffer.data(), static_cast<qsizetype>(got));
    zip_fclose(entry);
    QXmlStreamReader reader(bytes);
    QString text;
    while (!reader.atEnd()) {
      const auto token = reader.readNext();
      if (token == QXmlStreamReader::Characters)
        text += reader.text();
      else if ((token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement) &&
               isBlock(reader.name()))
        text += QChar::ParagraphSeparator;
    }
    total += static_cast<std::size_t>(text.size());
  }
  zip_discard(archive);
  return total;
}

void openingTheLargeBooksChapters(benchmark::State& state)
{
  const auto file = (demoFolder / "books" / (std::string(largeBookId) + ".epub")).string();
  std::int64_t characters = 0;
  for (auto _ : state) {
    const auto text = BookTextReader::read(file, largeBookId, nullptr);
    characters = 0;
    for (const auto& chapter : text->chapters)
      characters += chapter->length();
    benchmark::DoNotOptimize(characters);
  }
  if (characters < 1'000'000)
    state.SkipWithError("the large book was not read");
  state.counters["characters"] = static_cast<double>(characters);
  runBaseline(state, [&] { benchmark::DoNotOptimize(parseDocuments(file)); });
}
BENCHMARK(openingTheLargeBooksChapters)->UseRealTime()->Unit(benchmark::kMillisecond);

// A hostile chapter: elements never closed and declarations, each by the thousand. The
// baseline reads a chapter of the same length and text whose elements are all closed.
void readingAChapterLeftOpen(benchmark::State& state)
{
  constexpr int parts = 20000;
  std::string open = "<html><body><p>";
  std::string closed = open;
  for (int i = 0; i < parts; ++i) {
    open += "<b>x<a href='n.xhtml'>y<!x>z<?q?>w";
    closed += "<b>x</b><a href='n.xhtml'>y</a>zw";
  }
  closed.append(open.size() - closed.size(), ' ');
  std::int64_t characters = 0;
  for (auto _ : state) {
    characters = ChapterBuilder::build(open, 0, "a", "a.xhtml").length();
    benchmark::DoNotOptimize(characters);
  }
  if (characters != 4 * parts)
    state.SkipWithError("the chapter left open was not read");
  state.counters["characters"] = static_cast<double>(characters);
  runBaseline(state, [&] { benchmark::DoNotOptimize(ChapterBuilder::build(closed, 0, "a", "a.xhtml").length()); });
}
BENCHMARK(readingAChapterLeftOpen)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
