#pragma once

#include <functional>
#include <memory>
#include <string>

class FileLogger;
struct LogMessage;

// The logging framework's shared logger. Its sinks are the system log (when added)
// and rolling file loggers. Lines are written synchronously unless asynchronous
// logging is on; then one background thread writes them and shutdown() (also run at
// exit and on terminate, once start() ran) waits for the last of them.
class Logging {
public:
  // Flush at exit and on terminate.
  static void start();

  static void addSystemLogSink();
  static void addFileLogger(const std::shared_ptr<FileLogger>& logger);

  static void setAsynchronous(bool asynchronous);
  static bool isAsynchronous();

  // Safe from any thread; the message is written as given, never read as a format.
  static void log(const LogMessage& message);

  // Where logDebug's breadcrumb lines go (the crash reporter's log).
  static void setBreadcrumbHandler(std::function<void(const std::string& line)> handler);
  static void addBreadcrumb(const std::string& line);

  static void flush();
  static void shutdown();
};
