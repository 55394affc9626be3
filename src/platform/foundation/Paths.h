#pragma once

#include <optional>
#include <string>

// The user's per-application folders, after the XDG base-directory rules: the
// XDG_*_HOME variable when it holds an absolute path, else the usual folder under
// HOME, each followed by the application's identifier. Made private to the user on
// each use (PrivateStorage::makeFolder); a folder that cannot be made throws
// std::filesystem::filesystem_error.
namespace Paths {

std::string applicationIdentifier();

std::string dataDirectory();
std::string configDirectory();
std::string cacheDirectory();
std::string stateDirectory();

// The user's own folders, not the application's: the data home (where the platform
// keeps application support files) and the documents folder. Not created; none when
// neither the XDG variable nor HOME gives an absolute path.
std::optional<std::string> applicationSupportDirectory();
std::optional<std::string> documentsDirectory();

} // namespace Paths
