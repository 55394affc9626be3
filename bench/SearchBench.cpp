// Search in a book's text, from the smallest demo book to the large one, for a common
// word and a rare one; and grouping 5,000 highlights under the large book's table of
// contents. The text is read beforehand, as search finds it kept. Baselines: a plain
// find of the same word without regard to case over the same UTF-16 texts, with
// the first 20 hits' sentences; for grouping, each highlight compared with every entry
// in turn.
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/Grouping.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/content/TextCoding.h"
#include "platform/lexivane/demo/DemoService.h"

#include "Baseline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* largeBookId = "9780000000057";

struct DemoText {
  std::string id;
  std::shared_ptr<const BookText> text;
  std::int64_t characters = 0;
};

// The shipped EPUB books, smallest text first.
const std::vector<DemoText>& demoTexts()
{
  static const auto texts = [] {
    std::vector<DemoText> list;
    const auto service = DemoService::load(DemoService::shippedDirectory());
    for (const auto& book : service.books()) {
      if (book.isPdf())
        continue;
      DemoText entry{book.id, BookTextReader::read(service.bookFile(book), book.id, nullptr)};
      for (const auto& chapter : entry.text->chapters)
        entry.characters += chapter->length();
      list.push_back(std::move(entry));
    }
    std::ranges::sort(list, {}, &DemoText::characters);
    return list;
  }();
  return texts;
}

const DemoText& largeBook()
{
  for (const auto& entry : demoTexts())
    if (entry.id == largeBookId)
      return entry;
  return demoTexts().back();
}

// What a results list needs at once: every hit and the snippets of the first screenful.
std::size_t searchOurWay(const std::shared_ptr<const BookText>& book, const std::string& query)
{
  const JQBookTextCollection hits(book, BookSearch::find(*book, query), query);
  std::size_t shown = 0;
  for (std::int32_t id = 0; id < std::min(hits.count(), 20); ++id)
    shown += hits.getText(JQBookTextToken(id)).size();
  return static_cast<std::size_t>(hits.count()) + shown;
}

// A hit's sentence the plainest way: from the full stop before it to the one after it,
// at most 80 characters either side, its line breaks made spaces.
std::string plainSnippet(std::u16string_view text, std::size_t at, std::size_t length)
{
  std::size_t from = at > 80 ? at - 80 : 0;
  std::size_t to = std::min(text.size(), at + length + 80);
  if (const auto stop = text.substr(from, at - from).rfind(u'.'); stop != std::u16string_view::npos)
    from += stop + 1;
  if (const auto stop = text.substr(at + length, to - at - length).find(u'.'); stop != std::u16string_view::npos)
    to = at + length + stop + 1;
  std::u16string sentence(text.substr(from, to - from));
  std::ranges::replace(sentence, u'\n', u' ');
  return TextCoding::utf8(sentence);
}

// Every occurrence found without regard to case by std::search, and the first 20 hits'
// sentences.
std::size_t searchPlainly(const BookText& book, const std::u16string& word)
{
  const auto lower = [](char16_t c) -> wint_t {
    return c < 128 ? (c >= u'A' && c <= u'Z' ? c + 32 : c) : std::towlower(c);
  };
  const auto same = [&](char16_t a, char16_t b) { return a == b || lower(a) == lower(b); };
  std::size_t found = 0;
  std::size_t shown = 0;
  for (const auto& chapter : book.chapters) {
    const std::u16string_view text(chapter->text);
    for (auto at = std::search(text.begin(), text.end(), word.begin(), word.end(), same); at != text.end();
         at = std::search(at + std::ptrdiff_t(word.size()), text.end(), word.begin(), word.end(), same))
      if (++found <= 20)
        shown += plainSnippet(text, std::size_t(at - text.begin()), word.size()).size();
  }
  return found + shown;
}

void search(benchmark::State& state, const std::string& query, const std::u16string& plain)
{
  const auto& book = demoTexts().at(static_cast<std::size_t>(state.range(0)));
  std::size_t hits = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(hits = searchOurWay(book.text, query));
  state.counters["chars"] = static_cast<double>(book.characters);
  state.counters["hits"] = static_cast<double>(BookSearch::find(*book.text, query).size());
  state.SetLabel(book.id);
  runBaseline(state, [&] { benchmark::DoNotOptimize(searchPlainly(*book.text, plain)); });
}

void searchingForACommonWord(benchmark::State& state)
{
  search(state, "the", u"the");
}

void searchingForARareWord(benchmark::State& state)
{
  search(state, "generated", u"generated");
}

void everyDemoBook(benchmark::internal::Benchmark* benchmark)
{
  for (std::size_t i = 0; i < demoTexts().size(); ++i)
    benchmark->Arg(static_cast<std::int64_t>(i));
}

BENCHMARK(searchingForACommonWord)->Apply(everyDemoBook)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(searchingForARareWord)->Apply(everyDemoBook)->UseRealTime()->Unit(benchmark::kMillisecond);

// 5,000 highlights spread evenly over the large book, grouped under every entry of its
// table of contents, as the highlights list groups them.
void groupingHighlightsUnderTheTableOfContents(benchmark::State& state)
{
  const auto& book = largeBook();
  const JQTableOfContentsCollection toc(book.text->navigation, nullptr);
  const auto tokens = toc.tokens(1);
  std::vector<std::optional<JQBookLocation>> entries;
  for (const auto& token : tokens)
    entries.push_back(toc.getBookLocation(token));
  constexpr std::int64_t count = 5000;
  std::vector<JQBookLocation> highlights;
  for (std::int64_t i = 0; i < count; ++i) {
    auto at = book.characters * i / count;
    for (const auto& chapter : book.text->chapters) {
      if (at <= chapter->length()) {
        highlights.push_back(*book.text->location(chapter->spineIndex, at));
        break;
      }
      at -= chapter->length();
    }
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(Grouping::byLocation(entries, highlights));
  state.counters["entries"] = static_cast<double>(entries.size());
  state.counters["highlights"] = static_cast<double>(highlights.size());
  runBaseline(state, [&] {
    std::vector<std::vector<std::size_t>> groups(entries.size());
    for (std::size_t item = 0; item < highlights.size(); ++item) {
      std::size_t owner = 0;
      const JQBookLocation* best = nullptr;
      for (std::size_t entry = 0; entry < entries.size(); ++entry)
        if (entries[entry] && entries[entry]->compare(highlights[item]) != 2 &&
            (!best || best->compare(entries[entry]) != 2)) {
          best = &*entries[entry];
          owner = entry;
        }
      groups[owner].push_back(item);
    }
    benchmark::DoNotOptimize(groups);
  });
}

BENCHMARK(groupingHighlightsUnderTheTableOfContents)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
