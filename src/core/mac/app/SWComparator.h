#pragma once

#include "platform/update/VersionComparison.h"

// The version order of the version-check service's feed: the service lists only what
// this copy should take, so every listed version counts as newer, except that "1.0" on
// either side counts as the same. Each comparison is written to the debug console.
class SWComparator : public VersionComparison {
public:
  ComparisonResult compareVersion(const std::string& versionA, const std::string& versionB) const override;
};
