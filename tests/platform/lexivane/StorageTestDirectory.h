#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

// A fresh directory under the temporary folder, removed with its contents at the end.
class StorageTestDirectory {
public:
  StorageTestDirectory()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "lexivane-store-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    path_ = pattern;
  }
  ~StorageTestDirectory()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  StorageTestDirectory(const StorageTestDirectory&) = delete;
  StorageTestDirectory& operator=(const StorageTestDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path databaseFile() const { return path_ / "lexivane.sqlite"; }

private:
  std::filesystem::path path_;
};
