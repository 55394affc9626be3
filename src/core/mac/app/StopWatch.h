#pragma once

#include <string>

// Times one action by laps on the main scheduler's clock: each lap writes the time
// since the previous lap and since the start to the general log at debug level.
// Main thread.
class StopWatch {
public:
  explicit StopWatch(std::string actionBeingTimed);

  const std::string& actionBeingTimed() const { return actionBeingTimed_; }
  double startTime() const { return startTime_; }
  int timesShown() const { return timesShown_; }
  double lapTime() const { return lapTime_; }

  // Writes "<action> #<n> <note>: <lap> s, <total> s in all", starts the next lap and
  // answers the seconds since the start.
  double lap(const std::string& note = {});

private:
  const std::string actionBeingTimed_;
  const double startTime_;
  int timesShown_ = 0;
  double lapTime_;
};
