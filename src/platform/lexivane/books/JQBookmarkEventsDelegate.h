#pragma once

#include <memory>

class JQBookmarkCollection;

// Hears a book's bookmarks of one kind: the current collection first, then each new one.
class JQBookmarkEventsDelegate {
public:
  virtual ~JQBookmarkEventsDelegate() = default;
  virtual void notifyChanged(const std::shared_ptr<JQBookmarkCollection>& collection) = 0;
};
