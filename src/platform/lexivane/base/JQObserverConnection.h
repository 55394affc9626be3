#pragma once

#include <functional>

// One observation of a book (its highlights or bookmarks). Closing it, or releasing
// the last reference, ends the deliveries to its delegate.
class JQObserverConnection {
public:
  explicit JQObserverConnection(std::function<void()> onClose);
  ~JQObserverConnection();
  JQObserverConnection(const JQObserverConnection&) = delete;
  JQObserverConnection& operator=(const JQObserverConnection&) = delete;

  // Idempotent.
  void closeConnection();
  bool isClosed() const { return !onClose_; }

private:
  std::function<void()> onClose_;
};
