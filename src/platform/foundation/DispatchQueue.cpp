#include "platform/foundation/DispatchQueue.h"

#include "platform/foundation/DispatchWorkItem.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

DispatchQueue& DispatchQueue::main()
{
  static DispatchQueue queue;
  return queue;
}

void DispatchQueue::async(std::function<void()> work) { asyncAfter(0, std::move(work)); }

void DispatchQueue::async(const DispatchWorkItem& item) { asyncAfter(0, item); }

void DispatchQueue::asyncAfter(double seconds, std::function<void()> work)
{
  MainScheduler::main().schedule(seconds, std::move(work));
}

void DispatchQueue::asyncAfter(double seconds, const DispatchWorkItem& item)
{
  MainScheduler::main().schedule(seconds, [item] { item.perform(); });
}

void dispatchPrecondition(const DispatchQueue&) { assertMainThread("dispatchPrecondition(onQueue: main)"); }
