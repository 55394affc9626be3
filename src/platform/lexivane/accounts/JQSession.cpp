#include "platform/lexivane/accounts/JQSession.h"

#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/logging/OSLog.h"

#include <exception>

std::shared_ptr<Session> JQSession::createSessionWithDelegate(const std::shared_ptr<JQSessionDelegate>&,
                                                              const JQSessionConfig& config)
{
  if (auto existing = LexivaneSession::shared())
    return existing;
  const auto& appConfig = config.appConfig();
  if (!appConfig) {
    os_log(OSLogType::error, lexivaneLog(), "Unable to create session: no configuration");
    return nullptr;
  }
  try {
    auto session = Session::open(LexivaneSession::environment(appConfig->getAppName()), appConfig,
                                 LexivaneSession::performUpgrade());
    LexivaneSession::setShared(session);
    return session;
  } catch (const std::exception& error) {
    os_log(OSLogType::error, lexivaneLog(), "Unable to create session: %s", std::string(error.what()));
    return nullptr;
  }
}
