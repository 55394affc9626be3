#pragma once

#include "platform/system/DefaultApplicationRegistry.h"

#include <map>
#include <utility>
#include <vector>

// The registry under test: a table of viewers, and a record of what was set. Starts
// each test with this application installed and no viewer.
class FakeDefaultApplicationRegistry : public DefaultApplicationRegistry {
public:
  static FakeDefaultApplicationRegistry& shared();

  std::optional<std::string> registeredApplicationIdentifier() override { return registered; }
  Task<std::optional<std::string>> defaultViewer(std::string contentType) override;
  Task<bool> setDefaultViewer(std::string contentType, std::string applicationIdentifier) override;

  std::optional<std::string> registered;
  std::map<std::string, std::string> viewers;
  std::vector<std::pair<std::string, std::string>> setCalls;
  void reset();
};
