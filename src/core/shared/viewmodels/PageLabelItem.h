#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQPageLabelToken.h"

#include <memory>
#include <optional>
#include <string>

class JQPageLabelCollection;

// One page of a book's page list: its token and the collection it came from, which
// answers its label, chapter title and location. Items are equal when both are.
struct PageLabelItem {
  JQPageLabelToken token;
  std::shared_ptr<const JQPageLabelCollection> collection;

  std::string label() const;
  std::string chapterTitle() const;
  std::optional<JQBookLocation> location() const;

  bool operator==(const PageLabelItem& other) const = default;
};
