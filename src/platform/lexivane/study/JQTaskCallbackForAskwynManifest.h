#pragma once

#include "platform/lexivane/base/LexivaneTaskStatus.h"

#include <functional>
#include <memory>

class JQAskwynManifest;

// The callback of AskwynService::getManifest, made from a closure.
class JQTaskCallbackForAskwynManifest {
public:
  using Status = LexivaneTaskStatus<std::shared_ptr<JQAskwynManifest>>;

  explicit JQTaskCallbackForAskwynManifest(std::function<void(const Status&)> closure) : closure_(std::move(closure)) {}
  void call(const Status& status) const
  {
    if (closure_)
      closure_(status);
  }

private:
  std::function<void(const Status&)> closure_;
};
