// Parsed once for all test executables (see tests/CMakeLists.txt); a test still
// includes what it uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
