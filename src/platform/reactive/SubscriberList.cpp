#include "platform/reactive/SubscriberList.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

int DeliveryDepth::depth_ = 0;

namespace {

[[gnu::cold, gnu::noinline]] void nestedTooDeep()
{
  fatalError("stream deliveries nested 64 deep: a feedback loop between streams?");
}

} // namespace

void DeliveryDepth::enter()
{
  assertMainThread("stream send");
  // Deep re-entrant sends are almost always a feedback loop between two streams.
  if (depth_ + 1 >= 64) [[unlikely]]
    nestedTooDeep();
  ++depth_;
}

SubscriberList::~SubscriberList()
{
  if (entries_) {
    for (const auto& entry : *entries_)
      entry->active = false;
  }
}

std::shared_ptr<SubscriberList::Entry> SubscriberList::add(std::shared_ptr<ObserverBase> observer)
{
  assertMainThread("stream subscribe");
  if (ended_) {
    if (error_)
      observer->onError(error_);
    else
      observer->onCompleted();
    return nullptr;
  }
  auto entry = std::make_shared<Entry>();
  entry->observer = std::move(observer);
  entry->list = weak_from_this();
  Entries next;
  if (entries_) {
    next.reserve(entries_->size() + 1);
    next = *entries_;
  }
  next.push_back(entry);
  entries_ = Snapshot(std::move(next));
  return entry;
}

void SubscriberList::remove(const Entry* entry)
{
  if (!entries_)
    return;
  Entries next;
  next.reserve(entries_->size());
  for (const auto& each : *entries_) {
    if (each.get() != entry)
      next.push_back(each);
  }
  const bool wasLast = next.empty() && !entries_->empty();
  entries_ = Snapshot(std::move(next));
  if (wasLast)
    lastSubscriberLeft();
}

SubscriberList::Snapshot SubscriberList::takeAll()
{
  return std::exchange(entries_, Snapshot());
}

void SubscriberList::sendError(std::exception_ptr error)
{
  if (ended_)
    return;
  ended_ = true;
  error_ = error;
  const auto all = takeAll();
  if (!all)
    return;
  for (const auto& entry : *all) {
    if (entry->active) {
      entry->active = false;
      entry->observer->onError(error);
    }
  }
}

void SubscriberList::sendCompleted()
{
  if (ended_)
    return;
  ended_ = true;
  const auto all = takeAll();
  if (!all)
    return;
  for (const auto& entry : *all) {
    if (entry->active) {
      entry->active = false;
      entry->observer->onCompleted();
    }
  }
}

void SubscriberList::clear()
{
  const auto all = takeAll();
  if (!all)
    return;
  for (const auto& entry : *all)
    entry->active = false;
}

void SubscriberList::Entry::dispose()
{
  if (!active)
    return;
  active = false;
  if (auto owner = list.lock())
    owner->remove(this);
}
