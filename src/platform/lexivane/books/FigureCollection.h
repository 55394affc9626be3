#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQFigureToken.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JQBookSearchTermLocator;
class JQImage;

// Figures of a book (all of them, or those a search found). Immutable: the getters may
// be called from any thread; a token the collection does not hold gives "" or none.
// Loading a picture runs on the main thread.
class FigureCollection {
public:
  virtual ~FigureCollection() = default;

  // In book order.
  virtual std::vector<JQFigureToken> tokens() const = 0;
  virtual std::int32_t count() const = 0;
  virtual std::string captionTitle(const JQFigureToken& token) const = 0;
  virtual std::string captionBody(const JQFigureToken& token) const = 0;
  std::string getCaptionBody(const JQFigureToken& token) const { return captionBody(token); }
  virtual std::string altText(const JQFigureToken& token) const = 0;
  // Where the figure starts.
  virtual std::optional<JQBookLocation> bookLocation(const JQFigureToken& token) const = 0;
  std::optional<JQBookLocation> getBookLocation(const JQFigureToken& token) const { return bookLocation(token); }
  // The picture's path in the book, as Book::getImage takes it.
  virtual std::string imageDataPath(const JQFigureToken& token) const = 0;
  virtual Task<std::shared_ptr<JQImage>> loadImage(const JQFigureToken& token) const = 0;
  // At most 256 pixels on its long side.
  virtual Task<std::shared_ptr<JQImage>> loadThumbnail(const JQFigureToken& token) const = 0;
  // Finds the terms of the search that made the collection (none for a book's list).
  virtual std::shared_ptr<JQBookSearchTermLocator> getFigureTermLocator() const = 0;
};
