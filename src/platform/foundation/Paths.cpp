#include "platform/foundation/Paths.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PrivateStorage.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path homeDirectory()
{
  const char* home = std::getenv("HOME");
  if (!home || !fs::path(home).is_absolute())
    throw fs::filesystem_error("HOME is not set to an absolute path", std::make_error_code(std::errc::invalid_argument));
  return home;
}

std::string applicationDirectory(const char* variable, const char* fallbackUnderHome)
{
  const char* value = std::getenv(variable);
  // Relative values are invalid by the XDG rules and are ignored.
  const fs::path base = value && fs::path(value).is_absolute() ? fs::path(value) : homeDirectory() / fallbackUnderHome;
  const fs::path directory = base / Paths::applicationIdentifier();
  std::error_code error;
  PrivateStorage::makeFolder(directory, error);
  if (error)
    throw fs::filesystem_error("cannot make the application's folder", directory, error);
  return directory.string();
}

std::optional<fs::path> userFolder(const char* variable, const char* fallbackUnderHome)
{
  if (variable)
    if (const char* value = std::getenv(variable); value && fs::path(value).is_absolute())
      return fs::path(value);
  const char* home = std::getenv("HOME");
  if (!home || !fs::path(home).is_absolute())
    return std::nullopt;
  return fs::path(home) / fallbackUnderHome;
}

std::optional<std::string> text(const std::optional<fs::path>& path)
{
  return path ? std::optional(path->string()) : std::nullopt;
}

} // namespace

namespace Paths {

std::string applicationIdentifier() { return Bundle::main().bundleIdentifier(); }

std::string dataDirectory() { return applicationDirectory("XDG_DATA_HOME", ".local/share"); }
std::string configDirectory() { return applicationDirectory("XDG_CONFIG_HOME", ".config"); }
std::string cacheDirectory() { return applicationDirectory("XDG_CACHE_HOME", ".cache"); }
std::string stateDirectory() { return applicationDirectory("XDG_STATE_HOME", ".local/state"); }

std::optional<std::string> applicationSupportDirectory() { return text(userFolder("XDG_DATA_HOME", ".local/share")); }
std::optional<std::string> documentsDirectory() { return text(userFolder(nullptr, "Documents")); }

} // namespace Paths
