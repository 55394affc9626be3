#pragma once

#include "platform/foundation/NSError.h"
#include "platform/update/Appcast.h"

#include <memory>
#include <optional>
#include <string>

class Updater;
class VersionComparison;

// What the updater asks of and reports to the application; every call on the main
// thread. The defaults answer nothing and ignore the reports.
class UpdaterDelegate {
public:
  virtual ~UpdaterDelegate() = default;

  // The feed to read; none keeps the updater's own.
  virtual std::optional<std::string> feedURLString(Updater&) { return std::nullopt; }
  // Null: the updater's own comparison.
  virtual std::shared_ptr<VersionComparison> versionComparator(Updater&) { return nullptr; }

  virtual void didFinishLoading(Updater&, const Appcast&) {}
  virtual void didFindValidUpdate(Updater&, const AppcastItem&) {}
  virtual void updaterDidNotFindUpdate(Updater&) {}
  virtual void updaterDidNotFindUpdate(Updater&, const NSError&) {}
};
