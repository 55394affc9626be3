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
