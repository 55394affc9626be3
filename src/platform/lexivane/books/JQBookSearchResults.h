#pragma once

#include <memory>
#include <string>

class FigureCollection;
class JQBookTextCollection;
class JQBookmarkCollection;
class JQHighlightCollection;

// What a search found in one book. Immutable: its getters may be called from any thread.
class JQBookSearchResults {
public:
  struct Fields {
    std::string bookIdentifier;
    bool titleHit = false;
    bool authorHit = false;
    std::shared_ptr<JQBookTextCollection> textHits; // none when the text was not searched
    std::shared_ptr<FigureCollection> figures;       // in-book search with the figures bit
    std::shared_ptr<JQHighlightCollection> annotations; // with the annotations bit
    std::shared_ptr<JQBookmarkCollection> bookmarks;    // with the annotations bit
    std::string searchTerms;
  };

  explicit JQBookSearchResults(Fields fields) : fields_(std::move(fields)) {}

  const std::string& getBookIdentifier() const { return fields_.bookIdentifier; }
  bool isTitleHit() const { return fields_.titleHit; }
  bool isAuthorHit() const { return fields_.authorHit; }
  // The text was searched and has at least one hit.
  bool hasTextHits() const;
  std::shared_ptr<JQBookTextCollection> getTextHits() const { return fields_.textHits; }
  std::shared_ptr<FigureCollection> getFigures() const { return fields_.figures; }
  std::shared_ptr<JQHighlightCollection> getAnnotations() const { return fields_.annotations; }
  std::shared_ptr<JQBookmarkCollection> getBookmarks() const { return fields_.bookmarks; }
  // The normalised query.
  const std::string& getSearchTerms() const { return fields_.searchTerms; }

private:
  Fields fields_;
};
