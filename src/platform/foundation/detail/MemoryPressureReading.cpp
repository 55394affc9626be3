#include "platform/foundation/detail/MemoryPressureReading.h"

#include "platform/foundation/Cancellable.h"
#include "platform/foundation/DispatchSourceMemoryPressure.h"
#include "platform/foundation/MainScheduler.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

using MemoryPressureEvent = DispatchSource::MemoryPressureEvent;

namespace {

// The number that follows `key` in the line, blanks skipped.
std::optional<double> valueAfter(std::string_view line, std::string_view key)
{
  const auto at = line.find(key);
  if (at == std::string_view::npos)
    return std::nullopt;
  line.remove_prefix(at + key.size());
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  double value = 0;
  const auto result = std::from_chars(line.data(), line.data() + line.size(), value);
  if (result.ec != std::errc())
    return std::nullopt;
  return value;
}

std::optional<std::string> readFile(const std::string& path)
{
  std::ifstream in(path);
  if (!in)
    return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class Visit>
void forEachLine(std::string_view text, Visit visit)
{
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    visit(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

class PollingMemoryPressureSource : public DispatchSourceMemoryPressure {
public:
  PollingMemoryPressureSource(MemoryPressureEvent mask, std::string pressureFile, std::string memoryInfoFile,
                              double interval)
      : DispatchSourceMemoryPressure(mask), pressureFile_(std::move(pressureFile)),
        memoryInfoFile_(std::move(memoryInfoFile)), interval_(interval)
  {
  }
  ~PollingMemoryPressureSource() override { nextPoll_.cancel(); }

private:
  void started() override { schedulePoll(0); }
  void stopped() override { nextPoll_.cancel(); }

  void schedulePoll(double after)
  {
    nextPoll_ = MainScheduler::main().schedule(after, [weak = weak_from_this()] {
      if (const auto self = std::static_pointer_cast<PollingMemoryPressureSource>(weak.lock()))
        self->poll();
    });
  }

  void poll()
  {
    if (const auto current = reading(); current && *current != level_) {
      level_ = *current;
      deliver(level_);
    }
    schedulePoll(interval_);
  }

  std::optional<MemoryPressureEvent> reading() const
  {
    if (const auto text = readFile(pressureFile_))
      if (const auto level = MemoryPressureReading::fromPressureStall(*text))
        return level;
    if (const auto text = readFile(memoryInfoFile_))
      return MemoryPressureReading::fromMemoryInfo(*text);
    return std::nullopt;
  }

  std::string pressureFile_;
  std::string memoryInfoFile_;
  double interval_;
  MemoryPressureEvent level_ = MemoryPressureEvent::normal;
  Cancellable nextPoll_;
};

} // namespace

namespace MemoryPressureReading {

std::optional<MemoryPressureEvent> fromPressureStall(std::string_view text)
{
  std::optional<double> some;
  std::optional<double> full;
  forEachLine(text, [&](std::string_view line) {
    if (line.starts_with("some "))
      some = valueAfter(line, " avg10=");
    else if (line.starts_with("full "))
      full = valueAfter(line, " avg10=");
  });
  if (!some)
    return std::nullopt;
  if (full && *full >= 10.0)
    return MemoryPressureEvent::critical;
  return *some >= 10.0 ? MemoryPressureEvent::warning : MemoryPressureEvent::normal;
}

std::optional<MemoryPressureEvent> fromMemoryInfo(std::string_view text)
{
  std::optional<double> total;
  std::optional<double> available;
  forEachLine(text, [&](std::string_view line) {
    if (line.starts_with("MemTotal:"))
      total = valueAfter(line, "MemTotal:");
    else if (line.starts_with("MemAvailable:"))
      available = valueAfter(line, "MemAvailable:");
  });
  if (!total || !available || *total <= 0)
    return std::nullopt;
  const double share = *available / *total;
  if (share < 0.02)
    return MemoryPressureEvent::critical;
  return share < 0.05 ? MemoryPressureEvent::warning : MemoryPressureEvent::normal;
}

std::shared_ptr<DispatchSourceMemoryPressure> makePollingSource(MemoryPressureEvent eventMask, std::string pressureFile,
                                                                std::string memoryInfoFile, double interval)
{
  return std::make_shared<PollingMemoryPressureSource>(eventMask, std::move(pressureFile), std::move(memoryInfoFile),
                                                       interval);
}

} // namespace MemoryPressureReading
