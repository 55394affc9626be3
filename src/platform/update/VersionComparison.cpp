#include "platform/update/VersionComparison.h"

#include <cctype>
#include <vector>

namespace {

std::vector<std::string> runs(const std::string& version)
{
  std::vector<std::string> out;
  for (char c : version) {
    const bool digit = std::isdigit(static_cast<unsigned char>(c));
    if (c == '.' || c == '-' || c == '_' || c == ' ') {
      out.emplace_back();
      continue;
    }
    if (out.empty() || out.back().empty() ||
        static_cast<bool>(std::isdigit(static_cast<unsigned char>(out.back().back()))) != digit)
      out.emplace_back();
    out.back() += c;
  }
  std::erase(out, std::string());
  return out;
}

bool numeric(const std::string& run) { return !run.empty() && std::isdigit(static_cast<unsigned char>(run[0])); }

int compareNumbers(std::string a, std::string b)
{
  a.erase(0, std::min(a.find_first_not_of('0'), a.size()));
  b.erase(0, std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

} // namespace

ComparisonResult StandardVersionComparator::compareVersion(const std::string& a, const std::string& b) const
{
  const auto left = runs(a);
  const auto right = runs(b);
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    if (i >= left.size())
      return numeric(right[i]) ? ComparisonResult::orderedAscending : ComparisonResult::orderedDescending;
    if (i >= right.size())
      return numeric(left[i]) ? ComparisonResult::orderedDescending : ComparisonResult::orderedAscending;
    int order = 0;
    if (numeric(left[i]) && numeric(right[i]))
      order = compareNumbers(left[i], right[i]);
    else if (numeric(left[i]) != numeric(right[i]))
      order = numeric(left[i]) ? 1 : -1; // "1.0.1" is newer than "1.0b"
    else
      order = left[i].compare(right[i]) < 0 ? -1 : (left[i] == right[i] ? 0 : 1);
    if (order != 0)
      return order < 0 ? ComparisonResult::orderedAscending : ComparisonResult::orderedDescending;
  }
  return ComparisonResult::orderedSame;
}
