#include "platform/lexivane/books/JQHighlightCollection.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/AnnotationStore.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/books/JQHighlightCollectionSorter.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/content/TextSearch.h"

#include <algorithm>
#include <utility>

JQHighlightCollection::JQHighlightCollection(std::string bookId, std::vector<Record> records,
                                             std::weak_ptr<AnnotationStore> store, std::vector<std::string> searchTerms)
    : bookId_(std::move(bookId)), records_(std::move(records)), store_(std::move(store)),
      searchTerms_(std::move(searchTerms))
{
}

const JQHighlightCollection::Record* JQHighlightCollection::find(const JQHighlightToken& token) const
{
  const auto found = std::ranges::find(records_, token.id(), &Record::id);
  return found == records_.end() ? nullptr : &*found;
}

std::vector<JQHighlightToken> JQHighlightCollection::tokens() const
{
  std::vector<JQHighlightToken> tokens;
  tokens.reserve(records_.size());
  for (const auto& record : records_)
    tokens.emplace_back(record.id);
  return tokens;
}

std::string JQHighlightCollection::getSelectionText(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record ? record->text : "";
}

std::optional<std::string> JQHighlightCollection::getNoteText(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record ? record->note : std::nullopt;
}

std::optional<JQBookLocation> JQHighlightCollection::getBookLocation(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record ? std::optional(record->start) : std::nullopt;
}

std::optional<JQBookLocation> JQHighlightCollection::getEndLocation(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record ? std::optional(record->end) : std::nullopt;
}

std::string JQHighlightCollection::getHexColor(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record ? record->hexColor : "";
}

std::string JQHighlightCollection::getDarkHexColor(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record ? record->darkHexColor : "";
}

std::shared_ptr<JQHighlighter> JQHighlightCollection::getHighlighter(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record ? record->highlighter : nullptr;
}

std::optional<Date> JQHighlightCollection::getModifiedDate(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record ? std::optional(record->modified) : std::nullopt;
}

bool JQHighlightCollection::isSubscribed(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record && record->subscribed;
}

std::string JQHighlightCollection::publishedBy(const JQHighlightToken& token) const
{
  const auto* record = find(token);
  return record ? record->publishedBy : "";
}

bool JQHighlightCollection::setNoteText(const JQHighlightToken& token, const std::string& note)
{
  assertMainThread("JQHighlightCollection::setNoteText");
  const auto* record = find(token);
  if (!record || record->subscribed)
    return false;
  // A collection of no store (a snapshot) has nowhere to write the note to.
  const auto store = store_.lock();
  return !store || store->setNote(bookId_, token.id(), note);
}

void JQHighlightCollection::setHighlighter(const JQHighlightToken& token,
                                           const std::shared_ptr<JQHighlighter>& highlighter)
{
  assertMainThread("JQHighlightCollection::setHighlighter");
  const auto* record = find(token);
  if (!record || record->subscribed || !highlighter || highlighter->isSubscribed())
    return;
  if (const auto store = store_.lock())
    store->setHighlighter(bookId_, token.id(), highlighter->getGUID());
}

void JQHighlightCollection::deleteHighlight(const JQHighlightToken& token)
{
  assertMainThread("JQHighlightCollection::delete");
  const auto* record = find(token);
  if (!record || record->subscribed)
    return;
  if (const auto store = store_.lock())
    store->deleteHighlight(bookId_, token.id());
}

std::vector<JQHighlightToken> JQHighlightCollection::filterByKind(std::int32_t kind,
                                                                  const std::vector<JQHighlightToken>& list) const
{
  if (kind != 1 && kind != 2)
    return list;
  std::vector<JQHighlightToken> kept;
  for (const auto& token : list) {
    const auto* record = find(token);
    if (record && record->note.has_value() == (kind == 1))
      kept.push_back(token);
  }
  return kept;
}

std::vector<JQHighlightToken>
JQHighlightCollection::filterByHighlighter(const std::shared_ptr<JQHighlighter>& highlighter,
                                           const std::vector<JQHighlightToken>& list) const
{
  std::vector<JQHighlightToken> kept;
  if (!highlighter)
    return kept;
  const auto guid = highlighter->getGUID();
  for (const auto& token : list) {
    const auto* record = find(token);
    if (record && record->highlighterGuid == guid)
      kept.push_back(token);
  }
  return kept;
}

std::shared_ptr<JQHighlightCollectionSorter> JQHighlightCollection::getSorter() const
{
  std::vector<std::pair<JQHighlightToken, JQBookLocation>> highlights;
  highlights.reserve(records_.size());
  for (const auto& record : records_)
    highlights.emplace_back(JQHighlightToken(record.id), record.start);
  return std::make_shared<JQHighlightCollectionSorter>(std::move(highlights));
}

std::shared_ptr<JQBookSearchTermLocator> JQHighlightCollection::getNotesAndHighlightsTermLocator() const
{
  return std::make_shared<JQBookSearchTermLocator>(searchTerms_);
}

std::shared_ptr<JQHighlightCollection> JQHighlightCollection::matching(const std::string& query) const
{
  const auto folded = TextSearch::foldQuery(query);
  std::vector<Record> kept;
  for (const auto& record : records_)
    if (TextSearch::contains(record.text, folded) || (record.note && TextSearch::contains(*record.note, folded)))
      kept.push_back(record);
  return std::make_shared<JQHighlightCollection>(bookId_, std::move(kept), store_, std::vector<std::string>{query});
}
