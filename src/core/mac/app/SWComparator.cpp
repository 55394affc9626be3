#include "core/mac/app/SWComparator.h"

#include "core/mac/app/DebugConsole.h"

ComparisonResult SWComparator::compareVersion(const std::string& versionA, const std::string& versionB) const
{
  const bool same = versionA == "1.0" || versionB == "1.0";
  appendToDebugConsole("SWComparator versionA: " + versionA + " versionB: " + versionB +
                       " result: " + (same ? "true" : "false"));
  return same ? ComparisonResult::orderedSame : ComparisonResult::orderedAscending;
}
