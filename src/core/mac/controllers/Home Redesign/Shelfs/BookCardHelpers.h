#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/TaskHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookViewModel;
class DownloadProgressImageView;
class LibraryCoordinator;
class NSLayoutConstraint;
class NSView;

// What every book card does alike: its spoken texts, loading its cover, the press that
// opens or downloads the book, and the cover's hover growth. Main thread.
namespace BookCard {

// "Book card for %@", or "... for downloaded book: %@" for a book on the device.
std::string cardLabel(bool onDevice, const std::string& title);
// "Book options for: %@", or "... for downloaded book: %@".
std::string optionsLabel(bool onDevice, const std::string& title);

using CoverData = std::optional<std::vector<std::uint8_t>>;
// Loads the book's cover and hands its bytes (none without a cover) to `show` on a later
// turn of the main queue, unless the load was cancelled or `showsBook` then says the
// card shows another book.
TaskHandle<> loadCover(std::shared_ptr<BookViewModel> book, std::function<bool(const std::string& id)> showsBook,
                       std::function<void(const CoverData&)> show);

// Opens the book or starts its download; a book in the cloud shows the ring and the
// veil at once, before the first progress arrives (a refused download publishes the
// book's unchanged state, which takes them away again).
void openOrDownload(const std::shared_ptr<LibraryCoordinator>& library, const std::shared_ptr<BookViewModel>& book,
                    DownloadProgressImageView& ring, const std::shared_ptr<NSView>& veil);

// Moves the cover's two size constraints to the size, animated over `duration`.
void animateCoverSize(const std::shared_ptr<NSLayoutConstraint>& width,
                      const std::shared_ptr<NSLayoutConstraint>& height, NSSize to, double duration);

} // namespace BookCard
