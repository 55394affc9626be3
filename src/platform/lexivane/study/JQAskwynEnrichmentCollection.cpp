#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"

#include <utility>

// Tokens number the sets from 1 in order.
JQAskwynEnrichmentCollection::JQAskwynEnrichmentCollection(std::vector<Set> sets) : sets_(std::move(sets)) {}

std::vector<JQAskwynEnrichmentToken> JQAskwynEnrichmentCollection::tokens() const
{
  std::vector<JQAskwynEnrichmentToken> all;
  for (std::int32_t id = 1; id <= count(); ++id)
    all.push_back({id});
  return all;
}

const JQAskwynEnrichmentCollection::Set* JQAskwynEnrichmentCollection::find(JQAskwynEnrichmentToken token) const
{
  return token.id >= 1 && token.id <= count() ? &sets_[static_cast<std::size_t>(token.id - 1)] : nullptr;
}

std::string JQAskwynEnrichmentCollection::getType(JQAskwynEnrichmentToken token) const
{
  const auto* set = find(token);
  return set ? set->type : "";
}

std::string JQAskwynEnrichmentCollection::getSubType(JQAskwynEnrichmentToken token) const
{
  const auto* set = find(token);
  return set ? set->subType : "";
}

std::int32_t JQAskwynEnrichmentCollection::getContentsCount(JQAskwynEnrichmentToken token) const
{
  const auto* set = find(token);
  return set ? set->contentsCount : 0;
}

std::string JQAskwynEnrichmentCollection::getId(JQAskwynEnrichmentToken token) const
{
  const auto* set = find(token);
  return set ? set->id : "";
}

std::string JQAskwynEnrichmentCollection::getBookLocationCFI(JQAskwynEnrichmentToken token) const
{
  const auto* set = find(token);
  return set ? set->location : "";
}
