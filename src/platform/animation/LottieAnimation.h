#pragma once

#include <memory>
#include <string>

// A vector animation from the application's resources (resources/animations/<name>.json).
class LottieAnimation {
public:
  // None when there is no such resource.
  static std::shared_ptr<LottieAnimation> named(const std::string& name);

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

  LottieAnimation(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

private:
  std::string name_;
  std::string path_;
};
