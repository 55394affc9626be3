#include "platform/foundation/PrivateStorage.h"

#include <atomic>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool writeFile(const fs::path& file, std::string_view bytes, std::error_code& error)
{
  makeFolder(file.parent_path(), error);
  if (error)
    return false;
  static std::atomic<unsigned> made{0};
  const auto temporary = file.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(made++);
  const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  int failure = 0;
  for (std::size_t written = 0; !failure && written < bytes.size();) {
    const auto count = ::write(out, bytes.data() + written, bytes.size() - written);
    if (count >= 0)
      written += static_cast<std::size_t>(count);
    else if (errno != EINTR)
      failure = errno;
  }
  if (::close(out) != 0 && !failure)
    failure = errno;
  if (!failure && ::rename(temporary.c_str(), file.c_str()) != 0)
    failure = errno;
  if (failure) {
    ::unlink(temporary.c_str());
    error = std::error_code(failure, std::generic_category());
    return false;
  }
  return true;
}

} // namespace PrivateStorage
