#include "platform/analytics/AnalyticsRecordFile.h"

#include "platform/foundation/NSError.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateStorage.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogScrubber.h"
#include "platform/logging/OSLog.h"

#include <nlohmann/json.hpp>
#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

struct AnalyticsRecordFile::Impl {
  std::string path;
  std::shared_ptr<spdlog::logger> writer;
};

namespace {

constexpr std::size_t maximumFileSize = 1024 * 1024;
constexpr std::size_t olderFilesKept = 1;

std::string clean(const std::string& text) { return LogScrubber::scrub(text); }

std::string stateDirectory()
{
  try {
    return Paths::stateDirectory();
  } catch (const std::exception&) {
    return {}; // the constructor reports the file it cannot write
  }
}

nlohmann::json valueOf(const AnalyticsValue& value)
{
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
          return clean(v);
        else
          return v;
      },
      value);
}

std::string utcNow()
{
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

} // namespace

AnalyticsRecordFile::AnalyticsRecordFile() : AnalyticsRecordFile(stateDirectory()) {}

AnalyticsRecordFile::AnalyticsRecordFile(std::string directory) : impl_(std::make_unique<Impl>())
{
  impl_->path = (fs::path(directory) / "analytics.jsonl").string();
  // Analytics never fails its caller: without a file the record keeps nothing.
  try {
    if (directory.empty())
      throw std::runtime_error("there is no state folder");
    std::error_code error;
    PrivateStorage::makeFolder(directory, error);
    if (error)
      throw fs::filesystem_error("cannot make its folder", directory, error);
    // The record and its older files are the user's alone.
    for (std::size_t older = 1; older <= olderFilesKept; ++older)
      PrivateStorage::restrictFile(impl_->path + "." + std::to_string(older));
    spdlog::file_event_handlers handlers;
    handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) { PrivateStorage::restrictFile(file); };
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(impl_->path, maximumFileSize, olderFilesKept,
                                                                        false, handlers);
    impl_->writer = std::make_shared<spdlog::logger>("analytics", std::move(sink));
    impl_->writer->set_pattern("%v");
    impl_->writer->set_level(spdlog::level::trace);
    impl_->writer->flush_on(spdlog::level::trace);
  } catch (const std::exception& error) {
    os_log(OSLogType::error, Log::error(), "The analytics record %{public}@ cannot be written: %{public}@", impl_->path,
           std::string(error.what()));
  }
}

AnalyticsRecordFile::~AnalyticsRecordFile() = default;

const std::string& AnalyticsRecordFile::path() const { return impl_->path; }

namespace {

void write(const std::shared_ptr<spdlog::logger>& writer, nlohmann::json line)
{
  if (!writer)
    return;
  line["time"] = utcNow();
  writer->info(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

void AnalyticsRecordFile::logEvent(const std::string& name, const AnalyticsParameters& parameters)
{
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : parameters)
    values[clean(key)] = valueOf(value);
  write(impl_->writer, {{"call", "logEvent"}, {"name", clean(name)}, {"parameters", std::move(values)}});
}

void AnalyticsRecordFile::setAnalyticsUserId(const std::string& userId)
{
  write(impl_->writer, {{"call", "setAnalyticsUserId"}, {"userId", clean(userId)}});
}

void AnalyticsRecordFile::setCrashReporterUserId(const std::string& userId)
{
  write(impl_->writer, {{"call", "setCrashReporterUserId"}, {"userId", clean(userId)}});
}

void AnalyticsRecordFile::setUserProperty(const std::string& value, const std::string& name)
{
  write(impl_->writer, {{"call", "setUserProperty"}, {"name", clean(name)}, {"value", clean(value)}});
}

void AnalyticsRecordFile::setCrashKey(const std::string& key, const CrashKeyValue& value)
{
  nlohmann::json stored = std::holds_alternative<bool>(value) ? nlohmann::json(std::get<bool>(value))
                                                              : nlohmann::json(clean(std::get<std::string>(value)));
  write(impl_->writer, {{"call", "setCrashKey"}, {"key", clean(key)}, {"value", std::move(stored)}});
}

void AnalyticsRecordFile::addBreadcrumb(const std::string& line)
{
  write(impl_->writer, {{"call", "addBreadcrumb"}, {"line", clean(line)}});
}

void AnalyticsRecordFile::recordNonFatal(const NSError& error)
{
  write(impl_->writer, {{"call", "recordNonFatal"},
                         {"domain", clean(error.domain())},
                         {"code", error.code()},
                         {"description", clean(error.localizedDescription())}});
}
