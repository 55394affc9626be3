#pragma once

#include <memory>
#include <string>

class JQBookTextCollection;

// What a search found in one book. Immutable: its getters may be called from any thread.
class JQBookSearchResults {
public:
  struct Fields {
    std::string bookIdentifier;
    bool titleHit = false;
    bool authorHit = false;
    std::shared_ptr<JQBookTextCollection> textHits; // none without hits in the text
  };

  explicit JQBookSearchResults(Fields fields) : fields_(std::move(fields)) {}

  const std::string& getBookIdentifier() const { return fields_.bookIdentifier; }
  bool isTitleHit() const { return fields_.titleHit; }
  bool isAuthorHit() const { return fields_.authorHit; }
  bool hasTextHits() const { return fields_.textHits != nullptr; }
  std::shared_ptr<JQBookTextCollection> getTextHits() const { return fields_.textHits; }

private:
  Fields fields_;
};
