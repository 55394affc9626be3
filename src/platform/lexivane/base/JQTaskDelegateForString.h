#pragma once

#include "platform/lexivane/base/JQTaskError.h"

#include <string>

// Receives the text a callback-style operation produced, or its error (then the text
// is "").
class JQTaskDelegateForString {
public:
  virtual ~JQTaskDelegateForString() = default;
  virtual void onComplete(const std::string& value, const JQTaskError& error) = 0;
};
