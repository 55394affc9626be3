#include "core/mac/controllers/Home Redesign/Shelfs/BookCardHelpers.h"

#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/DownloadState.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"

namespace BookCard {

std::string cardLabel(bool onDevice, const std::string& title)
{
  return String::format(NSLocalizedString(onDevice ? "Book card for downloaded book: %@" : "Book card for %@"), title);
}

std::string optionsLabel(bool onDevice, const std::string& title)
{
  return String::format(
      NSLocalizedString(onDevice ? "Book options for downloaded book: %@" : "Book options for: %@"), title);
}

TaskHandle<> loadCover(std::shared_ptr<BookViewModel> book, std::function<bool(const std::string& id)> showsBook,
                       std::function<void(const CoverData&)> show)
{
  return spawn(
      [](std::shared_ptr<BookViewModel> book, std::function<bool(const std::string&)> showsBook,
         std::function<void(const CoverData&)> show) -> Task<> {
        auto loading = book->loadCoverItem();
        const auto item = co_await loading;
        if (Task<>::isCancelled() || !showsBook(book->bookIdentifier()))
          co_return;
        CoverData data;
        if (item)
          data = item->pngData;
        DispatchQueue::main().async([show, data] { show(data); });
      },
      std::move(book), std::move(showsBook), std::move(show));
}

void openOrDownload(const std::shared_ptr<LibraryCoordinator>& library, const std::shared_ptr<BookViewModel>& book,
                    DownloadProgressImageView& ring, const std::shared_ptr<NSView>& veil)
{
  if (library)
    library->openOrDownloadBook(book);
  const auto state = book ? book->downloadState().value() : std::nullopt;
  if (!state || state->kind != DownloadState::Kind::bookInCloud)
    return;
  ring.setHidden(false);
  ring.reset();
  if (veil)
    veil->setHidden(false);
}

void animateCoverSize(const std::shared_ptr<NSLayoutConstraint>& width,
                      const std::shared_ptr<NSLayoutConstraint>& height, NSSize to, double duration)
{
  if (!width || !height)
    return;
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(duration);
        width->animator().setConstant(to.width);
        height->animator().setConstant(to.height);
      },
      [width, height, to] {
        width->setConstant(to.width);
        height->setConstant(to.height);
      });
}

} // namespace BookCard
