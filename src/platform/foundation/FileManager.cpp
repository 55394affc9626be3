#include "platform/foundation/FileManager.h"

#include "platform/foundation/NSError.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UUID.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum class Operation { read, create, copy, remove, write };

std::string quotedName(const std::string& path)
{
  const std::string name = fs::path(path).filename().string();
  return "\u201C" + (name.empty() ? path : name) + "\u201D";
}

long codeFor(Operation operation, int error)
{
  const bool missing = error == ENOENT;
  const bool denied = error == EACCES || error == EPERM || error == EROFS;
  if (operation == Operation::read)
    return missing ? NSFileReadNoSuchFileError : denied ? NSFileReadNoPermissionError : NSFileReadUnknownError;
  if (missing)
    return NSFileNoSuchFileError;
  if (denied)
    return NSFileWriteNoPermissionError;
  if (error == EEXIST)
    return NSFileWriteFileExistsError;
  if (error == ENOSPC || error == EDQUOT)
    return NSFileWriteOutOfSpaceError;
  return NSFileWriteUnknownError;
}

// Texts in the platform's words. `other` is the destination of a copy.
std::string descriptionFor(Operation operation, long code, const std::string& path, const std::string& other)
{
  const std::string name = quotedName(path);
  const std::string folder = quotedName(fs::path(other).parent_path().string());
  switch (operation) {
  case Operation::read:
    if (code == NSFileReadNoSuchFileError)
      return "The file " + name + " couldn\u2019t be opened because there is no such file.";
    if (code == NSFileReadNoPermissionError)
      return "The file " + name + " couldn\u2019t be opened because you don\u2019t have permission to view it.";
    return "The file " + name + " couldn\u2019t be opened.";
  case Operation::copy:
    if (code == NSFileWriteFileExistsError)
      return name + " couldn\u2019t be copied to " + folder + " because an item with the same name already exists.";
    if (code == NSFileWriteNoPermissionError)
      return name + " couldn\u2019t be copied because you don\u2019t have permission to access " + folder + ".";
    if (code == NSFileWriteOutOfSpaceError)
      return name + " couldn\u2019t be copied to " + folder + " because there isn\u2019t enough space.";
    return name + " couldn\u2019t be copied to " + folder + ".";
  case Operation::remove:
    if (code == NSFileNoSuchFileError)
      return name + " couldn\u2019t be removed because it doesn\u2019t exist.";
    if (code == NSFileWriteNoPermissionError)
      return name + " couldn\u2019t be removed because you don\u2019t have permission to access it.";
    return name + " couldn\u2019t be removed.";
  case Operation::create:
  case Operation::write:
    break;
  }
  const std::string what = operation == Operation::create ? "The folder " : "The file ";
  switch (code) {
  case NSFileNoSuchFileError:
    return what + name + " couldn\u2019t be saved because the folder it belongs in doesn\u2019t exist.";
  case NSFileWriteNoPermissionError:
    return std::string("You don\u2019t have permission to save the ") +
           (operation == Operation::create ? "folder " : "file ") + name + ".";
  case NSFileWriteFileExistsError:
    return what + name + " couldn\u2019t be saved because a file with the same name already exists.";
  case NSFileWriteOutOfSpaceError:
    return what + name + " couldn\u2019t be saved because there isn\u2019t enough space.";
  case NSFileWriteUnsupportedSchemeError:
    return what + name + " couldn\u2019t be saved because the specified URL type isn\u2019t supported.";
  default:
    return what + name + " couldn\u2019t be saved.";
  }
}

// `path` is the item the failure concerns; `destination` the other end of a copy.
NSError fileError(Operation operation, int error, const std::string& path, const std::string& destination = {})
{
  const long code = codeFor(operation, error);
  NSError::UserInfo userInfo{{NSFilePathErrorKey, path}};
  if (!destination.empty())
    userInfo.emplace("NSDestinationFilePath", destination);
  const NSError underlying(NSPOSIXErrorDomain, error, std::strerror(error), NSError::UserInfo{});
  userInfo.emplace(NSUnderlyingErrorKey, underlying.description());
  return NSError(NSCocoaErrorDomain, code, descriptionFor(operation, code, path, destination), std::move(userInfo));
}

std::string filePath(const URL& url, Operation operation)
{
  if (!url.isFileURL()) {
    const long code = NSFileWriteUnsupportedSchemeError;
    const std::string text = url.absoluteString();
    throw NSError(NSCocoaErrorDomain, code, descriptionFor(operation, code, text, {}),
                  NSError::UserInfo{{"NSURL", text}});
  }
  return url.path();
}

bool lexists(const std::string& path, struct stat& status) { return ::lstat(path.c_str(), &status) == 0; }

// A name beside `target` that no one else uses: hidden, and ending in neither the
// target's name nor its extension, so that folder scans pass over it.
fs::path temporarySibling(const fs::path& target)
{
  return target.parent_path() / ("." + target.filename().string() + "." + UUID().uuidString() + ".partial");
}

// rename(2) that fails with EEXIST instead of replacing.
int renameNoReplace(const fs::path& from, const fs::path& to)
{
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS)
    return errno;
  // A file system without the flag: check, then rename (a narrow race is left).
  struct stat status;
  if (lexists(to.string(), status))
    return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool isAtOrBelow(const fs::path& path, const fs::path& folder)
{
  const auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

// Copies `source` (of the given kind) to the new name `to`; answers errno or 0.
int copyTo(const fs::path& source, const struct stat& status, const fs::path& to)
{
  std::error_code error;
  if (S_ISLNK(status.st_mode)) {
    const auto target = fs::read_symlink(source, error);
    if (!error)
      fs::create_symlink(target, to, error);
  } else if (S_ISDIR(status.st_mode)) {
    fs::create_directory(to, error);
    if (!error)
      fs::copy(source, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error)
      fs::permissions(to, static_cast<fs::perms>(status.st_mode & 07777), error);
  } else if (S_ISREG(status.st_mode)) {
    fs::copy_file(source, to, fs::copy_options::none, error);
  } else {
    return ENOTSUP;
  }
  return error.value();
}

} // namespace

FileManager& FileManager::default_()
{
  static FileManager manager;
  return manager;
}

bool FileManager::fileExists(const std::string& path) const { return fileExists(path, nullptr); }

bool FileManager::fileExists(const std::string& path, bool* isDirectory) const
{
  struct stat status;
  const bool exists = !path.empty() && ::stat(path.c_str(), &status) == 0;
  if (isDirectory)
    *isDirectory = exists && S_ISDIR(status.st_mode);
  return exists;
}

void FileManager::createDirectory(const URL& url, bool withIntermediateDirectories) const
{
  const std::string path = filePath(url, Operation::create);
  struct stat status;
  if (withIntermediateDirectories && ::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode))
      return;
    throw fileError(Operation::create, EEXIST, path);
  }
  if (!withIntermediateDirectories) {
    if (::mkdir(path.c_str(), 0777) != 0)
      throw fileError(Operation::create, errno, path);
    return;
  }
  std::error_code error;
  fs::create_directories(path, error);
  if (error)
    throw fileError(Operation::create, error.value(), path);
}

std::vector<std::string> FileManager::contentsOfDirectory(const std::string& path) const
{
  DIR* directory = ::opendir(path.c_str());
  if (!directory)
    throw fileError(Operation::read, errno, path);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.push_back(name);
  }
  const int error = errno;
  ::closedir(directory);
  if (error)
    throw fileError(Operation::read, error, path);
  std::sort(names.begin(), names.end());
  return names;
}

void FileManager::copyItem(const URL& source, const URL& destination) const
{
  const std::string from = filePath(source, Operation::copy);
  const std::string to = filePath(destination, Operation::copy);
  struct stat status;
  if (!lexists(from, status))
    throw fileError(Operation::read, errno, from);
  struct stat existing;
  if (lexists(to, existing))
    throw fileError(Operation::copy, EEXIST, from, to);
  const fs::path target = fs::absolute(to);
  if (S_ISDIR(status.st_mode)) {
    // A folder copied into itself would never end.
    std::error_code ignored;
    const fs::path realParent = fs::weakly_canonical(target.parent_path(), ignored);
    const fs::path realSource = fs::canonical(from, ignored);
    if (!realParent.empty() && !realSource.empty() && isAtOrBelow(realParent, realSource))
      throw fileError(Operation::copy, EINVAL, from, to);
  }
  const fs::path partial = temporarySibling(target);
  int error = copyTo(from, status, partial);
  if (!error)
    error = renameNoReplace(partial, target);
  if (error) {
    std::error_code ignored;
    fs::remove_all(partial, ignored);
    throw fileError(Operation::copy, error, from, to);
  }
}

void FileManager::removeItem(const URL& url) const
{
  const std::string path = filePath(url, Operation::remove);
  struct stat status;
  if (!lexists(path, status))
    throw fileError(Operation::remove, errno, path);
  if (S_ISDIR(status.st_mode)) {
    // remove_all never follows a link, at the top or inside.
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
      throw fileError(Operation::remove, error.value(), path);
  } else if (::unlink(path.c_str()) != 0) {
    throw fileError(Operation::remove, errno, path);
  }
}

bool FileManager::isSameFile(const std::string& path, const std::string& otherPath) const
{
  struct stat first;
  struct stat second;
  return ::stat(path.c_str(), &first) == 0 && ::stat(otherPath.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

URL FileManager::temporaryDirectory() const
{
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  return URL::fileURL(error ? std::string("/tmp") : folder.string(), true);
}

void FileManager::write(const Data& data, const URL& url) const
{
  const std::string path = filePath(url, Operation::write);
  if (url.hasDirectoryPath())
    throw fileError(Operation::write, EISDIR, path);
  const fs::path target = fs::absolute(path);
  const fs::path partial = temporarySibling(target);
  const int file = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file < 0)
    throw fileError(Operation::write, errno, path);
  int error = 0;
  std::size_t written = 0;
  while (!error && written < data.size()) {
    const auto count = ::write(file, data.data() + written, data.size() - written);
    if (count >= 0)
      written += static_cast<std::size_t>(count);
    else if (errno != EINTR)
      error = errno;
  }
  if (!error && ::fsync(file) != 0)
    error = errno;
  if (::close(file) != 0 && !error)
    error = errno;
  if (!error && ::rename(partial.c_str(), target.c_str()) != 0)
    error = errno;
  if (error) {
    ::unlink(partial.c_str());
    throw fileError(Operation::write, error, path);
  }
}
