#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What every fuzz target shares: the process set up as the test main sets it up (main
// thread, virtual clock, a private home, offscreen Qt), and inputs handed to readers that
// take a file.
namespace FuzzInput {

// Once per process; later calls do nothing.
void start();

// A folder of this process, removed when it ends.
const std::string& folder();

// Writes the input to `name` inside folder() (replacing the previous input) and returns
// its path.
std::string asFile(const std::uint8_t* data, std::size_t size, std::string_view name);

inline std::string text(const std::uint8_t* data, std::size_t size)
{
  return {reinterpret_cast<const char*>(data), size};
}

} // namespace FuzzInput
