#pragma once

#include <functional>

class DispatchWorkItem;

// The main queue: every block goes to the main scheduler and runs on a later turn,
// never inside the call that submits it.
class DispatchQueue {
public:
  static DispatchQueue& main();

  void async(std::function<void()> work);
  void async(const DispatchWorkItem& item);
  // A deadline of "now + seconds" is written as the plain delay.
  void asyncAfter(double seconds, std::function<void()> work);
  void asyncAfter(double seconds, const DispatchWorkItem& item);

private:
  DispatchQueue() = default;
};

// dispatchPrecondition(.onQueue(.main)): stops with a fatal error off the main thread
// or inside a worker job.
void dispatchPrecondition(const DispatchQueue& queue);
