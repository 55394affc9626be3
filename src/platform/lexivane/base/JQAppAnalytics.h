#pragma once

#include <map>
#include <string>

// Where the framework sends its own analytics events and crash context; implemented by
// the system and called on the main thread.
class JQAppAnalytics {
public:
  virtual ~JQAppAnalytics() = default;

  virtual void logLexivaneEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
  virtual void setLexivaneCrashContextString(const std::string& key, const std::string& value) = 0;
  virtual void setLexivaneCrashContextBool(const std::string& key, bool value) = 0;
};
