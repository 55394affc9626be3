#pragma once

#include "platform/lexivane/study/JQFlashcardDeckRecord.h"
#include "platform/lexivane/base/LexivaneTaskStatusWithResult.h"

#include <functional>
#include <vector>

// The callback of Flashcards::getDeckList, made from a closure; the service calls it once, on
// the main thread.
class JQTaskCallbackForFlashcardDeckList {
public:
  using Status = LexivaneTaskStatusWithResult<std::vector<JQFlashcardDeckRecord>>;

  explicit JQTaskCallbackForFlashcardDeckList(std::function<void(const Status&)> closure) : closure_(std::move(closure)) {}
  void call(const Status& status) const
  {
    if (closure_)
      closure_(status);
  }

private:
  std::function<void(const Status&)> closure_;
};
