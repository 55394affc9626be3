#pragma once

#include <any>
#include <map>
#include <string>

inline const std::string kCIInputRadiusKey = "inputRadius";

// A named image filter with its parameters. Only carried, never applied.
class CIFilter {
public:
  explicit CIFilter(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void setDefaults();
  void setValue(std::any value, const std::string& key) { values_[key] = std::move(value); }
  std::any value(const std::string& key) const;

private:
  std::string name_;
  std::map<std::string, std::any> values_;
};
