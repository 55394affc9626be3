#pragma once

#include "platform/foundation/Date.h"

#include <memory>
#include <optional>
#include <string>

class JQAskwynEnrichmentCollection;

// A book's study questions: the version and date of the set list, and the sets.
class JQAskwynManifest {
public:
  JQAskwynManifest(std::string bookId, std::string version, std::optional<Date> createdAt,
                   std::shared_ptr<const JQAskwynEnrichmentCollection> enrichments)
      : bookId_(std::move(bookId)), version_(std::move(version)), createdAt_(createdAt),
        enrichments_(std::move(enrichments))
  {
  }

  const std::string& getVersion() const { return version_; }
  // None when the service gives no date.
  const std::optional<Date>& getCreatedAt() const { return createdAt_; }
  const std::shared_ptr<const JQAskwynEnrichmentCollection>& getEnrichments() const { return enrichments_; }
  // The book the manifest describes.
  const std::string& bookId() const { return bookId_; }

private:
  std::string bookId_;
  std::string version_;
  std::optional<Date> createdAt_;
  std::shared_ptr<const JQAskwynEnrichmentCollection> enrichments_;
};
