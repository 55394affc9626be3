#pragma once

#include <string>
#include <vector>

namespace detail {

// What the command line asks the application to open: files (absolute paths, and the
// "unmount:" requests as they stand) and URLs, each in the order given.
struct LaunchArguments {
  std::vector<std::string> files;
  std::vector<std::string> urls;

  bool empty() const { return files.empty() && urls.empty(); }

  // Options (arguments starting with '-', until "--") are not documents. An argument
  // with a URL scheme is a URL unless a file of that name exists; a file: URL names
  // its local file; anything else is a path, taken from the working directory.
  static LaunchArguments parse(const std::vector<std::string>& arguments, const std::string& workingDirectory);

  // What a later start may hand to the running instance: its files, less the "unmount:"
  // requests (no files: logged and ignored), and its URLs of the schemes given (the
  // application's own), each other one dropped with a log line.
  LaunchArguments handedOver(const std::vector<std::string>& handledSchemes) const;
};

} // namespace detail
