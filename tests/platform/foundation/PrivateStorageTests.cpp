#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateStorage.h"

#include "support/FileModes.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(PrivateStorage, FoldersAre0700AndFiles0600NewOrLeftOpenBefore)
{
  UsualUmask umask;
  TemporaryDirectory temporary;
  const auto root = temporary.path();
  std::error_code error;
  PrivateStorage::makeFolder(root / "made" / "inside", error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(modeOf(root / "made"), 0700) << "missing parents too";
  EXPECT_EQ(modeOf(root / "made" / "inside"), 0700);

  fs::create_directory(root / "open");
  fs::permissions(root / "open", fs::perms(0775));
  std::ofstream(root / "open" / "store") << "tokens";
  std::ofstream(root / "open" / "log") << "lines";
  fs::permissions(root / "open" / "log", fs::perms(0664));
  fs::create_symlink(root / "elsewhere", root / "open" / "link");
  std::ofstream(root / "elsewhere") << "not ours";
  PrivateStorage::makeFolder(root / "open", error);
  EXPECT_EQ(modeOf(root / "open"), 0700);
  PrivateStorage::restrictFilesIn(root / "open");
  EXPECT_EQ(modeOf(root / "open" / "store"), 0600);
  EXPECT_EQ(modeOf(root / "open" / "log"), 0600);
  EXPECT_EQ(modeOf(root / "elsewhere"), 0644) << "a link is not followed";

  PrivateStorage::makeFolder(root / "elsewhere" / "below", error);
  EXPECT_TRUE(error) << "a file in the way";
}

TEST(PrivateStorage, AWrittenFileIsWholeOwnerOnlyAndLeavesNothingBehindWhenItFails)
{
  UsualUmask umask;
  TemporaryDirectory temporary;
  const auto file = temporary.path() / "cache" / "covers" / "a.png";
  std::error_code error;
  ASSERT_TRUE(PrivateStorage::writeFile(file, "first", error)) << error.message();
  EXPECT_EQ(modeOf(file.parent_path()), 0700);
  EXPECT_EQ(modeOf(file), 0600);
  ASSERT_TRUE(PrivateStorage::writeFile(file, "second", error));
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");

  fs::create_directory(temporary.path() / "taken");
  EXPECT_FALSE(PrivateStorage::writeFile(temporary.path() / "taken", "bytes", error)) << "a folder in the way";
  EXPECT_TRUE(error);
  std::size_t left = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temporary.path()))
    ++left;
  EXPECT_EQ(left, 2u) << "no partial file";
}

TEST(PrivateStorage, TheApplicationsFoldersAreTightenedWhenUsed)
{
  UsualUmask umask;
  const fs::path state = fs::path(std::getenv("XDG_STATE_HOME")) / Paths::applicationIdentifier();
  fs::create_directories(state);
  fs::permissions(state, fs::perms(0755));
  EXPECT_EQ(Paths::stateDirectory(), state.string());
  EXPECT_EQ(modeOf(state), 0700);
  for (const auto& folder : {Paths::dataDirectory(), Paths::configDirectory(), Paths::cacheDirectory()})
    EXPECT_EQ(modeOf(folder), 0700) << folder;
}

} // namespace
