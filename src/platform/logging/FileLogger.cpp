#include "platform/logging/FileLogger.h"

#include "platform/foundation/Paths.h"

#include "platform/logging/Log.h"
#include "platform/logging/LogMessage.h"
#include "platform/logging/detail/FileLoggerImpl.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/daily_file_sink.h>

#include <filesystem>

namespace {

std::string defaultLogsDirectory() { return (std::filesystem::path(Paths::stateDirectory()) / "logs").string(); }

LogLevel levelOf(spdlog::level::level_enum level)
{
  switch (level) {
  case spdlog::level::critical:
  case spdlog::level::err:
    return LogLevel::error;
  case spdlog::level::warn:
    return LogLevel::warning;
  case spdlog::level::info:
    return LogLevel::info;
  case spdlog::level::debug:
    return LogLevel::debug;
  default:
    return LogLevel::verbose;
  }
}

// Hands spdlog's messages to the system's own formatter.
class FormatterAdapter final : public spdlog::formatter {
public:
  explicit FormatterAdapter(std::shared_ptr<const LogFormatter> formatter) : formatter_(std::move(formatter)) {}

  void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override
  {
    LogMessage message;
    message.level = levelOf(msg.level);
    message.message.assign(msg.payload.data(), msg.payload.size());
    message.file = msg.source.filename ? msg.source.filename : "";
    message.function = msg.source.funcname ? msg.source.funcname : "";
    message.line = msg.source.line;
    message.timestamp = std::chrono::time_point_cast<std::chrono::system_clock::duration>(msg.time);
    const std::string line = formatter_->format(message) + "\n";
    dest.append(line.data(), line.data() + line.size());
  }

  std::unique_ptr<spdlog::formatter> clone() const override { return std::make_unique<FormatterAdapter>(formatter_); }

private:
  std::shared_ptr<const LogFormatter> formatter_;
};

} // namespace

std::shared_ptr<spdlog::sinks::sink> FileLogger::Impl::openSink()
{
  std::lock_guard lock(mutex);
  if (!sink) {
    std::filesystem::create_directories(directory);
    const auto base = std::filesystem::path(directory) / (Log::subsystem() + ".log");
    sink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(base.string(), 0, 0, false,
                                                               static_cast<uint16_t>(maximumFiles));
    applyFormatter();
  }
  return sink;
}

void FileLogger::Impl::applyFormatter()
{
  if (!sink)
    return;
  if (formatter)
    sink->set_formatter(std::make_unique<FormatterAdapter>(formatter));
  else
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%Y-%m-%d %H:%M:%S.%e [%l] %s:%# %!  %v"));
}

FileLogger::FileLogger() : FileLogger(defaultLogsDirectory()) {}

FileLogger::FileLogger(std::string logsDirectory) : impl_(std::make_unique<Impl>())
{
  impl_->directory = std::move(logsDirectory);
}

FileLogger::~FileLogger() = default;

const std::string& FileLogger::logsDirectory() const { return impl_->directory; }

void FileLogger::setLogFormatter(std::shared_ptr<const LogFormatter> formatter)
{
  std::lock_guard lock(impl_->mutex);
  impl_->formatter = std::move(formatter);
  impl_->applyFormatter();
}

void FileLogger::setMaximumNumberOfLogFiles(int count)
{
  std::lock_guard lock(impl_->mutex);
  impl_->maximumFiles = count < 0 ? 0 : count;
}

int FileLogger::maximumNumberOfLogFiles() const
{
  std::lock_guard lock(impl_->mutex);
  return impl_->maximumFiles;
}
