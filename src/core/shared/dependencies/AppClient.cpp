#include "core/shared/dependencies/AppClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URLOpener.h"

namespace {

AppClient openingThrough(URLOpener& (*opener)())
{
  return {.openExternalBrowser = [opener](const URL& url) {
    assertMainThread("AppClient.openExternalBrowser");
    opener().open(url);
  }};
}

URLOpener& recordingOpener() { return TestURLOpener::shared(); }

} // namespace

AppClient DependencyKey<AppClient>::liveValue()
{
  static const AppClient shared = openingThrough(&URLOpener::shared);
  return shared;
}

AppClient DependencyKey<AppClient>::testValue()
{
  static const AppClient shared = openingThrough(&recordingOpener);
  return shared;
}

const AppClient& app(const DependencyValues& values) { return values.get<AppClient>(); }

void setApp(DependencyValues& values, AppClient client) { values.set(std::move(client)); }
