#pragma once

// A book with a table of contents of chapters and highlights that the test hands out,
// for the Highlights & Notes list.
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/TableOfContentsViewModel2.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlightEventsDelegate.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/reactive/CurrentValueSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace highlights {

inline const std::string bookId = "978-h";

// Chapter n (1-based) starts at spine n - 1; its entry id is n.
inline JQBookLocation in(std::int32_t chapter, std::int64_t offset = 10)
{
  return JQBookLocation(bookId, chapter - 1, "c" + std::to_string(chapter), offset);
}

inline std::shared_ptr<JQTableOfContentsCollection> chapters(const std::vector<std::string>& titles)
{
  auto navigation = std::make_shared<BookNavigation>();
  navigation->hasTableOfContents = !titles.empty();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    BookNavigation::Entry entry;
    entry.title = titles[i];
    entry.location = in(std::int32_t(i + 1), 0);
    navigation->entries.push_back(entry);
    navigation->topLevel.push_back(std::int32_t(i + 1));
  }
  return std::make_shared<JQTableOfContentsCollection>(navigation, std::make_shared<const std::string>());
}

class Highlighter : public JQHighlighter {
public:
  Highlighter(std::string guid, std::string label)
      : JQHighlighter(Fields{std::move(guid), std::move(label), {}, false, false, false}, {})
  {
  }
};

struct Mark {
  std::int32_t id;
  std::int32_t chapter;
  std::string highlighter = "yellow";
  std::optional<std::string> note = std::nullopt;
};

inline std::shared_ptr<JQHighlightCollection> collection(const std::vector<Mark>& marks)
{
  std::vector<JQHighlightCollection::Record> records;
  for (const auto& mark : marks) {
    JQHighlightCollection::Record record;
    record.id = mark.id;
    record.start = in(mark.chapter, 10 + mark.id);
    record.end = in(mark.chapter, 20 + mark.id);
    record.text = "highlight " + std::to_string(mark.id);
    record.note = mark.note;
    record.highlighterGuid = mark.highlighter;
    record.highlighter = std::make_shared<Highlighter>(mark.highlighter, mark.highlighter);
    record.hexColor = "#f4ed75";
    records.push_back(record);
  }
  return std::make_shared<JQHighlightCollection>(bookId, records, std::weak_ptr<AnnotationStore>());
}

class HighlightsBook : public MockBook {
public:
  explicit HighlightsBook(std::shared_ptr<JQTableOfContentsCollection> toc)
      : MockBook(true, nullptr), toc(std::move(toc))
  {
  }

  Task<std::shared_ptr<JQTableOfContentsCollection>> loadTableOfContents(const TextRanges&) override
  {
    co_await Task<>::sleep(0);
    co_return toc;
  }
  HighlightsPublisher hightlightsPublisher(const TextRanges&) override { return highlights; }
  // Observers hear of the current collection once.
  std::shared_ptr<JQObserverConnection> observeHighlights(const TextRanges&,
                                                          const std::shared_ptr<JQHighlightEventsDelegate>& delegate) override
  {
    if (delegate && highlights.value())
      delegate->notifyChanged(highlights.value());
    return nullptr;
  }

  std::shared_ptr<JQTableOfContentsCollection> toc;
  CurrentValueSubject<std::shared_ptr<JQHighlightCollection>> highlights{std::shared_ptr<JQHighlightCollection>()};
};

} // namespace highlights
