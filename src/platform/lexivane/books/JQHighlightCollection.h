#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQHighlightToken.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AnnotationStore;
class JQBookSearchTermLocator;
class JQHighlightCollectionSorter;
class JQHighlighter;

// A book's highlights (own and subscribed) at one moment, in reading order. Immutable:
// each change makes a new collection, delivered to the book's observers. The getters of
// an unknown token answer "", none or false; changes to a subscribed highlight, or
// through a collection whose store is gone, do nothing.
class JQHighlightCollection {
public:
  struct Record {
    std::int32_t id = 0;
    JQBookLocation start;
    JQBookLocation end;
    std::string text;
    std::optional<std::string> note;
    std::string highlighterGuid;
    std::shared_ptr<JQHighlighter> highlighter; // none when the account no longer has it
    std::string hexColor;
    std::string darkHexColor;
    Date modified;
    bool subscribed = false;
    std::string publishedBy; // "" for the account's own
  };

  JQHighlightCollection(std::string bookId, std::vector<Record> records, std::weak_ptr<AnnotationStore> store,
                        std::vector<std::string> searchTerms = {});

  const std::string& bookId() const { return bookId_; }
  std::vector<JQHighlightToken> tokens() const;
  std::string getSelectionText(const JQHighlightToken& token) const;
  std::optional<std::string> getNoteText(const JQHighlightToken& token) const;
  // Where the highlight starts.
  std::optional<JQBookLocation> getBookLocation(const JQHighlightToken& token) const;
  std::optional<JQBookLocation> getEndLocation(const JQHighlightToken& token) const;
  std::string getHexColor(const JQHighlightToken& token) const;
  std::string getDarkHexColor(const JQHighlightToken& token) const;
  std::shared_ptr<JQHighlighter> getHighlighter(const JQHighlightToken& token) const;
  std::optional<Date> getModifiedDate(const JQHighlightToken& token) const;
  bool isSubscribed(const JQHighlightToken& token) const;
  std::string publishedBy(const JQHighlightToken& token) const;

  // An empty note removes it. Each updates the modified date. False when the note was
  // not stored (a highlight of another reader, one that is gone, a failed write).
  bool setNoteText(const JQHighlightToken& token, const std::string& note);
  void setHighlighter(const JQHighlightToken& token, const std::shared_ptr<JQHighlighter>& highlighter);
  // `delete:`, a keyword in C++.
  void deleteHighlight(const JQHighlightToken& token);

  // 0 all, 1 with a note, 2 without; the list's order kept.
  std::vector<JQHighlightToken> filterByKind(std::int32_t kind, const std::vector<JQHighlightToken>& list) const;
  std::vector<JQHighlightToken> filterByHighlighter(const std::shared_ptr<JQHighlighter>& highlighter,
                                                    const std::vector<JQHighlightToken>& list) const;
  std::shared_ptr<JQHighlightCollectionSorter> getSorter() const;
  std::shared_ptr<JQBookSearchTermLocator> getNotesAndHighlightsTermLocator() const;

  const std::vector<Record>& records() const { return records_; }
  // The highlights whose text or note holds the normalised query, as search finds it;
  // its term locator finds the query.
  std::shared_ptr<JQHighlightCollection> matching(const std::string& query) const;

private:
  const Record* find(const JQHighlightToken& token) const;

  std::string bookId_;
  std::vector<Record> records_;
  std::weak_ptr<AnnotationStore> store_;
  std::vector<std::string> searchTerms_;
};
