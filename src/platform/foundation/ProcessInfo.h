#pragma once

#include <string>

// Facts about the running process and the system it runs on.
class ProcessInfo {
public:
  static ProcessInfo& processInfo();

  // The system's name and version with the kernel's, for logs and user agents:
  // "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-18-amd64)".
  std::string operatingSystemVersionString() const;

private:
  ProcessInfo() = default;
};
