#pragma once

#include "platform/lexivane/study/JQFlashcardProficiencyRecord.h"
#include "platform/lexivane/base/LexivaneTaskStatusWithResult.h"

#include <functional>

// The callback of Flashcards::addProficiency, made from a closure; the service calls it once, on
// the main thread.
class JQTaskCallbackForFlashcardProficiency {
public:
  using Status = LexivaneTaskStatusWithResult<JQFlashcardProficiencyRecord>;

  explicit JQTaskCallbackForFlashcardProficiency(std::function<void(const Status&)> closure) : closure_(std::move(closure)) {}
  void call(const Status& status) const
  {
    if (closure_)
      closure_(status);
  }

private:
  std::function<void(const Status&)> closure_;
};
