#pragma once

#include <string>

class OSLog;

// The shared system-log handles, one per category, under the application's id. Each
// is made on first use and kept for the process; usable from any thread.
class Log {
public:
  static const std::string& subsystem();

  static const OSLog& general();
  static const OSLog& preservation();
  static const OSLog& restoration();
  static const OSLog& warning();
  static const OSLog& error();
  static const OSLog& pointsOfInterest();
  static const OSLog& dynamicTracing();
};
