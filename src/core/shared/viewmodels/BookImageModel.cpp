#include "core/shared/viewmodels/BookImageModel.h"

#include "platform/foundation/MainThreadHop.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/base/JQImage.h"

#include <utility>

namespace {

// The book and path travel by value: the model may go before the coroutine ends.
Task<std::shared_ptr<JQImage>> fullImage(std::shared_ptr<Book> book, std::string path)
{
  co_await resumeOnMainThread();
  // A named task: g++ 12 destroys the temporaries of a co_await that throws twice.
  auto loading = book->getImage(path);
  co_return co_await std::move(loading);
}

Task<std::shared_ptr<JQImage>> thumbnail(std::shared_ptr<Book> book, std::string path)
{
  co_await resumeOnMainThread();
  auto loading = book->getThumbnail(path);
  co_return co_await std::move(loading);
}

} // namespace

BookImageModel::BookImageModel(std::shared_ptr<Book> book, std::string path)
    : book_(std::move(book)), path_(std::move(path))
{
}

Task<std::shared_ptr<JQImage>> BookImageModel::loadImage() { return fullImage(book_, path_); }

Task<std::shared_ptr<JQImage>> BookImageModel::loadThumbnail() { return thumbnail(book_, path_); }
