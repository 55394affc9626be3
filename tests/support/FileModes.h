#pragma once

#include <filesystem>

#include <sys/stat.h>

// The permission bits of a path, its link not followed; -1 when nothing is there.
inline int modeOf(const std::filesystem::path& path)
{
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The usual desktop umask (group and others may read) for the life of a test, so that
// whatever the machine's own, files are made as a user's session would make them.
class UsualUmask {
public:
  UsualUmask() : saved_(::umask(022)) {}
  ~UsualUmask() { ::umask(saved_); }
  UsualUmask(const UsualUmask&) = delete;
  UsualUmask& operator=(const UsualUmask&) = delete;

private:
  mode_t saved_;
};
