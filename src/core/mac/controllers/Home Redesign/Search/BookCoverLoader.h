#pragma once

#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>

class Book;
class NSImage;

// A store of loaded images by key.
class ImageCache {
public:
  virtual ~ImageCache() = default;
  // The image kept under the key, none when there is none; setting none forgets it.
  virtual std::shared_ptr<NSImage> image(const std::string& key) const = 0;
  virtual void setImage(const std::string& key, std::shared_ptr<NSImage> image) = 0;
};

// The observable loader of one book's cover, for the declarative screens. Releasing it
// cancels a load in progress.
class BookCoverLoader : public ObservableObject {
public:
  BookCoverLoader(std::shared_ptr<Book> book, std::shared_ptr<ImageCache> cache);
  ~BookCoverLoader();
  BookCoverLoader(const BookCoverLoader&) = delete;
  BookCoverLoader& operator=(const BookCoverLoader&) = delete;

  // A cached cover shows at once; otherwise the framework's cover is loaded, decoded and
  // kept in the cache. A load already running is not started again.
  void load();

  Published<std::shared_ptr<NSImage>> image{this, nullptr};
  bool isLoading = false;
  const std::shared_ptr<Book> book;
  const std::shared_ptr<ImageCache> cache;
  std::optional<TaskHandle<std::shared_ptr<NSImage>>> loadTask;

private:
  std::string key() const;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
