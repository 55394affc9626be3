#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQTableOfContentsToken.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/PublishSubject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JQTableOfContentsCollection;

// One entry of a book's table of contents. Its title is read once; its location, page
// label, kind and children test are asked of the collection on every read. Its children
// are made on first read and kept. Items of one token are equal.
class TableOfContentsItemViewModel {
public:
  TableOfContentsItemViewModel(std::shared_ptr<const JQTableOfContentsCollection> collection,
                               JQTableOfContentsToken token);

  const std::string& title() const { return title_; }
  const std::vector<std::shared_ptr<TableOfContentsItemViewModel>>& children();
  std::optional<JQBookLocation> location() const;
  std::string pageLabel() const;
  std::int32_t kind() const;
  bool hasChildren() const;
  // The outline from this entry down: one line "<tabs><title>:" per entry, a tab
  // deeper per level.
  std::string description();

  const JQTableOfContentsToken& token() const { return token_; }
  const std::shared_ptr<const JQTableOfContentsCollection>& collection() const { return collection_; }
  std::int32_t tokenID() const { return token_.id(); }

  PublishSubject<std::optional<JQBookLocation>> _viewInReaderRequests;
  PublishSubject<std::shared_ptr<TableOfContentsItemViewModel>> _drillDownRequests;
  std::optional<DisposeBag> selectionBag;
  DisposeBag disposeBag;

  bool operator==(const TableOfContentsItemViewModel& other) const { return tokenID() == other.tokenID(); }

private:
  void describe(std::string& into, int depth);

  std::string title_;
  std::optional<std::vector<std::shared_ptr<TableOfContentsItemViewModel>>> children_;
  JQTableOfContentsToken token_;
  std::shared_ptr<const JQTableOfContentsCollection> collection_;
};
