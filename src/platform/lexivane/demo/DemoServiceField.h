#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A value read from service.json together with the path that names it, so that every
// complaint about it says where it is. Absent keys and JSON null count as missing.
class DemoServiceField {
public:
  DemoServiceField(const nlohmann::json& value, std::string path);

  const std::string& path() const;
  [[noreturn]] void fail(const std::string& problem) const;

  DemoServiceField operator[](const char* key) const; // a member that must be there
  std::optional<DemoServiceField> optional(const char* key) const;

  std::string text() const;
  std::string nonEmptyText() const;
  long long integer(long long min, long long max) const;
  double number() const;
  bool boolean() const;
  std::vector<DemoServiceField> elements() const;
  std::vector<std::pair<std::string, DemoServiceField>> members() const;

  // Optional members with the value they take when missing.
  std::string text(const char* key, const std::string& fallback) const;
  bool boolean(const char* key, bool fallback) const;
  std::vector<DemoServiceField> elements(const char* key) const;

private:
  const nlohmann::json* value_;
  std::string path_;
};
