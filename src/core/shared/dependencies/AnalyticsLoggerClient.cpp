#include "core/shared/dependencies/AnalyticsLoggerClient.h"

#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/AnalyticsLoggerType.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSError.h"

namespace {

AnalyticsLoggerType* clientLogger(const char* endpoint)
{
  assertMainThread(endpoint);
  return AnalyticsLogger::shared().activeLogger().get();
}

} // namespace

AnalyticsClient DependencyKey<AnalyticsClient>::liveValue()
{
  static const AnalyticsClient shared{
      .log =
          [](AnalyticsEvent event, const AnalyticsParameters& parameters) {
            if (auto* logger = clientLogger("AnalyticsClient.log"))
              logger->logEvent(event, parameters);
          },
      .logNonFatalException =
          [](const NSError& error) {
            if (auto* logger = clientLogger("AnalyticsClient.logNonFatalException"))
              logger->logNonFatalException(error);
          },
      .setUser =
          [](const std::string& userID) {
            if (auto* logger = clientLogger("AnalyticsClient.setUser"))
              logger->setUserID(userID);
          },
  };
  return shared;
}

const AnalyticsClient& analytics(const DependencyValues& values) { return values.get<AnalyticsClient>(); }

void setAnalytics(DependencyValues& values, AnalyticsClient client) { values.set(std::move(client)); }
