#pragma once

#include <string>

// The outcome of a book's version check.
struct JQBookVersionRecord {
  bool remoteIsNewer = false;
  std::string remoteVersion;
  std::string localVersion; // "" when the book is not on the device
};
