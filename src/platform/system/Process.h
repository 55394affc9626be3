#pragma once

#include <string>
#include <vector>

// Starts programs without waiting for them: the relaunch after a settings change.
class Process {
public:
  struct Launch {
    std::string launchPath;
    std::vector<std::string> arguments;
    bool operator==(const Launch&) const = default;
  };

  // Starts the program detached, with exactly these arguments and no shell; false when
  // it could not be started. Under test nothing starts: the launch is recorded.
  static bool launchedProcess(const std::string& launchPath, const std::vector<std::string>& arguments);
  static const std::vector<Launch>& recordedLaunches();

  // The running executable, as it was started (links not followed).
  static std::string applicationFilePath();
  // True when the path reaches its file through a symbolic link, i.e. differs from its
  // real path.
  static bool isTranslocated(const std::string& path);
};
