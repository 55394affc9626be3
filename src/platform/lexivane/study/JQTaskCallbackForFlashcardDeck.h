#pragma once

#include "platform/lexivane/study/JQFlashcardDeckRecord.h"
#include "platform/lexivane/base/LexivaneTaskStatusWithResult.h"

#include <functional>

// The callback of Flashcards::getDeck, made from a closure; the service calls it once, on
// the main thread.
class JQTaskCallbackForFlashcardDeck {
public:
  using Status = LexivaneTaskStatusWithResult<JQFlashcardDeckRecord>;

  explicit JQTaskCallbackForFlashcardDeck(std::function<void(const Status&)> closure) : closure_(std::move(closure)) {}
  void call(const Status& status) const
  {
    if (closure_)
      closure_(status);
  }

private:
  std::function<void(const Status&)> closure_;
};
