#include "platform/logging/OSLog.h"

#include "platform/logging/detail/LogCore.h"

#include <map>
#include <mutex>

struct OSLog::Impl {
  std::string subsystem;
  std::string category;
  std::shared_ptr<spdlog::logger> logger;
};

namespace {

std::shared_ptr<OSLog::Impl> sharedHandle(std::string subsystem, std::string category)
{
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<OSLog::Impl>> handles;
  const std::string name = subsystem + "." + category;
  std::lock_guard lock(mutex);
  auto& handle = handles[name];
  if (!handle) {
    auto logger = std::make_shared<spdlog::logger>(name, logcore::systemLogSink());
    logger->set_level(spdlog::level::trace);
    handle = std::make_shared<OSLog::Impl>(OSLog::Impl{std::move(subsystem), std::move(category), logger});
  }
  return handle;
}

spdlog::level::level_enum levelOf(OSLogType type)
{
  switch (type) {
  case OSLogType::default_:
  case OSLogType::info:
    return spdlog::level::info;
  case OSLogType::debug:
    return spdlog::level::debug;
  case OSLogType::error:
    return spdlog::level::err;
  case OSLogType::fault:
    break;
  }
  return spdlog::level::critical;
}

} // namespace

OSLog::OSLog(std::string subsystem, std::string category)
    : impl_(sharedHandle(std::move(subsystem), std::move(category)))
{
}

const std::string& OSLog::subsystem() const { return impl_->subsystem; }
const std::string& OSLog::category() const { return impl_->category; }

void OSLog::write(OSLogType type, const std::string& message) const
{
  logcore::emit(*impl_->logger, {levelOf(type), name(type), message});
}
