// The fuzz targets without libFuzzer: every build compiles them into this one program,
// which runs a target over given inputs (its seeds and the findings kept from earlier
// runs), so that a target that no longer compiles, or an input that once failed and
// fails again, fails the tests.
//
//   fuzz_replay <target> <file or folder> ...
//
// Each target's entry points are renamed for it at compile time (fuzzTestOneInput_<name>,
// fuzzInitialize_<name>); a target without an initialiser leaves its weak reference null.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define FUZZ_TARGET(name)                                                                                              \
  extern "C" int fuzzTestOneInput_##name(const std::uint8_t*, std::size_t);                                           \
  extern "C" int fuzzInitialize_##name(int*, char***) __attribute__((weak));
#include "FuzzTargets.inc"
#undef FUZZ_TARGET

namespace {

struct Target {
  const char* name;
  int (*testOneInput)(const std::uint8_t*, std::size_t);
  int (*initialize)(int*, char***);
};

const Target targets[] = {
#define FUZZ_TARGET(name) {#name, &fuzzTestOneInput_##name, &fuzzInitialize_##name},
#include "FuzzTargets.inc"
#undef FUZZ_TARGET
};

std::vector<std::filesystem::path> inputsOf(int count, char** arguments)
{
  std::vector<std::filesystem::path> inputs;
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path given = arguments[i];
    if (std::filesystem::is_directory(given)) {
      std::vector<std::filesystem::path> folder;
      for (const auto& entry : std::filesystem::directory_iterator(given))
        if (entry.is_regular_file())
          folder.push_back(entry.path());
      std::sort(folder.begin(), folder.end());
      inputs.insert(inputs.end(), folder.begin(), folder.end());
    } else if (std::filesystem::exists(given)) {
      inputs.push_back(given);
    }
  }
  return inputs;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <target> <file or folder> ...\n", argv[0]);
    return 2;
  }
  const auto* target = std::find_if(std::begin(targets), std::end(targets),
                                    [&](const Target& each) { return std::strcmp(each.name, argv[1]) == 0; });
  if (target == std::end(targets)) {
    std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
    return 2;
  }
  const auto inputs = inputsOf(argc - 2, argv + 2);
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs for %s: a target that replays nothing proves nothing\n", target->name);
    return 1;
  }
  if (target->initialize)
    target->initialize(&argc, &argv);
  for (const auto& input : inputs) {
    // Named before it runs: a crash then says which input it was.
    std::printf("%s\n", input.c_str());
    std::fflush(stdout);
    std::ifstream in(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    target->testOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%s: %zu inputs replayed\n", target->name, inputs.size());
  return 0;
}
