#pragma once

#include "platform/foundation/Data.h"

#include <string>
#include <vector>

class URL;

// The system's one way to the file system. Paths are texts; operations that can fail
// throw NSError in the NSCocoaErrorDomain (codes NSFile...Error), with the path under
// NSFilePathErrorKey and the system's own error under NSUnderlyingErrorKey, so that
// the error's debugDescription() tells a log reader what went wrong where. A URL
// that is not a file: URL fails with NSFileWriteUnsupportedSchemeError.
class FileManager {
public:
  // FileManager.default
  static FileManager& default_();

  // True when something exists at the path, symbolic links followed (a link whose
  // target is gone exists no more). isDirectory, when given, tells whether it is a
  // folder.
  bool fileExists(const std::string& path) const;
  bool fileExists(const std::string& path, bool* isDirectory) const;

  // With intermediate folders, missing parents are made and an existing folder is no
  // error; without, both are. Something other than a folder in the way is an error.
  void createDirectory(const URL& url, bool withIntermediateDirectories) const;

  // The names of a folder's entries, hidden ones included, without "." and "..", in
  // byte order.
  std::vector<std::string> contentsOfDirectory(const std::string& path) const;

  // Copies a file, or a folder with everything in it; symbolic links are copied as
  // links. An item already at the destination is an error (NSFileWriteFileExistsError)
  // and is left alone. The copy appears at the destination only once complete, so a
  // failure leaves no partial item behind.
  void copyItem(const URL& source, const URL& destination) const;

  // Removes a file, or a folder with everything in it. A symbolic link is removed
  // itself, never what it points to (also inside a removed folder).
  void removeItem(const URL& url) const;

  // True when both paths name one existing file once symbolic links are resolved
  // (a hard link to the same file counts too). False when either does not exist.
  bool isSameFile(const std::string& path, const std::string& otherPath) const;

  // The folder for short-lived files: $TMPDIR, else /tmp; as a directory file: URL.
  URL temporaryDirectory() const;

  // Data.write(to:options: .atomic): the bytes go to a new file beside the target,
  // which then replaces the target in one step, so a reader sees the old contents or
  // the new ones, never a part. A symbolic link at the target is replaced, not
  // followed. A new file gets the usual permissions (0666 less the umask).
  void write(const Data& data, const URL& url) const;

private:
  FileManager() = default;
};
