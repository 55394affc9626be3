#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The user's data folder, where side-loaded books live, pointed at a folder of one
// test's own until the end of its scope.
class DataHome {
public:
  explicit DataHome(const std::filesystem::path& path)
      : saved_(std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "")
  {
    setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~DataHome() { setenv("XDG_DATA_HOME", saved_.c_str(), 1); }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

private:
  std::string saved_;
};
