#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Task.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

// A small client of every endpoint form, with values that tell the contexts apart.
struct ProbeClient {
  static constexpr int startupLine = __LINE__ + 1;
  std::function<void()> applicationStartup = unimplemented<void()>(DECLARATION("ProbeClient.applicationStartup"));
  std::function<std::optional<std::string>(int)> lookUp =
      unimplemented<std::optional<std::string>(int)>(DECLARATION("ProbeClient.lookUp"));
  std::function<std::string()> getAppVersion =
      unimplemented<std::string()>(DECLARATION("ProbeClient.getAppVersion"), "11.0");
  std::function<Task<int>()> getLocations = unimplemented<Task<int>()>(DECLARATION("ProbeClient.getLocations"));
  std::function<Task<std::optional<std::string>>()> getSupportUrl =
      unimplemented<Task<std::optional<std::string>>()>(DECLARATION("ProbeClient.getSupportUrl"),
                                                       placeholder(std::optional<std::string>()));
  std::string origin;

  static inline std::atomic<int> valuesBuilt = 0;
};

template <>
struct DependencyKey<ProbeClient> {
  static ProbeClient liveValue() { return made("live"); }
  static ProbeClient testValue() { return made("test"); }
  static ProbeClient previewValue() { return made("preview"); }

  static ProbeClient made(const char* origin)
  {
    ++ProbeClient::valuesBuilt;
    ProbeClient client;
    client.origin = origin;
    return client;
  }
};

// A second key, to show that scopes override keys one by one.
struct OtherClient {
  std::string origin;
};

template <>
struct DependencyKey<OtherClient> {
  static OtherClient liveValue() { return {"live"}; }
  static OtherClient testValue() { return {"test"}; }
  static OtherClient previewValue() { return {"preview"}; }
};
