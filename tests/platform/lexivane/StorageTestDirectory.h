#pragma once

#include "support/TemporaryDirectory.h"

// A temporary directory for a store.
class StorageTestDirectory : public TemporaryDirectory {
public:
  StorageTestDirectory() : TemporaryDirectory("lexivane-store") {}

  std::filesystem::path databaseFile() const { return path() / "lexivane.sqlite"; }
};
