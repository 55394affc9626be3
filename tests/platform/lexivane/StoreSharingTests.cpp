#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/store/LexivaneSchema.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/logging/LogCapture.h"

#include "StorageTestDirectory.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Another process writing to the same store, as a second instance or a backup tool
// would: it takes the write lock, tells the parent through a pipe, and keeps the lock
// until it has held it for `holdMilliseconds` or, when that is 0, until the parent
// writes a byte.
class LockingProcess {
public:
  LockingProcess(const std::string& file, int holdMilliseconds) : waitsForRelease_(holdMilliseconds == 0)
  {
    if (pipe(locked_) != 0 || pipe(release_) != 0)
      std::abort();
    pid_ = fork();
    if (pid_ == 0)
      holdLock(file, holdMilliseconds);
    close(locked_[1]);
    close(release_[0]);
    char byte = 0;
    holding_ = read(locked_[0], &byte, 1) == 1;
  }
  ~LockingProcess() { finish(); }

  bool holding() const { return holding_; }

  // Lets the child commit and waits for it; answers whether it ended well.
  bool finish()
  {
    if (pid_ <= 0)
      return finished_;
    if (waitsForRelease_) {
      const char byte = 1;
      [[maybe_unused]] const auto written = write(release_[1], &byte, 1);
    }
    close(release_[1]);
    close(locked_[0]);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    finished_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return finished_;
  }

private:
  [[noreturn]] void holdLock(const std::string& file, int holdMilliseconds)
  {
    close(locked_[0]);
    close(release_[1]);
    try {
      LexivaneDatabase database(file, true);
      database.execute("BEGIN IMMEDIATE");
      StorageEntity::root(std::shared_ptr<LexivaneDatabase>(&database, [](LexivaneDatabase*) {}))
          ->getOrCreateChild("written by process " + std::to_string(getpid()));
      const char byte = 1;
      if (write(locked_[1], &byte, 1) != 1)
        _exit(2);
      if (holdMilliseconds > 0) {
        usleep(static_cast<useconds_t>(holdMilliseconds) * 1000);
      } else {
        char answer = 0;
        [[maybe_unused]] const auto got = read(release_[0], &answer, 1);
      }
      database.execute("COMMIT");
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }

  bool waitsForRelease_;
  int locked_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool holding_ = false;
  bool finished_ = false;
};

TEST(StoreSharing, WritesAndSessionStartsWaitForAnotherProcessToFinishWriting)
{
  DemoServiceFixture fixture;
  fixture.createSession();
  fixture.configure(); // closes that session; the store stays
  const auto file = (fixture.dataDirectory() / "lexivane.sqlite").string();
  {
    LockingProcess other(file, 300);
    ASSERT_TRUE(other.holding());
    EXPECT_TRUE(fixture.createSession()) << "the session start waits for the lock";
    ASSERT_TRUE(other.finish());
  }
  const auto session = LexivaneSession::shared();
  ASSERT_TRUE(session);
  const auto entity = session->appStorage()->getOrCreateChild("mine");
  ASSERT_TRUE(entity);
  LockingProcess other(file, 300);
  ASSERT_TRUE(other.holding());
  EXPECT_TRUE(entity->setInt(7, "count")) << "the write waits for the lock";
  ASSERT_TRUE(other.finish());
  EXPECT_EQ(entity->getInt("count"), 7);
  const auto written = session->database()->queryValue(
      "SELECT count(*) FROM storage_entity WHERE parent_id = 1 AND name LIKE 'written by process %'");
  EXPECT_EQ(std::get<std::int64_t>(written.value()), 2) << "both other processes wrote";
}

TEST(StoreSharing, AWriteThatStillFindsTheStoreLockedFailsWithOneLogLine)
{
  StorageTestDirectory dir;
  const auto database = std::make_shared<LexivaneDatabase>(dir.databaseFile().string(), true);
  database->setBusyTimeout(0.05);
  const auto entity = StorageEntity::root(database)->getOrCreateChild("mine");
  ASSERT_TRUE(entity);
  LockingProcess other(dir.databaseFile(), 0);
  ASSERT_TRUE(other.holding());
  LogCapture capture;
  EXPECT_FALSE(entity->setInt(7, "count"));
  ASSERT_TRUE(other.finish());

  std::vector<std::string> logged;
  for (const auto& line : capture.lines())
    if (line.logger.ends_with(".lexivane"))
      logged.push_back(line.message);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("locked"), std::string::npos) << logged[0];
  EXPECT_EQ(entity->getInt("count"), 0);
  EXPECT_TRUE(entity->setInt(8, "count")) << "the store is usable once the lock is gone";
}

// Two instances on one store creating the same children at the same moment: each
// child is made once, both get it, and neither one's writes to it are lost.
TEST(StoreSharing, TwoProcessesCreatingTheSameChildrenAtOnceShareEach)
{
  StorageTestDirectory dir;
  { LexivaneDatabase database(dir.databaseFile(), true); }
  constexpr int names = 1000;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> racers;
  for (const char* key : {"first", "second"}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(go[1]);
      char byte = 0;
      if (read(go[0], &byte, 1) != 0) // both start when the pipe closes
        _exit(4);
      try {
        auto database = std::make_shared<LexivaneDatabase>(dir.databaseFile(), true);
        const auto root = StorageEntity::root(database);
        for (int n = 0; n < names; ++n) {
          const auto entity = root->getOrCreateChild("child " + std::to_string(n));
          if (!entity)
            _exit(2);
          if (!entity->setInt(n, key))
            _exit(3);
        }
      } catch (...) {
        _exit(5);
      }
      _exit(0);
    }
    racers.push_back(child);
  }
  close(go[0]);
  close(go[1]);
  for (const pid_t racer : racers) {
    int status = 0;
    ASSERT_EQ(waitpid(racer, &status, 0), racer);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no child, 3: a write failed, 5: the store failed";
  }

  auto database = std::make_shared<LexivaneDatabase>(dir.databaseFile(), true);
  const auto root = StorageEntity::root(database);
  ASSERT_EQ(root->childCount(), names);
  for (int n = 0; n < names; ++n) {
    const auto entity = root->find("child " + std::to_string(n));
    ASSERT_TRUE(entity) << n;
    EXPECT_EQ(entity->getInt("first"), n);
    EXPECT_EQ(entity->getInt("second"), n);
  }
  for (std::int64_t position = 0; position < names; ++position)
    ASSERT_TRUE(root->getChild(position)) << "positions stay 0 to count - 1";
}

// A store the application may read but not write (mode 0444, or left owned by root by a
// run as root) must not open: every write would fail later, one by one.
TEST(StoreSharing, AStoreThatCannotBeWrittenIsRefusedByName)
{
  StorageTestDirectory dir;
  { LexivaneDatabase database(dir.databaseFile(), true); }
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(dir.databaseFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // root may write any file: the store then belongs to another user.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(4);
    try {
      LexivaneDatabase database(dir.databaseFile(), true);
      _exit(1);
    } catch (const LexivaneError& error) {
      const bool named = error.message().find(dir.databaseFile().string()) != std::string::npos;
      const bool clear = error.message().find("cannot be written") != std::string::npos;
      _exit(named && clear ? 0 : 2);
    } catch (...) {
      _exit(3);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: unclear error, 3: another error, 4: no other user";
}

} // namespace
