#pragma once

#include <memory>
#include <string>

class JQAppConfig;

// The edition's configuration as a session is created with it.
class JQSessionConfig {
public:
  explicit JQSessionConfig(std::shared_ptr<JQAppConfig> appConfig);

  const std::shared_ptr<JQAppConfig>& appConfig() const { return appConfig_; }
  // "<major>.<minor>.<patch>-demo"
  std::string getLexivaneVersion() const;

private:
  std::shared_ptr<JQAppConfig> appConfig_;
};
