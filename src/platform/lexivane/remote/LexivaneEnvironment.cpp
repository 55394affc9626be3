#include "platform/lexivane/remote/LexivaneEnvironment.h"

#include "platform/foundation/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// $variable when it holds an absolute path, else `fallback` under the home folder.
fs::path baseDirectory(const char* variable, const char* fallback)
{
  const char* value = std::getenv(variable);
  if (value && fs::path(value).is_absolute())
    return value;
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "") / fallback;
}

// The name becomes a folder: anything that is not one plain name takes the
// application's identifier instead.
std::string folderName(const std::string& appName)
{
  const fs::path name(appName);
  if (appName.empty() || name.has_parent_path() || appName == "." || appName == "..")
    return Paths::applicationIdentifier();
  return appName;
}

} // namespace

LexivaneEnvironment LexivaneEnvironment::defaults(const std::string& appName)
{
  const auto folder = fs::path(folderName(appName)) / "lexivane";
  return {(baseDirectory("XDG_DATA_HOME", ".local/share") / folder).string(),
          (baseDirectory("XDG_CACHE_HOME", ".cache") / folder).string(),
          [] { return Date::now(); },
          RemoteService::shipped()};
}
