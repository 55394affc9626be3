#include "platform/lexivane/store/StorageEntity.h"

#include "platform/lexivane/store/LexivaneDatabase.h"

#include "StorageTestDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs in the forked child: commits numbered writes and reports each number through
// the pipe once its commit has returned. Never returns.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int reportFd)
{
  std::signal(SIGPIPE, SIG_IGN);
  try {
    auto database = std::make_shared<LexivaneDatabase>(file, true);
    const auto log = StorageEntity::root(database)->getOrCreateChild("log");
    for (std::int64_t n = 0; log && n < 10'000'000; ++n) {
      const std::string key = "n" + std::to_string(n);
      if (!log->setInt(n, key) || !log->getOrCreateChild(key))
        _exit(2);
      if (write(reportFd, &n, sizeof n) != sizeof n)
        _exit(0);
    }
  } catch (...) {
  }
  _exit(3);
}

TEST(StorageEntityCrash, KilledWriterLeavesEveryReportedCommit)
{
  StorageTestDirectory dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(fds[0]);
    writeUntilKilled(dir.databaseFile(), fds[1]);
  }
  close(fds[1]);

  std::int64_t last = -1, reported = 0;
  const auto readReport = [&] {
    std::int64_t n = 0;
    if (read(fds[0], &n, sizeof n) != sizeof n)
      return false;
    EXPECT_EQ(n, last + 1);
    last = n;
    return true;
  };
  while (reported < 300 && readReport())
    ++reported;
  kill(writer, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  while (readReport()) // reports written before the kill landed
    ;
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped early, status " << status;
  ASSERT_GE(last, 299);

  auto database = std::make_shared<LexivaneDatabase>(dir.databaseFile(), true);
  const auto log = StorageEntity::root(database)->find("log");
  ASSERT_TRUE(log);
  for (std::int64_t n = 0; n <= last; ++n) {
    const std::string key = "n" + std::to_string(n);
    ASSERT_EQ(log->getInt(key), n) << key;
    ASSERT_TRUE(log->find(key)) << key;
  }
  EXPECT_GE(log->childCount(), last + 1);
}

} // namespace
