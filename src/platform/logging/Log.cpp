#include "platform/logging/Log.h"

#include "platform/foundation/Bundle.h"
#include "platform/logging/OSLog.h"

namespace {

const OSLog& handle(const char* category)
{
  // Leaked on purpose: loggers may be used from destructors of other statics.
  return *new OSLog(Log::subsystem(), category);
}

} // namespace

const std::string& Log::subsystem()
{
  static const std::string identifier = [] {
    try {
      return Bundle::main().bundleIdentifier();
    } catch (const BundleError&) {
      return std::string("org.lexishelf.reader"); // logging must work in a broken build too
    }
  }();
  return identifier;
}

const OSLog& Log::general()
{
  static const OSLog& log = handle("general");
  return log;
}

const OSLog& Log::preservation()
{
  static const OSLog& log = handle("preservation");
  return log;
}

const OSLog& Log::restoration()
{
  static const OSLog& log = handle("restoration");
  return log;
}

const OSLog& Log::warning()
{
  static const OSLog& log = handle("warning");
  return log;
}

const OSLog& Log::error()
{
  static const OSLog& log = handle("error");
  return log;
}

const OSLog& Log::pointsOfInterest()
{
  static const OSLog& log = handle("PointsOfInterest");
  return log;
}

const OSLog& Log::dynamicTracing()
{
  static const OSLog& log = handle("DynamicTracing");
  return log;
}
