#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/books/JQFigureToken.h"

#include <memory>

class FigureCollection;
class JQImage;

// Awaits one of the collection's image loads for the figure; a failure is logged and
// gives none. The collection is kept until the load ends.
Task<std::shared_ptr<JQImage>> loadFigureImage(
    std::shared_ptr<FigureCollection> collection, JQFigureToken token,
    Task<std::shared_ptr<JQImage>> (FigureCollection::*load)(const JQFigureToken&) const);

// Loads the small preview of one figure. Every call asks the collection again.
class FigureThumbnailViewModel {
public:
  FigureThumbnailViewModel(std::shared_ptr<FigureCollection> collection, JQFigureToken token);

  // None when the figure has no thumbnail or it cannot be loaded (logged).
  Task<std::shared_ptr<JQImage>> loadThumbnail() const;

  const std::shared_ptr<FigureCollection> collection;
  const JQFigureToken token;
};
