#include "platform/lexivane/accounts/JQSession.h"

#include "platform/foundation/TestHooks.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/logging/OSLog.h"

#include <exception>

namespace {

std::string& lastFailure()
{
  static auto& failure = TestHooks::clearedBeforeEachTest(*new std::string);
  return failure;
}

std::shared_ptr<Session> failed(std::string reason)
{
  os_log(OSLogType::error, lexivaneLog(), "Unable to create session: %s", reason);
  if (!reason.empty() && reason.back() != '.' && reason.back() != ')')
    reason += '.';
  lastFailure() = std::move(reason);
  return nullptr;
}

} // namespace

std::shared_ptr<Session> JQSession::createSessionWithDelegate(const std::shared_ptr<JQSessionDelegate>&,
                                                              const JQSessionConfig& config)
{
  lastFailure().clear();
  if (auto existing = LexivaneSession::shared())
    return existing;
  const auto& appConfig = config.appConfig();
  if (!appConfig)
    return failed("The application has no configuration");
  try {
    auto session = Session::open(LexivaneSession::environment(appConfig->getAppName()), appConfig,
                                 LexivaneSession::performUpgrade());
    LexivaneSession::setShared(session);
    return session;
  } catch (const LexivaneError& error) {
    return failed(error.message());
  } catch (const std::exception& error) {
    return failed(error.what());
  }
}

const std::string& JQSession::creationFailure() { return lastFailure(); }
