#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/books/JQFigureToken.h"

#include <memory>

class FigureCollection;
class JQImage;

// Loads the small preview of one figure. Every call asks the collection again.
class FigureThumbnailViewModel {
public:
  FigureThumbnailViewModel(std::shared_ptr<FigureCollection> collection, JQFigureToken token);

  // None when the figure has no thumbnail or it cannot be loaded (logged).
  Task<std::shared_ptr<JQImage>> loadThumbnail() const;

  const std::shared_ptr<FigureCollection> collection;
  const JQFigureToken token;
};
