#include "support/FuzzInput.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace FuzzInput {

namespace {

fs::path makeFolder()
{
  std::string pattern = (fs::temp_directory_path() / "lexishelf-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    std::abort();
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(folder(), ignored);
  });
  return pattern;
}

// Settings, caches and stores land in the private folder, never in the user's own.
void pointEnvironmentAt(const fs::path& home)
{
  const std::pair<const char*, const char*> dirs[] = {{"XDG_CONFIG_HOME", ".config"},
                                                      {"XDG_DATA_HOME", ".local/share"},
                                                      {"XDG_CACHE_HOME", ".cache"},
                                                      {"XDG_STATE_HOME", ".local/state"},
                                                      {"XDG_RUNTIME_DIR", "run"}};
  setenv("HOME", home.c_str(), 1);
  for (auto [name, sub] : dirs) {
    fs::create_directories(home / sub);
    setenv(name, (home / sub).c_str(), 1);
  }
  fs::permissions(home / "run", fs::perms::owner_all);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace

const std::string& folder()
{
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const auto& path = *new std::string(makeFolder().string());
  return path;
}

void start()
{
  static const bool started = [] {
    MainThread::markCurrentThreadAsMain();
    pointEnvironmentAt(fs::path(folder()) / "home");
    setRunContext(RunContext::test);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    MainScheduler::install(std::make_unique<VirtualScheduler>());
    return true;
  }();
  (void)started;
}

std::string asFile(const std::uint8_t* data, std::size_t size, std::string_view name)
{
  const auto path = (fs::path(folder()) / name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out)
    std::abort();
  return path;
}

} // namespace FuzzInput
