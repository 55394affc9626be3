#pragma once

#include <memory>

class AnalyticsLoggerType;

// The process's one holder of the active analytics back-end. Until the application
// installs one, every analytics call does nothing and its event is lost, not queued.
class AnalyticsLogger {
public:
  static AnalyticsLogger& shared();

  // Installs `logger` when none is installed yet; the first one stays for the process.
  static void setActiveLogger(std::shared_ptr<AnalyticsLoggerType> logger);

  // Main thread.
  const std::shared_ptr<AnalyticsLoggerType>& activeLogger() const { return activeLogger_; }

private:
  std::shared_ptr<AnalyticsLoggerType> activeLogger_;
};
