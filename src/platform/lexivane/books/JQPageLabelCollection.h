#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQPageLabelToken.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BookNavigation;

// A book's page list, in book order. Immutable; an unknown token answers "" or none.
class JQPageLabelCollection {
public:
  explicit JQPageLabelCollection(std::shared_ptr<const BookNavigation> navigation);

  std::vector<JQPageLabelToken> tokens() const;
  std::int32_t count() const;
  std::string getPageLabel(const JQPageLabelToken& token) const;
  std::optional<JQBookLocation> getBookLocation(const JQPageLabelToken& token) const;
  // The title of the chapter the page starts in.
  std::string getChapterTitle(const JQPageLabelToken& token) const;

private:
  std::shared_ptr<const BookNavigation> navigation_;
};
