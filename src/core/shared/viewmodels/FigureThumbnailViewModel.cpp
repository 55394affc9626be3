#include "core/shared/viewmodels/FigureThumbnailViewModel.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

FigureThumbnailViewModel::FigureThumbnailViewModel(std::shared_ptr<FigureCollection> collection, JQFigureToken token)
    : collection(std::move(collection)), token(token)
{
}

Task<std::shared_ptr<JQImage>> loadFigureImage(
    std::shared_ptr<FigureCollection> collection, JQFigureToken token,
    Task<std::shared_ptr<JQImage>> (FigureCollection::*load)(const JQFigureToken&) const)
{
  std::shared_ptr<JQImage> image;
  bool failed = false;
  try {
    // A named task: g++ 12 destroys the temporaries of a co_await that throws twice.
    auto loading = ((*collection).*load)(token);
    image = co_await std::move(loading);
  } catch (...) {
    failed = true;
  }
  if (failed)
    os_log(OSLogType::error, Log::error(), "Load figure failed");
  co_return image;
}

Task<std::shared_ptr<JQImage>> FigureThumbnailViewModel::loadThumbnail() const
{
  assertMainThread("FigureThumbnailViewModel.loadThumbnail");
  return loadFigureImage(collection, token, &FigureCollection::loadThumbnail);
}
