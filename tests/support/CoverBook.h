#pragma once

#include "core/shared/dependencies/mocks/MockBook.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/base/JQImage.h"
#include "support/PngOf.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

// A mock book whose cover is a picture of the given size (none without one), ready
// after the given delay; it counts the loads.
class CoverBook : public MockBook {
public:
  CoverBook(bool isDownloaded, std::shared_ptr<JQBookMetadata> metadata,
            std::optional<std::pair<int, int>> coverSize = std::nullopt, double delay = 0)
      : MockBook(isDownloaded, std::move(metadata)), coverSize_(coverSize), delay_(delay)
  {
  }

  using Book::loadCover;
  Task<ImageResult> loadCover(std::int32_t) override
  {
    ++loads;
    if (delay_ > 0)
      co_await Task<>::sleep(delay_);
    if (!coverSize_)
      co_return nullptr;
    const auto png = pngOf(coverSize_->first, coverSize_->second);
    co_return JQImage::decode(JQImage::Bytes(png.begin(), png.end()));
  }

  int loads = 0;

private:
  std::optional<std::pair<int, int>> coverSize_;
  double delay_;
};
