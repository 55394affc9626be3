#pragma once

#include <functional>
#include <memory>

class DispatchQueue;
class DispatchSourceMemoryPressure;

class DispatchSource {
public:
  // A set of memory-pressure levels.
  struct MemoryPressureEvent {
    unsigned rawValue = 0;

    static const MemoryPressureEvent normal;
    static const MemoryPressureEvent warning;
    static const MemoryPressureEvent critical;
    static const MemoryPressureEvent all;

    bool contains(MemoryPressureEvent member) const
    {
      return member.rawValue != 0 && (rawValue & member.rawValue) == member.rawValue;
    }
    bool isEmpty() const { return rawValue == 0; }
    friend MemoryPressureEvent operator|(MemoryPressureEvent a, MemoryPressureEvent b) { return {a.rawValue | b.rawValue}; }
    friend MemoryPressureEvent operator&(MemoryPressureEvent a, MemoryPressureEvent b) { return {a.rawValue & b.rawValue}; }
    bool operator==(const MemoryPressureEvent&) const = default;
  };

  // A suspended source that reports the levels of eventMask on the main queue (the
  // only queue there is). In the application it follows the kernel's memory-pressure
  // readings; under test it is a FakeMemoryPressureSource.
  static std::shared_ptr<DispatchSourceMemoryPressure> makeMemoryPressureSource(MemoryPressureEvent eventMask,
                                                                                DispatchQueue& queue);
};

inline constexpr DispatchSource::MemoryPressureEvent DispatchSource::MemoryPressureEvent::normal{0x1};
inline constexpr DispatchSource::MemoryPressureEvent DispatchSource::MemoryPressureEvent::warning{0x2};
inline constexpr DispatchSource::MemoryPressureEvent DispatchSource::MemoryPressureEvent::critical{0x4};
inline constexpr DispatchSource::MemoryPressureEvent DispatchSource::MemoryPressureEvent::all{0x7};

// A source of memory-pressure events. Events that arrive are merged until the handler
// runs, on a later turn of the main queue; nothing is delivered before resume() or
// after cancel(). Main thread only.
class DispatchSourceMemoryPressure : public std::enable_shared_from_this<DispatchSourceMemoryPressure> {
public:
  using MemoryPressureEvent = DispatchSource::MemoryPressureEvent;

  virtual ~DispatchSourceMemoryPressure();
  DispatchSourceMemoryPressure(const DispatchSourceMemoryPressure&) = delete;
  DispatchSourceMemoryPressure& operator=(const DispatchSourceMemoryPressure&) = delete;

  void setEventHandler(std::function<void()> handler);
  // Starts delivery; events merged while suspended are delivered then.
  void resume();
  // Stops delivery for good, also of events already merged.
  void cancel();
  bool isCancelled() const { return cancelled_; }

  // The levels the handler is called for (several when more arrived before it ran);
  // afterwards the last delivered set.
  MemoryPressureEvent data() const { return data_; }
  MemoryPressureEvent mask() const { return mask_; }

protected:
  explicit DispatchSourceMemoryPressure(MemoryPressureEvent mask);

  // Backends report levels here; levels outside the mask are ignored.
  void deliver(MemoryPressureEvent events);
  // Called once, at the first resume(), and once at cancel().
  virtual void started() {}
  virtual void stopped() {}

private:
  void scheduleHandler();

  MemoryPressureEvent mask_;
  MemoryPressureEvent pending_;
  MemoryPressureEvent data_;
  std::function<void()> handler_;
  bool resumed_ = false;
  bool cancelled_ = false;
  bool handlerScheduled_ = false;
};
