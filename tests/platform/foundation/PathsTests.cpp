#include "platform/foundation/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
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

namespace {

// Restores an environment variable, or its absence, at the end of a test.
class SavedVariable {
public:
  explicit SavedVariable(const char* name) : name_(name)
  {
    if (const char* value = std::getenv(name))
      value_ = value;
  }
  ~SavedVariable()
  {
    if (value_)
      setenv(name_, value_->c_str(), 1);
    else
      unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> value_;
};

TEST(PathsUserFolders, FollowTheDataHomeAndHomeWithoutCreatingAnything)
{
  SavedVariable home("HOME");
  SavedVariable dataHome("XDG_DATA_HOME");
  const std::string homePath = std::getenv("HOME");

  struct Case {
    const char* what;
    std::optional<std::string> home;
    std::optional<std::string> dataHome;
    std::optional<std::string> applicationSupport;
    std::optional<std::string> documents;
  };
  const Case cases[] = {
      {"both set", homePath, "/data/home", "/data/home", homePath + "/Documents"},
      {"relative data home", homePath, "relative", homePath + "/.local/share", homePath + "/Documents"},
      {"no data home", homePath, std::nullopt, homePath + "/.local/share", homePath + "/Documents"},
      {"data home only", std::nullopt, "/data/home", "/data/home", std::nullopt},
      {"neither", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"relative home", "relative", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
    c.dataHome ? setenv("XDG_DATA_HOME", c.dataHome->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Paths::applicationSupportDirectory(), c.applicationSupport) << c.what;
    EXPECT_EQ(Paths::documentsDirectory(), c.documents) << c.what;
  }
  EXPECT_FALSE(fs::exists("/data/home"));
}

} // namespace
