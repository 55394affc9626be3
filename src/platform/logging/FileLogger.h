#pragma once

#include <memory>
#include <string>

class LogFormatter;

// The rolling log file: one file a day (rolled at midnight, named
// "<base>_YYYY-MM-DD.log"). When the file opens and at each roll, the oldest files
// of the folder go until no more than the maximum are left, whether or not this
// process wrote them. The file opens when the logger is added to Logging; the
// maximum (0: keep every file) is read then.
class FileLogger {
public:
  // Files in $XDG_STATE_HOME/<app id>/logs/.
  FileLogger();
  explicit FileLogger(std::string logsDirectory);
  ~FileLogger();

  const std::string& logsDirectory() const;

  void setLogFormatter(std::shared_ptr<const LogFormatter> formatter);
  void setMaximumNumberOfLogFiles(int count);
  int maximumNumberOfLogFiles() const;

  struct Impl;

private:
  friend class Logging;
  std::unique_ptr<Impl> impl_;
};
