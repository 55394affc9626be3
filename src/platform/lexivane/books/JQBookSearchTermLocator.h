#pragma once

#include "platform/lexivane/books/JQBookSearchTermRecord.h"

#include <memory>
#include <string>
#include <vector>

// Finds the terms of a search in a text, as search matched them (letter case and
// diacritics aside). Immutable: usable from any thread.
class JQBookSearchTermLocator {
public:
  // The normalised queries; an empty one is left out.
  explicit JQBookSearchTermLocator(std::vector<std::string> terms);

  // The text in consecutive pieces whose concatenation is the text; empty for "".
  std::vector<JQBookSearchTermRecord> locateTermsInText(const std::string& text) const;
  const std::vector<std::string>& terms() const { return terms_; }

private:
  std::vector<std::string> terms_;
  std::vector<std::u16string> folded_;
};
