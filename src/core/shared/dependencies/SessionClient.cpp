#include "core/shared/dependencies/SessionClient.h"

#include "core/shared/configuration/AppConfiguration.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/lexivane/content/JQHtmlZip.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/remote/JQNetworkLocations.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

namespace {

// The first session the client meets, kept for the process so that every endpoint
// talks to one session even if the framework later answers another. Until there is
// one, each call looks again.
std::shared_ptr<Session> sharedSession(const char* endpoint)
{
  assertMainThread(endpoint);
  static auto& kept = TestHooks::clearedBeforeEachTest(*new std::shared_ptr<Session>);
  if (!kept)
    kept = LexivaneSession::shared();
  return kept;
}

// Runs `notice` on the kept session; nothing without one.
template <class F>
void notify(const char* endpoint, F notice)
{
  if (const auto session = sharedSession(endpoint))
    notice(*session);
}

std::shared_ptr<AppConfiguration> appConfig()
{
  assertMainThread("SessionClient.getAppConfig");
  auto config = std::dynamic_pointer_cast<AppConfiguration>(LexivaneSession::appConfig());
  if (!config)
    os_log(OSLogType::error, Log::general(), "Failed to cast AppConfiguration from LexivaneSession.appConfig");
  return config;
}

Task<std::shared_ptr<JQNetworkLocations>> locations()
{
  const auto session = sharedSession("SessionClient.getLocations");
  if (!session)
    co_return nullptr;
  // Named: g++ 12 destroys a temporary awaited object twice when it fails.
  auto request = session->getLocations();
  co_return co_await request;
}

SessionClient makeLiveSessionClient()
{
  return {
      .getAppConfig = &appConfig,
      .getUser =
          [] {
            const auto session = sharedSession("SessionClient.getUser");
            return session ? session->user() : nullptr;
          },
      .applicationStartup =
          [] { notify("SessionClient.applicationStartup", [](Session& s) { s.applicationStartup(); }); },
      .applicationWillResignActive =
          [] {
            notify("SessionClient.applicationWillResignActive", [](Session& s) { s.applicationWillResignActive(); });
          },
      .applicationDidBecomeActive =
          [] {
            notify("SessionClient.applicationDidBecomeActive", [](Session& s) { s.applicationDidBecomeActive(); });
          },
      .applicationMemoryPressure =
          [] {
            notify("SessionClient.applicationMemoryPressure", [](Session& s) { s.applicationMemoryPressure(); });
          },
      .applicationShutdown =
          [] { notify("SessionClient.applicationShutdown", [](Session& s) { s.applicationShutdown(); }); },
      .getLibraryFolder =
          [] {
            const auto session = sharedSession("SessionClient.getLibraryFolder");
            return session ? session->libraryFolder() : std::string();
          },
      .createLink =
          [](const std::string& text) {
            const auto session = sharedSession("SessionClient.createLink");
            return session ? session->createLink(text) : nullptr;
          },
      .openHtmlZip =
          [](const std::string& path) {
            const auto session = sharedSession("SessionClient.openHtmlZip");
            return session ? session->openHtmlZip(path) : nullptr;
          },
      .getLocations = &locations,
      .getBrand =
          [] {
            const auto session = sharedSession("SessionClient.getBrand");
            return session ? session->brand() : JQBrandKeyEnum{0};
          },
      .getAppVersion =
          [] {
            assertMainThread("SessionClient.getAppVersion");
            const auto config = LexivaneSession::appConfig();
            return config ? config->getAppVersion() : std::string();
          },
      .getLexivaneVersion =
          [] {
            assertMainThread("SessionClient.getLexivaneVersion");
            return LexivaneSession::sessionConfig().getLexivaneVersion();
          },
  };
}

} // namespace

SessionClient DependencyKey<SessionClient>::liveValue()
{
  static const SessionClient shared = makeLiveSessionClient();
  return shared;
}

const SessionClient& session(const DependencyValues& values) { return values.get<SessionClient>(); }

void setSession(DependencyValues& values, SessionClient client) { values.set(std::move(client)); }
