#pragma once

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// A disk that fills up when a test says so. While one is installed, every store the
// framework opens writes its files through it; once fill() is called each write of a
// page fails as on a full disk (SQLITE_FULL), while reads go on, until empty().
// Install it before the store opens.
class FullDisk {
public:
  FullDisk()
  {
    state().original = sqlite3_vfs_find(nullptr);
    auto& shim = state().shim;
    shim = *state().original;
    shim.zName = "lexishelf-full-disk";
    shim.pNext = nullptr;
    shim.xOpen = &open;
    sqlite3_vfs_register(&shim, 1);
  }
  ~FullDisk()
  {
    empty();
    sqlite3_vfs_unregister(&state().shim);
    sqlite3_vfs_register(state().original, 1);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  void fill() { state().full = true; }
  void empty() { state().full = false; }

private:
  // The file's own methods, with writes that fail while the disk is full; the file
  // itself is the real one, so every other method gets what it expects.
  struct Methods {
    const sqlite3_io_methods* original;
    sqlite3_io_methods withFullDisk;
  };
  struct State {
    sqlite3_vfs* original = nullptr;
    sqlite3_vfs shim{};
    std::atomic<bool> full{false};
    std::mutex mutex;
    std::vector<std::unique_ptr<Methods>> methods; // kept: a file may outlive the disk
  };
  static State& state()
  {
    static auto& kept = *new State;
    return kept;
  }

  static const sqlite3_io_methods* originalOf(sqlite3_file* file)
  {
    std::lock_guard lock(state().mutex);
    for (const auto& methods : state().methods)
      if (&methods->withFullDisk == file->pMethods)
        return methods->original;
    return file->pMethods;
  }

  static int write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset)
  {
    if (state().full)
      return SQLITE_FULL;
    return originalOf(file)->xWrite(file, data, size, offset);
  }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
  {
    auto* original = state().original;
    const int result = original->xOpen(original, name, file, flags, outFlags);
    if (result != SQLITE_OK || !file->pMethods)
      return result;
    std::lock_guard lock(state().mutex);
    for (const auto& methods : state().methods)
      if (methods->original == file->pMethods) {
        file->pMethods = &methods->withFullDisk;
        return result;
      }
    auto& added = state().methods.emplace_back(std::make_unique<Methods>(Methods{file->pMethods, *file->pMethods}));
    added->withFullDisk.xWrite = &write;
    file->pMethods = &added->withFullDisk;
    return result;
  }
};
