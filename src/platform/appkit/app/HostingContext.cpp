#include "platform/appkit/app/HostingContext.h"

#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/ObservableObject.h"

HostingContext::HostingContext(std::function<void()> needsUpdate) : needsUpdate_(std::move(needsUpdate)) {}

HostingContext::~HostingContext() = default;

void HostingContext::observe(const ObservableObject& object)
{
  // objectWillChange fires before the value is stored; the update waits for the
  // next turn, by which time it is.
  observations_.push_back(std::make_unique<AnyCancellable>(object.objectWillChange().sink([needsUpdate = needsUpdate_] {
    if (needsUpdate)
      needsUpdate();
  })));
}

void HostingContext::setNeedsUpdate()
{
  if (needsUpdate_)
    needsUpdate_();
}

void HostingContext::stopObserving() { observations_.clear(); }
