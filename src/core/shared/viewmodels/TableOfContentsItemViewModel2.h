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

// One entry of a table of contents over its token; every text is asked of the
// collection when read. Children are made on first read and kept. Nodes of one token
// are equal.
class TableOfContentsItemViewModel2 {
public:
  // `parentId`: -1 for the root.
  TableOfContentsItemViewModel2(std::shared_ptr<const JQTableOfContentsCollection> collection,
                                JQTableOfContentsToken token, std::int32_t parentId);

  bool isExpanded = false;
  const std::int32_t parentId;

  const std::vector<std::shared_ptr<TableOfContentsItemViewModel2>>& children();
  std::optional<std::string> title() const;
  std::optional<JQBookLocation> location() const;
  std::string pageLabel() const;
  bool hasChildren() const;
  std::string description();

  const JQTableOfContentsToken& token() const { return token_; }
  const std::shared_ptr<const JQTableOfContentsCollection>& collection() const { return collection_; }
  std::int32_t tokenID() const { return token_.id(); }

  PublishSubject<std::optional<JQBookLocation>> _viewInReaderRequests;
  PublishSubject<std::shared_ptr<TableOfContentsItemViewModel2>> _drillDownRequests;
  std::optional<DisposeBag> selectionBag;
  DisposeBag disposeBag;

  bool operator==(const TableOfContentsItemViewModel2& other) const { return tokenID() == other.tokenID(); }

private:
  void describe(std::string& into, int depth);

  std::optional<std::vector<std::shared_ptr<TableOfContentsItemViewModel2>>> children_;
  JQTableOfContentsToken token_;
  std::shared_ptr<const JQTableOfContentsCollection> collection_;
};
