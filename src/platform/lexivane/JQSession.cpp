#include "platform/lexivane/JQSession.h"

#include "platform/lexivane/JQAppConfig.h"
#include "platform/lexivane/JQSessionConfig.h"
#include "platform/lexivane/LexivaneEnvironment.h"
#include "platform/lexivane/LexivaneLog.h"
#include "platform/lexivane/LexivaneSession.h"
#include "platform/lexivane/Session.h"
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
