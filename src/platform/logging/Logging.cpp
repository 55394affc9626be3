#include "platform/logging/Logging.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestHooks.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"
#include "platform/logging/FileLogger.h"
#include "platform/logging/LogMessage.h"
#include "platform/logging/LogScrubber.h"
#include "platform/logging/detail/FileLoggerImpl.h"
#include "platform/logging/detail/LogCore.h"

#include <spdlog/async.h>
#include <spdlog/async_logger.h>

#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

namespace {

struct State {
  std::mutex mutex;
  std::vector<spdlog::sink_ptr> sinks;
  bool asynchronous = false;
  std::shared_ptr<spdlog::details::thread_pool> pool;
  std::shared_ptr<spdlog::logger> logger;
  std::function<void(const std::string&)> breadcrumbs;
};

State& state();

void resetSinks()
{
  auto& shared = state();
  std::shared_ptr<spdlog::logger> previous;
  std::lock_guard lock(shared.mutex);
  shared.sinks.clear();
  shared.asynchronous = false;
  shared.breadcrumbs = nullptr;
  previous = std::exchange(shared.logger, nullptr);
  shared.pool.reset();
}

State& state()
{
  // Outlives the statics whose destructors still log.
  static auto& instance = TestHooks::clearedBeforeEachTest(*new State, [](State&) { resetSinks(); });
  return instance;
}

// Called with the state's lock held.
std::shared_ptr<spdlog::logger> rebuild(State& shared)
{
  std::shared_ptr<spdlog::logger> logger;
  if (shared.asynchronous) {
    if (!shared.pool)
      shared.pool = std::make_shared<spdlog::details::thread_pool>(8192, 1);
    logger = std::make_shared<spdlog::async_logger>("shared", shared.sinks.begin(), shared.sinks.end(),
                                                    shared.pool, spdlog::async_overflow_policy::block);
    logger->flush_on(spdlog::level::err);
  } else {
    logger = std::make_shared<spdlog::logger>("shared", shared.sinks.begin(), shared.sinks.end());
    logger->flush_on(spdlog::level::trace);
  }
  logger->set_level(spdlog::level::trace);
  shared.logger = logger;
  return logger;
}

std::shared_ptr<spdlog::logger> currentLogger()
{
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  return shared.logger ? shared.logger : rebuild(shared);
}

void addSink(spdlog::sink_ptr sink)
{
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  shared.sinks.push_back(std::move(sink));
  rebuild(shared);
}

spdlog::level::level_enum spdlogLevel(LogLevel level)
{
  switch (level) {
  case LogLevel::error:
    return spdlog::level::err;
  case LogLevel::warning:
    return spdlog::level::warn;
  case LogLevel::info:
    return spdlog::level::info;
  case LogLevel::debug:
    return spdlog::level::debug;
  case LogLevel::verbose:
    break;
  }
  return spdlog::level::trace;
}

std::terminate_handler previousTerminateHandler = nullptr;

[[noreturn]] void flushThenTerminate()
{
  Logging::shutdown();
  if (previousTerminateHandler)
    previousTerminateHandler();
  std::abort();
}

} // namespace

void Logging::start()
{
  static std::once_flag started;
  std::call_once(started, [] {
    std::atexit(&Logging::shutdown);
    previousTerminateHandler = std::set_terminate(&flushThenTerminate);
    MainScheduler::setUncaughtErrorHandler([](const std::string& what) {
      os_log(OSLogType::error, Log::error(), "uncaught exception in main-queue work: %{public}@", what);
    });
  });
}

void Logging::addSystemLogSink() { addSink(logcore::systemLogSink()); }

void Logging::addFileLogger(const std::shared_ptr<FileLogger>& logger) { addSink(logger->impl_->openSink()); }

void Logging::setAsynchronous(bool asynchronous)
{
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  if (shared.asynchronous == asynchronous)
    return;
  shared.asynchronous = asynchronous;
  rebuild(shared);
}

bool Logging::isAsynchronous()
{
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  return shared.asynchronous;
}

void Logging::log(const LogMessage& message)
{
  logcore::Line line{spdlogLevel(message.level), name(message.level), message.message,
                     logcore::intern(message.file), logcore::intern(message.function), message.line,
                     message.timestamp};
  logcore::emit(*currentLogger(), std::move(line));
}

void Logging::setBreadcrumbHandler(std::function<void(const std::string& line)> handler)
{
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  shared.breadcrumbs = std::move(handler);
}

void Logging::addBreadcrumb(const std::string& line)
{
  std::function<void(const std::string&)> handler;
  {
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    handler = shared.breadcrumbs;
  }
  if (handler)
    handler(LogScrubber::scrub(line));
}

void Logging::flush() { currentLogger()->flush(); }

void Logging::shutdown()
{
  auto& shared = state();
  std::shared_ptr<spdlog::details::thread_pool> pool;
  std::shared_ptr<spdlog::logger> logger;
  {
    std::lock_guard lock(shared.mutex);
    logger = shared.logger;
    pool = std::move(shared.pool);
    shared.asynchronous = false;
    if (logger)
      rebuild(shared);
  }
  if (logger)
    logger->flush();
  // The pool's thread drains its queue, the flush included, before it ends.
  logger.reset();
  pool.reset();
}
