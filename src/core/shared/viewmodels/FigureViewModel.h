#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQFigureToken.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>

class FigureCollection;
class FigureThumbnailViewModel;
class JQImage;

// One figure of a book. Its image bytes are fetched while it is active (something on
// screen shows it) and dropped when it becomes inactive.
class FigureViewModel : public RxViewModel {
public:
  FigureViewModel(std::shared_ptr<FigureCollection> collection, JQFigureToken token);

  const std::string captionTitle;
  const std::string captionBody;
  const std::string altText;
  // Empty when the collection knows no place for the figure.
  const JQBookLocation location;
  // PNG bytes of a raster figure.
  Published<std::optional<Data>> figureImageData;
  // The source of a vector figure.
  Published<std::optional<Data>> figureSvgData;
  const JQFigureToken token;
  const std::shared_ptr<FigureCollection> collection;

  // Made on first read.
  const std::shared_ptr<FigureThumbnailViewModel>& thumbnailViewModel();
  // Asked of the collection on every read.
  std::string imagePath() const;

  // None when the collection has no image for the figure or fails (logged).
  Task<std::shared_ptr<JQImage>> loadImage() const;
  void loadImageIfNeeded();

private:
  void store(const std::shared_ptr<JQImage>& image);

  std::shared_ptr<FigureThumbnailViewModel> thumbnailViewModel_;
  // Lets subscriptions made in the constructor find out whether the model still lives.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
