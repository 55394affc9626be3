#pragma once

#include <functional>
#include <variant>

struct ProgressStarted {
  bool operator==(const ProgressStarted&) const = default;
};
// fraction from 0 to 1
struct ProgressUpdate {
  double fraction = 0;
  bool operator==(const ProgressUpdate&) const = default;
};
struct ProgressFinished {
  bool operator==(const ProgressFinished&) const = default;
};

// One step of a long framework operation, reported on the main thread.
using ProgressEvent = std::variant<ProgressStarted, ProgressUpdate, ProgressFinished>;
using ProgressHandler = std::function<void(const ProgressEvent&)>;
