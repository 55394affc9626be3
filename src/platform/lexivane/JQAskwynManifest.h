#pragma once

#include <memory>
#include <string>

class JQAskwynEnrichmentCollection;

// A book's study questions: the version and date of the set list, and the sets.
class JQAskwynManifest {
public:
  JQAskwynManifest(std::string version, std::string createdAt,
                   std::shared_ptr<const JQAskwynEnrichmentCollection> enrichments)
      : version_(std::move(version)), createdAt_(std::move(createdAt)), enrichments_(std::move(enrichments))
  {
  }

  const std::string& getVersion() const { return version_; }
  const std::string& getCreatedAt() const { return createdAt_; }
  const std::shared_ptr<const JQAskwynEnrichmentCollection>& getEnrichments() const { return enrichments_; }

private:
  std::string version_;
  std::string createdAt_;
  std::shared_ptr<const JQAskwynEnrichmentCollection> enrichments_;
};
