#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQTableOfContentsToken.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JQBookSearchTermLocator;
struct BookNavigation;

// A book's table of contents. Immutable; an unknown token answers none, "" or false.
class JQTableOfContentsCollection {
public:
  // `lastSearch`: the book's last search query, read when a term locator is asked for.
  JQTableOfContentsCollection(std::shared_ptr<const BookNavigation> navigation,
                              std::shared_ptr<const std::string> lastSearch);

  // Entries of depth 1 to `level`, in document order.
  std::vector<JQTableOfContentsToken> tokensForLevel(std::int32_t level) const;
  // 1: every entry in document order; 0: the top-level entries.
  std::vector<JQTableOfContentsToken> tokens(std::int32_t which) const;
  // None when the entry has no title.
  std::optional<std::string> getTitle(const JQTableOfContentsToken& token) const;
  std::optional<JQBookLocation> getBookLocation(const JQTableOfContentsToken& token) const;
  std::string getPageLabel(const JQTableOfContentsToken& token) const;
  // 1 front matter, 2 back matter, 3 chapter or section, 4 part or unit.
  std::int32_t getKind(const JQTableOfContentsToken& token) const;
  bool hasChildren(const JQTableOfContentsToken& token) const;
  // The root's children are the top-level entries.
  std::vector<JQTableOfContentsToken> getChildren(const JQTableOfContentsToken& token) const;
  // 0 for the root.
  std::int32_t getDepth(const JQTableOfContentsToken& token) const;
  std::shared_ptr<JQBookSearchTermLocator> getTableOfContentsTermLocator() const;

  const BookNavigation& navigation() const { return *navigation_; }

private:
  std::shared_ptr<const BookNavigation> navigation_;
  std::shared_ptr<const std::string> lastSearch_;
};
