#pragma once

#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"

#include <memory>
#include <string>

class JQAskwynEnrichmentCollection;

// The study questions' model as the margin sees it. An early form: no enrichments and
// no texts until the study questions are built.
class AskwynViewModel {
public:
  virtual ~AskwynViewModel() = default;

  // The action text of a question set (start, review or retry practice questions, or
  // knowledge check).
  virtual std::string actionTitle(JQAskwynEnrichmentToken token) const;
  // The spoken description of a question set.
  virtual std::string accessibilityLabel(JQAskwynEnrichmentToken token) const;

  // None until loaded.
  std::shared_ptr<const JQAskwynEnrichmentCollection> enrichments;
};
