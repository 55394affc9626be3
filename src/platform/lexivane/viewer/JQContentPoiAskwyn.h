#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"

#include <cstdint>

// A question set of the study questions, for the margin: where its passage ends.
class JQContentPoiAskwyn {
public:
  JQContentPoiAskwyn(CGFloat yLocationBottom, JQAskwynEnrichmentToken enrichment, std::int32_t status,
                     std::int32_t type, std::int32_t contentsCount)
      : yLocationBottom_(yLocationBottom), enrichment_(enrichment), status_(status), type_(type),
        contentsCount_(contentsCount)
  {
  }

  CGFloat yLocationBottom() const { return yLocationBottom_; }
  JQAskwynEnrichmentToken enrichment() const { return enrichment_; }
  // 0 incomplete, 1 complete, 2 incorrect, 3 correct.
  std::int32_t status() const { return status_; }
  // 0 summative, 1 formative.
  std::int32_t type() const { return type_; }
  std::int32_t contentsCount() const { return contentsCount_; }

private:
  CGFloat yLocationBottom_;
  JQAskwynEnrichmentToken enrichment_;
  std::int32_t status_;
  std::int32_t type_;
  std::int32_t contentsCount_;
};
