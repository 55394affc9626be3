#include "platform/lexivane/accounts/JQSessionConfig.h"

#include <utility>

JQSessionConfig::JQSessionConfig(std::shared_ptr<JQAppConfig> appConfig) : appConfig_(std::move(appConfig)) {}

std::string JQSessionConfig::getLexivaneVersion() const
{
  return "1.0.0-demo";
}
