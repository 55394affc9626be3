#pragma once

#include "platform/lexivane/base/LexivaneTaskStatus.h"

#include <functional>
#include <memory>

class JQAskwynEnrichmentStatusCollection;

// The callback of AskwynService::getEnrichmentStatus, made from a closure.
class JQTaskCallbackForAskwynEnrichmentStatus {
public:
  using Status = LexivaneTaskStatus<std::shared_ptr<JQAskwynEnrichmentStatusCollection>>;

  explicit JQTaskCallbackForAskwynEnrichmentStatus(std::function<void(const Status&)> closure)
      : closure_(std::move(closure))
  {
  }
  void call(const Status& status) const
  {
    if (closure_)
      closure_(status);
  }

private:
  std::function<void(const Status&)> closure_;
};
