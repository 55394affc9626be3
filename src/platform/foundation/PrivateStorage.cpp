#include "platform/foundation/PrivateStorage.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace PrivateStorage {

namespace {

constexpr mode_t groupAndOthers = S_IRWXG | S_IRWXO;

void restrict(const fs::path& path)
{
  struct stat status;
  if (::lstat(path.c_str(), &status) == 0 && !S_ISLNK(status.st_mode) && (status.st_mode & groupAndOthers) != 0)
    ::chmod(path.c_str(), status.st_mode & 07777 & ~groupAndOthers);
}

} // namespace

void makeFolder(const fs::path& folder, std::error_code& error)
{
  error.clear();
  fs::path made;
  for (const auto& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      error = std::error_code(errno, std::generic_category());
      return;
    }
  }
  if (!fs::is_directory(folder, error)) {
    if (!error)
      error = std::make_error_code(std::errc::not_a_directory);
    return;
  }
  restrict(folder);
}

void restrictFile(const fs::path& file) { restrict(file); }

void restrictFile(std::FILE* open)
{
  struct stat status;
  const int descriptor = open ? ::fileno(open) : -1;
  if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && (status.st_mode & groupAndOthers) != 0)
    ::fchmod(descriptor, status.st_mode & 07777 & ~groupAndOthers);
}

void restrictFilesIn(const fs::path& folder)
{
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    if (entry->is_regular_file(error))
      restrict(entry->path());
}

} // namespace PrivateStorage
