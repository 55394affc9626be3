// The user's settings file as a starting process reads it: whatever it holds, the load
// keeps what it can and every reader answers.
#include "support/FuzzInput.h"

#include "platform/foundation/UserDefaults.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const auto folder = std::filesystem::path(FuzzInput::folder()) / "defaults";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = (folder / "defaults.json").string();
  FuzzInput::asFile(data, size, "defaults/defaults.json");
  UserDefaults defaults(file);
  for (const char* key : {"AppleLanguages", "JQLoginServer", "NSWindow Frame Library", "fontSize", ""}) {
    (void)defaults.object(key);
    (void)defaults.boolForKey(key);
    (void)defaults.integer(key);
    (void)defaults.doubleForKey(key);
    (void)defaults.string(key);
    (void)defaults.data(key);
  }
  // The load left a file it can read again.
  defaults.set(DefaultsValue(std::string("fuzz")), "fuzz");
  UserDefaults again(file);
  if (again.string("fuzz") != std::optional<std::string>("fuzz")) {
    std::fprintf(stderr, "the value set was not read back: %s / %s\n", defaults.damageReport().value_or("").c_str(),
                 again.damageReport().value_or("").c_str());
    std::abort();
  }
  return 0;
}
