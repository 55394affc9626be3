#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "platform/lexivane/base/JQAppAnalytics.h"

// Where Lexivane reports its own events and crash context, by name. An event name is
// taken only when it is a catalogue name, exactly; everything goes on to the active
// back-end. Main thread.
class AppAnalytics : public JQAppAnalytics, public AnalyticsLoggable {
public:
  void logLexivaneEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
  void setLexivaneCrashContextString(const std::string& key, const std::string& value) override;
  void setLexivaneCrashContextBool(const std::string& key, bool value) override;
};
