#include "core/mac/controllers/Home Redesign/Search/BookCoverLoader.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/base/JQImage.h"

BookCoverLoader::BookCoverLoader(std::shared_ptr<Book> book, std::shared_ptr<ImageCache> cache)
    : book(std::move(book)), cache(std::move(cache))
{
}

BookCoverLoader::~BookCoverLoader()
{
  if (loadTask)
    loadTask->cancel();
}

std::string BookCoverLoader::key() const { return book ? book->id() : std::string(); }

void BookCoverLoader::load()
{
  if (!book || isLoading)
    return;
  if (cache)
    if (auto cached = cache->image(key())) {
      image = cached;
      return;
    }
  isLoading = true;
  loadTask = spawn(
      [](std::shared_ptr<Book> from) -> Task<std::shared_ptr<NSImage>> {
        const auto loaded = co_await from->loadCover();
        Task<>::checkCancellation();
        if (!loaded)
          co_return nullptr;
        const auto decoded = NSImage::initWithData(loaded->getPNGData());
        co_return decoded && decoded->isValid() ? decoded : nullptr;
      },
      book);
  std::weak_ptr<bool> alive = alive_;
  spawn(
      [](BookCoverLoader* loader, std::weak_ptr<bool> alive,
         TaskHandle<std::shared_ptr<NSImage>> running) -> Task<> {
        std::shared_ptr<NSImage> cover;
        try {
          cover = co_await running.value();
        } catch (...) {
        }
        if (alive.expired())
          co_return;
        loader->isLoading = false;
        if (cover && loader->cache)
          loader->cache->setImage(loader->key(), cover);
        loader->image = cover;
      },
      this, alive, *loadTask);
}
