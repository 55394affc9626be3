#include "core/shared/viewmodels/FigureViewModel.h"

#include "core/shared/viewmodels/FigureThumbnailViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

FigureViewModel::FigureViewModel(std::shared_ptr<FigureCollection> collection, JQFigureToken token)
    : captionTitle(collection->captionTitle(token)), captionBody(collection->captionBody(token)),
      altText(collection->altText(token)), location(collection->bookLocation(token).value_or(JQBookLocation())),
      token(token), collection(std::move(collection))
{
  assertMainThread("FigureViewModel.init");
  std::weak_ptr<int> alive = lifetime_;
  didBecomeActive()
      .subscribe([this, alive] {
        if (alive.expired())
          return;
        spawn(
            [](std::weak_ptr<NSObject> weak) -> Task<> {
              if (auto self = std::static_pointer_cast<FigureViewModel>(weak.lock()))
                self->loadImageIfNeeded();
              co_return;
            },
            weak_from_this());
      })
      .disposed(disposeBag());
  didBecomeInactive()
      .subscribe([this, alive] {
        if (alive.expired())
          return;
        figureImageData = std::nullopt;
        figureSvgData = std::nullopt;
      })
      .disposed(disposeBag());
}

const std::shared_ptr<FigureThumbnailViewModel>& FigureViewModel::thumbnailViewModel()
{
  if (!thumbnailViewModel_)
    thumbnailViewModel_ = std::make_shared<FigureThumbnailViewModel>(collection, token);
  return thumbnailViewModel_;
}

std::string FigureViewModel::imagePath() const
{
  return collection->imageDataPath(token);
}

Task<std::shared_ptr<JQImage>> FigureViewModel::loadImage() const
{
  assertMainThread("FigureViewModel.loadImage");
  return loadFigureImage(collection, token, &FigureCollection::loadImage);
}

void FigureViewModel::loadImageIfNeeded()
{
  if (figureImageData.value() || figureSvgData.value())
    return;
  // The fetch keeps the model until it has stored what it found.
  spawn(
      [](std::shared_ptr<FigureViewModel> self) -> Task<> {
        auto loading = self->loadImage();
        const auto image = co_await std::move(loading);
        self->store(image);
      },
      std::static_pointer_cast<FigureViewModel>(shared_from_this()));
}

void FigureViewModel::store(const std::shared_ptr<JQImage>& image)
{
  if (!image) {
    os_log(OSLogType::error, Log::error(), "No figure image found");
    return;
  }
  if (image->isSvg())
    figureSvgData = image->getFallbackImageData();
  else
    figureImageData = image->getPNGData();
}
