#include "platform/logging/detail/LogCore.h"

#include "platform/logging/LogScrubber.h"

#include <spdlog/sinks/stdout_sinks.h>

#include <mutex>
#include <unordered_set>

namespace logcore {

void emit(spdlog::logger& logger, Line line)
{
  std::string clean = LogScrubber::scrub(line.message);
  recordInCaptures({logger.name(), line.levelName, clean, line.file ? line.file : "",
                    line.function ? line.function : "", line.line});
  spdlog::source_loc where{line.file, line.line, line.function};
  logger.log(std::chrono::time_point_cast<spdlog::log_clock::duration>(line.time), where, line.level,
             spdlog::string_view_t(clean));
}

std::shared_ptr<spdlog::sinks::sink> systemLogSink()
{
  static const auto sink = [] {
    auto made = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    made->set_pattern("%Y-%m-%d %H:%M:%S.%e %n[%l] %v");
    return made;
  }();
  return sink;
}

const char* intern(const std::string& text)
{
  static std::mutex mutex;
  static std::unordered_set<std::string> texts;
  std::lock_guard lock(mutex);
  return texts.insert(text).first->c_str();
}

} // namespace logcore
