#pragma once

#include <memory>

class Timer;

// Every timer is already on the one main queue and fires in every mode, so adding a
// timer to a run loop only confirms it.
class RunLoop {
public:
  enum class Mode { defaultMode, common, eventTracking, modalPanel };

  static RunLoop& main();
  // The same loop as main(): all the system's code runs on the main thread.
  static RunLoop& current();

  void add(const std::shared_ptr<Timer>& timer, Mode mode);

private:
  RunLoop() = default;
};
