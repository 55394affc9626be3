#include "platform/logging/FileLogger.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateStorage.h"

#include "platform/logging/Log.h"
#include "platform/logging/LogMessage.h"
#include "platform/logging/detail/FileLoggerImpl.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/daily_file_sink.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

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

std::chrono::system_clock::time_point nextLocalMidnight(std::chrono::system_clock::time_point after)
{
  const std::time_t seconds = std::chrono::system_clock::to_time_t(after);
  std::tm local{};
  localtime_r(&seconds, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  local.tm_mday += 1;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// Each file the sink opens (a new day's, or today's again) is the user's alone.
spdlog::file_event_handlers privateFiles()
{
  spdlog::file_event_handlers handlers;
  handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) { PrivateStorage::restrictFile(file); };
  return handlers;
}

// "<stem>_YYYY-MM-DD.log", the names the daily sink gives its files.
bool isDailyFileName(const std::string& name, const std::string& stem)
{
  constexpr std::string_view date = "YYYY-MM-DD";
  const std::string_view suffix = ".log";
  if (name.size() != stem.size() + 1 + date.size() + suffix.size() || !name.starts_with(stem + "_") ||
      !name.ends_with(suffix))
    return false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    const char c = name[stem.size() + 1 + i];
    if (date[i] == '-' ? c != '-' : !std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

// One file a day, and at most `maximumFiles` of them in the folder. spdlog's daily
// sink deletes old files only when it rolls, and counts back only an unbroken run of
// days, so a process started afresh each day would let the folder grow for ever: this
// sink prunes the folder itself, when it opens and at each roll.
class PruningDailyFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
  PruningDailyFileSink(std::filesystem::path directory, std::string stem, int maximumFiles)
      : directory_(std::move(directory)), stem_(std::move(stem)), maximumFiles_(maximumFiles),
        file_((directory_ / (stem_ + ".log")).string(), 0, 0, false, 0, privateFiles()),
        nextRoll_(nextLocalMidnight(std::chrono::system_clock::now()))
  {
    prune();
  }

protected:
  void sink_it_(const spdlog::details::log_msg& msg) override
  {
    file_.log(msg);
    if (msg.time >= nextRoll_) {
      nextRoll_ = nextLocalMidnight(msg.time);
      prune();
    }
  }
  void flush_() override { file_.flush(); }
  void set_pattern_(const std::string& pattern) override { file_.set_pattern(pattern); }
  void set_formatter_(std::unique_ptr<spdlog::formatter> formatter) override { file_.set_formatter(std::move(formatter)); }

private:
  // Keeps the file being written and the newest others, up to the maximum.
  void prune()
  {
    if (maximumFiles_ <= 0)
      return;
    const std::string current = std::filesystem::path(file_.filename()).filename().string();
    std::vector<std::string> others;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(directory_, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (name != current && isDailyFileName(name, stem_))
        others.push_back(name);
    }
    const std::size_t keep = static_cast<std::size_t>(maximumFiles_ - 1);
    if (others.size() <= keep)
      return;
    std::sort(others.begin(), others.end()); // the dates sort as the names do
    for (std::size_t i = 0; i + keep < others.size(); ++i)
      std::filesystem::remove(directory_ / others[i], error);
  }

  std::filesystem::path directory_;
  std::string stem_;
  int maximumFiles_;
  spdlog::sinks::daily_file_sink_st file_;
  std::chrono::system_clock::time_point nextRoll_;
};

} // namespace

std::shared_ptr<spdlog::sinks::sink> FileLogger::Impl::openSink()
{
  std::lock_guard lock(mutex);
  if (!sink) {
    std::error_code error;
    PrivateStorage::makeFolder(directory, error);
    if (error)
      throw std::filesystem::filesystem_error("cannot make the logs folder", directory, error);
    PrivateStorage::restrictFilesIn(directory);
    sink = std::make_shared<PruningDailyFileSink>(directory, Log::subsystem(), maximumFiles);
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
