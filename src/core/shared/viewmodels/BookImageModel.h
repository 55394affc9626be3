#pragma once

#include "core/shared/viewmodels/ImageLoadable.h"

#include <memory>
#include <string>

class Book;

// One image stored inside a book, named by its path in the book. Holds no image:
// every request asks the book again, from the main thread.
class BookImageModel : public ImageLoadable {
public:
  BookImageModel(std::shared_ptr<Book> book, std::string path);

  Task<std::shared_ptr<JQImage>> loadImage() override;
  Task<std::shared_ptr<JQImage>> loadThumbnail() override;

  const std::shared_ptr<Book>& book() const { return book_; }
  const std::string& path() const { return path_; }

private:
  const std::shared_ptr<Book> book_;
  const std::string path_;
};
