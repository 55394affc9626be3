#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQPageLabelToken.h"

#include <memory>
#include <optional>
#include <string>

class JQPageLabelCollection;

// One page of a book's page list: its token and the collection it came from, which
// answers its label, chapter title and location. Items are equal when both are. The
// label and location are read once: the slider and the current page label look them
// up on every scroll.
class PageLabelItem {
public:
  PageLabelItem(JQPageLabelToken token, std::shared_ptr<const JQPageLabelCollection> collection);

  const JQPageLabelToken& token() const { return token_; }
  const std::shared_ptr<const JQPageLabelCollection>& collection() const { return collection_; }
  const std::string& label() const { return label_; }
  std::string chapterTitle() const;
  const std::optional<JQBookLocation>& location() const { return location_; }

  bool operator==(const PageLabelItem& other) const
  {
    return token_ == other.token_ && collection_ == other.collection_;
  }

private:
  JQPageLabelToken token_;
  std::shared_ptr<const JQPageLabelCollection> collection_;
  std::string label_;
  std::optional<JQBookLocation> location_;
};
