#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"

#include <functional>

class URL;

// The workspace: opens a URL with the user's default handler for its scheme.
struct AppClient {
  std::function<void(const URL&)> openExternalBrowser =
      unimplemented<void(const URL&)>(DECLARATION("AppClient.openExternalBrowser"));
};

class DependencyValues;
const AppClient& app(const DependencyValues& values);
void setApp(DependencyValues& values, AppClient client);

// The live value opens through the URL opener, whose policy lets only web, mail and
// the application's own resource URLs through; its answer is not looked at. The test
// and preview values record the URL instead of opening a browser.
template <>
struct DependencyKey<AppClient> {
  static AppClient liveValue();
  static AppClient testValue();
  static AppClient previewValue() { return testValue(); }
};
