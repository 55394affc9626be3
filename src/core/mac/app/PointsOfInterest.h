#pragma once

#include "platform/foundation/NSObject.h"

#include <cstdint>
#include <string>

// One interval of a method on the points-of-interest log: made, it writes
// "begin <method> #<id>"; ended (or released while still running), it writes
// "end <method> #<id>: <seconds> s". The id pairs the two lines of one interval
// among others of the same method. Main thread.
class PointsOfInterest : public NSObject {
public:
  explicit PointsOfInterest(std::string methodName);
  ~PointsOfInterest() override;

  const std::string& methodName() const { return methodName_; }
  std::uint64_t signpostID() const { return signpostID_; }
  bool running() const { return running_; }

  // Ends the interval once; later calls do nothing.
  void end();

private:
  const std::string methodName_;
  const std::uint64_t signpostID_;
  const double startTime_;
  bool running_ = true;
};
