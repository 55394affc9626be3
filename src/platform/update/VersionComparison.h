#pragma once

#include "platform/foundation/LocalizedCompare.h"

#include <string>

// Orders two version texts: ascending when b is newer than a.
class VersionComparison {
public:
  virtual ~VersionComparison() = default;
  virtual ComparisonResult compareVersion(const std::string& a, const std::string& b) const = 0;
};

// The updater's own order: runs of digits compare by value, other runs as text, and a
// version that goes on is newer: "1.10" > "1.9", "1.9.1" > "1.9".
class StandardVersionComparator : public VersionComparison {
public:
  ComparisonResult compareVersion(const std::string& a, const std::string& b) const override;
};
