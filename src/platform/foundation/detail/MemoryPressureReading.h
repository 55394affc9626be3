#pragma once

#include "platform/foundation/DispatchSource.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The kernel's memory-pressure readings, turned into one level.
namespace MemoryPressureReading {

// From /proc/pressure/memory: "full avg10" at 10 % or more is critical, else "some
// avg10" at 10 % or more is warning, else normal. None when the text holds no
// "some" reading.
std::optional<DispatchSource::MemoryPressureEvent> fromPressureStall(std::string_view text);

// From /proc/meminfo, for kernels without pressure-stall information: MemAvailable
// below 2 % of MemTotal is critical, below 5 % warning. None without both values.
std::optional<DispatchSource::MemoryPressureEvent> fromMemoryInfo(std::string_view text);

// The live source, reading the two files every `interval` seconds of the main
// scheduler from its resume on, and delivering a level only when it changes (the
// level before the first reading is normal).
std::shared_ptr<DispatchSourceMemoryPressure> makePollingSource(DispatchSource::MemoryPressureEvent eventMask,
                                                                std::string pressureFile, std::string memoryInfoFile,
                                                                double interval = 10.0);

} // namespace MemoryPressureReading
