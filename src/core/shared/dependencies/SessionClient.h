#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/base/JQBrandKeyEnum.h"

#include <functional>
#include <memory>
#include <string>

class AppConfiguration;
class JQHtmlZip;
class JQLink;
class JQNetworkLocations;
class User;

// The running Lexivane session: the configuration it was configured with, the user,
// the application's life-cycle notices, the library folder, links, HTML zip packages,
// the service locations, the brand key and the version texts. The live value keeps the
// first session it meets for the rest of the process. Main thread.
struct SessionClient {
  std::function<std::shared_ptr<AppConfiguration>()> getAppConfig = unimplemented<std::shared_ptr<AppConfiguration>()>(
      DECLARATION("SessionClient.getAppConfig"), placeholder(std::shared_ptr<AppConfiguration>()));
  std::function<std::shared_ptr<User>()> getUser = unimplemented<std::shared_ptr<User>()>(
      DECLARATION("SessionClient.getUser"), placeholder(std::shared_ptr<User>()));
  std::function<void()> applicationStartup = unimplemented<void()>(DECLARATION("SessionClient.applicationStartup"));
  std::function<void()> applicationWillResignActive =
      unimplemented<void()>(DECLARATION("SessionClient.applicationWillResignActive"));
  std::function<void()> applicationDidBecomeActive =
      unimplemented<void()>(DECLARATION("SessionClient.applicationDidBecomeActive"));
  std::function<void()> applicationMemoryPressure =
      unimplemented<void()>(DECLARATION("SessionClient.applicationMemoryPressure"));
  std::function<void()> applicationShutdown = unimplemented<void()>(DECLARATION("SessionClient.applicationShutdown"));
  std::function<std::string()> getLibraryFolder =
      unimplemented<std::string()>(DECLARATION("SessionClient.getLibraryFolder"), std::string());
  // The text of a URL, handed on unchanged.
  std::function<std::shared_ptr<JQLink>(const std::string&)> createLink =
      unimplemented<std::shared_ptr<JQLink>(const std::string&)>(DECLARATION("SessionClient.createLink"),
                                                                 placeholder(std::shared_ptr<JQLink>()));
  std::function<std::shared_ptr<JQHtmlZip>(const std::string&)> openHtmlZip =
      unimplemented<std::shared_ptr<JQHtmlZip>(const std::string&)>(DECLARATION("SessionClient.openHtmlZip"),
                                                                    placeholder(std::shared_ptr<JQHtmlZip>()));
  // None when the session has no locations; Lexivane's error reaches the caller unchanged.
  std::function<Task<std::shared_ptr<JQNetworkLocations>>()> getLocations =
      unimplemented<Task<std::shared_ptr<JQNetworkLocations>>()>(DECLARATION("SessionClient.getLocations"));
  std::function<JQBrandKeyEnum()> getBrand =
      unimplemented<JQBrandKeyEnum()>(DECLARATION("SessionClient.getBrand"), JQBrandKeyEnum{8});
  std::function<std::string()> getAppVersion =
      unimplemented<std::string()>(DECLARATION("SessionClient.getAppVersion"), std::string("11.0"));
  std::function<std::string()> getLexivaneVersion =
      unimplemented<std::string()>(DECLARATION("SessionClient.getLexivaneVersion"), std::string("3.0.1.5204"));
};

class DependencyValues;
const SessionClient& session(const DependencyValues& values);
void setSession(DependencyValues& values, SessionClient client);

// Tests and previews get the all-default client, made afresh at each read.
template <>
struct DependencyKey<SessionClient> {
  static SessionClient liveValue();
  static SessionClient testValue() { return SessionClient(); }
  static SessionClient previewValue() { return SessionClient(); }
};
