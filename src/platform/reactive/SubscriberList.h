#pragma once

#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observer.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

// The subscribers of one source, in subscription order. A send walks a snapshot
// taken at its start; the list is copied only when it changes (subscribe, dispose),
// so a send allocates nothing. A disposed entry is skipped even when it is still in
// the snapshot of a send in progress. Make it with std::make_shared.
class SubscriberList : public std::enable_shared_from_this<SubscriberList> {
public:
  struct Entry;
  using Entries = std::vector<std::shared_ptr<Entry>>;

  // The entries of one moment, kept alive by each send that walks them. Counted
  // without atomic operations, which took a third of a delivery: lists, sends and
  // changes all run on the main thread.
  class Snapshot {
  public:
    Snapshot() = default;
    explicit Snapshot(Entries entries) : shared_(new Shared{std::move(entries), 1}) {}
    Snapshot(const Snapshot& other) : shared_(other.shared_) { retain(); }
    Snapshot(Snapshot&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
    Snapshot& operator=(Snapshot other) noexcept
    {
      std::swap(shared_, other.shared_);
      return *this;
    }
    ~Snapshot()
    {
      if (shared_ && --shared_->uses == 0)
        delete shared_;
    }
    explicit operator bool() const { return shared_ != nullptr; }
    const Entries& operator*() const { return shared_->entries; }
    const Entries* operator->() const { return &shared_->entries; }

  private:
    struct Shared {
      Entries entries;
      int uses;
    };
    void retain()
    {
      if (shared_)
        ++shared_->uses;
    }
    Shared* shared_ = nullptr;
  };

  virtual ~SubscriberList();

  // A list that already ended hands the new observer its terminal event and
  // answers null.
  std::shared_ptr<Entry> add(std::shared_ptr<ObserverBase> observer);

  template <class E>
  void send(const E& value) const;
  void sendError(std::exception_ptr error);
  void sendCompleted();
  // Ends every subscription without a terminal event (the source goes away).
  void clear();

  bool hasEnded() const { return ended_; }
  bool isEmpty() const { return !entries_ || entries_->empty(); }

protected:
  // Called when the last subscriber leaves by disposing.
  virtual void lastSubscriberLeft() {}

private:
  void remove(const Entry* entry);
  Snapshot takeAll();

  Snapshot entries_;
  bool ended_ = false;
  std::exception_ptr error_;
};

struct SubscriberList::Entry : Subscription {
  std::shared_ptr<ObserverBase> observer;
  std::weak_ptr<SubscriberList> list;
  bool active = true;

  void dispose() override;
};

// Checks that a send runs on the main thread and counts nested deliveries, to stop
// a runaway re-entrant send. On in every build: a send from another thread races
// with the subscriber lists, and both checks cost a few nanoseconds.
class DeliveryDepth {
public:
  DeliveryDepth() { enter(); }
  ~DeliveryDepth() { --depth_; }
  DeliveryDepth(const DeliveryDepth&) = delete;
  DeliveryDepth& operator=(const DeliveryDepth&) = delete;

private:
  static void enter();
  static int depth_;
};

template <class E>
void SubscriberList::send(const E& value) const
{
  DeliveryDepth depth;
  const auto snapshot = entries_;
  if (!snapshot)
    return;
  for (const auto& entry : *snapshot) {
    if (entry->active)
      static_cast<Observer<E>&>(*entry->observer).onNext(value);
  }
}
