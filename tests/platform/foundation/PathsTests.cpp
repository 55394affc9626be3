#include "platform/foundation/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct DirectoryCase {
  const char* variable;
  const char* underHome;
  std::string (*directory)();
};

class PathsDirectory : public testing::TestWithParam<DirectoryCase> {
protected:
  void TearDown() override { setenv(GetParam().variable, saved.c_str(), 1); }
  std::string saved = std::getenv(GetParam().variable);
};

TEST_P(PathsDirectory, FollowsTheVariableAndCreatesTheFolder)
{
  const auto& c = GetParam();
  const fs::path base = fs::path(std::getenv("HOME")) / "elsewhere" / c.variable;
  setenv(c.variable, base.c_str(), 1);
  const std::string directory = c.directory();
  EXPECT_EQ(directory, (base / "org.lexishelf.reader").string());
  EXPECT_TRUE(fs::is_directory(directory));
}

TEST_P(PathsDirectory, IgnoresARelativeVariable)
{
  const auto& c = GetParam();
  setenv(c.variable, "relative/dir", 1);
  EXPECT_EQ(c.directory(), (fs::path(std::getenv("HOME")) / c.underHome / "org.lexishelf.reader").string());
}

INSTANTIATE_TEST_SUITE_P(Table, PathsDirectory,
                         testing::Values(DirectoryCase{"XDG_DATA_HOME", ".local/share", Paths::dataDirectory},
                                         DirectoryCase{"XDG_CONFIG_HOME", ".config", Paths::configDirectory},
                                         DirectoryCase{"XDG_CACHE_HOME", ".cache", Paths::cacheDirectory},
                                         DirectoryCase{"XDG_STATE_HOME", ".local/state", Paths::stateDirectory}));

} // namespace
