#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

// The application's data (the store with its sign-in tokens and account addresses,
// settings, logs, analytics, caches) is the user's alone, whatever the process umask:
// folders are 0700 and files 0600, and those left more open by an earlier version are
// tightened when the application next uses them.
namespace PrivateStorage {

// Makes the folder, and any missing parent, with mode 0700; an existing folder loses
// every permission of group and others.
void makeFolder(const std::filesystem::path& folder, std::error_code& error);
// Takes every permission of group and others from the file, if it exists.
void restrictFile(const std::filesystem::path& file);
void restrictFile(std::FILE* open);
// restrictFile for each file directly in the folder.
void restrictFilesIn(const std::filesystem::path& folder);
// Writes the bytes to a new file of mode 0600 beside `file` (its folder made with
// makeFolder when missing), then renames it over `file`, so that a reader never sees
// half of it. False, with nothing left behind, when any step fails.
bool writeFile(const std::filesystem::path& file, std::string_view bytes, std::error_code& error);

} // namespace PrivateStorage
