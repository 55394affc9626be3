#pragma once

#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"

#include <cstdint>
#include <string>
#include <vector>

// The question sets of a book, in the book's order. An unknown token gives "" or 0.
class JQAskwynEnrichmentCollection {
public:
  struct Set {
    std::string id;
    std::string type;    // "assessments"
    std::string subType; // "summative" or "formative"
    std::int32_t contentsCount = 0;
    std::string location; // location text of the set in the book
  };

  explicit JQAskwynEnrichmentCollection(std::vector<Set> sets);

  std::int32_t count() const { return static_cast<std::int32_t>(sets_.size()); }
  std::vector<JQAskwynEnrichmentToken> tokens() const;
  std::string getType(JQAskwynEnrichmentToken token) const;
  std::string getSubType(JQAskwynEnrichmentToken token) const;
  std::int32_t getContentsCount(JQAskwynEnrichmentToken token) const;
  std::string getId(JQAskwynEnrichmentToken token) const;
  std::string getBookLocationCFI(JQAskwynEnrichmentToken token) const;

private:
  const Set* find(JQAskwynEnrichmentToken token) const;

  std::vector<Set> sets_;
};
