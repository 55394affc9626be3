// Opening the large demo book's chapters for the first time: every spine document read
// into its plain text with its anchor map, blocks, pictures and figures. The baseline
// does the same reading the plainest way: each document inflated with libzip and parsed
// with Qt's XML reader, its character data kept as UTF-16 text with a break at each
// block element.
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/viewer/detail/ChapterLayout.h"

#include "Baseline.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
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

// Reads `markup` as the measured work and `plain` (as long, the same text in markup as
// plain as it gets) as its baseline; `characters` is what the chapter must come to.
void readBesidePlainMarkup(benchmark::State& state, const std::string& markup, const std::string& plain,
                           std::int64_t characters, const char* unread)
{
  std::int64_t read = 0;
  for (auto _ : state) {
    read = ChapterBuilder::build(markup, 0, "a", "a.xhtml").length();
    benchmark::DoNotOptimize(read);
  }
  if (read != characters)
    state.SkipWithError(unread);
  state.counters["characters"] = static_cast<double>(read);
  runBaseline(state, [&] { benchmark::DoNotOptimize(ChapterBuilder::build(plain, 0, "a", "a.xhtml").length()); });
}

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
  readBesidePlainMarkup(state, open, closed, 4 * parts, "the chapter left open was not read");
}
BENCHMARK(readingAChapterLeftOpen)->UseRealTime()->Unit(benchmark::kMillisecond);

// Long and deep lists: one numbered list of 5,000 items, and 5,000 lists each opened in
// the item before and never closed (some 250,000 characters each), laid out as the
// viewer lays out a chapter too long for one stretch: its first slice, then the rest a
// slice at a time. The baseline lays the same items out the plainest way: one paragraph
// each in a text document of Qt's, laid out by Qt alone.
double plainParagraphs(int count, const QString& text)
{
  QTextDocument document;
  document.setUndoRedoEnabled(false);
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      cursor.insertBlock();
    cursor.insertText(text);
  }
  cursor.endEditBlock();
  document.setTextWidth(480);
  return document.documentLayout()->documentSize().height();
}

const std::string text = "An item of a long list, laid out a slice at a time";

void layingOutListItems(benchmark::State& state, const std::string& before, const std::string& item,
                        const std::string& after)
{
  constexpr int items = 5000;
  std::string markup = "<html><body>" + before;
  for (int i = 0; i < items; ++i)
    markup += item + text;
  markup += after;
  const auto chapter = std::make_shared<const ChapterText>(ChapterBuilder::build(markup, 0, "a", "a.xhtml"));
  double height = 0;
  for (auto _ : state) {
    ChapterLayout layout(chapter, {}, nullptr);
    layout.layout(480, 0);
    while (!layout.complete())
      layout.growBySlice();
    height = layout.height();
    benchmark::DoNotOptimize(height);
  }
  if (height < items * 10)
    state.SkipWithError("the list's items were not laid out");
  state.counters["items"] = items;
  runBaseline(state, [&] { benchmark::DoNotOptimize(plainParagraphs(items, QString::fromStdString(text))); });
}

void layingOutANumberedListOfManyItems(benchmark::State& state)
{
  layingOutListItems(state, "<ol>", "<li>", "</ol>");
}
BENCHMARK(layingOutANumberedListOfManyItems)->UseRealTime()->Unit(benchmark::kMillisecond);

void layingOutListsNestedByTheThousand(benchmark::State& state)
{
  layingOutListItems(state, "", "<ol><li>", "");
}
BENCHMARK(layingOutListsNestedByTheThousand)->UseRealTime()->Unit(benchmark::kMillisecond);

// A hostile chapter: its text in a link to a target of 20,000 characters, then end tags
// that close nothing among elements left open, each by the thousand. The baseline reads a
// chapter of the same length and text whose link has a short target and whose elements
// are all closed.
void readingLongLinksAndStrayEndTags(benchmark::State& state)
{
  constexpr int parts = 20000;
  std::string hostile = "<html><body><p><a href='" + std::string(20000, 'q') + "'>";
  std::string plain = "<html><body><p><a href='n.xhtml'>";
  for (int i = 0; i < parts; ++i) {
    hostile += "x y ";
    plain += "x y ";
  }
  hostile += "</a>";
  plain += "</a>";
  for (int i = 0; i < parts; ++i) {
    hostile += "<b>z</i>";
    plain += "<b>z</b>";
  }
  plain.append(hostile.size() - plain.size(), ' ');
  readBesidePlainMarkup(state, hostile, plain, 5 * parts, "the hostile chapter was not read");
}
BENCHMARK(readingLongLinksAndStrayEndTags)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
