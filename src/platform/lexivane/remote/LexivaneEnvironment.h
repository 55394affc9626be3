#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/remote/RemoteService.h"

#include <functional>
#include <string>

// Where the framework keeps its data, which clock stamps it and which remote service it
// talks to. Work and delays run on the process's main scheduler and worker pool, which
// tests replace themselves.
struct LexivaneEnvironment {
  // lexivane.sqlite and Library/
  std::string dataDirectory;
  // Covers, thumbnails, figures, print pages; safe to delete.
  std::string cacheDirectory;
  // Wall-clock time for stored stamps (token expiry, sign-in time).
  std::function<Date()> clock;
  // Opens the remote side when a session is created.
  RemoteService::Factory remoteService;

  // The XDG data and cache folders plus "<appName>/lexivane", Date::now and the remote
  // service the application ships with.
  static LexivaneEnvironment defaults(const std::string& appName);
};
