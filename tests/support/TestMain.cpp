// The one main() of every test executable: test context, virtual clock, offscreen Qt,
// temporary home and XDG directories, and a fresh start before each test.
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path makeTemporaryHome()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "lexishelf-test-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    std::abort();
  return pattern;
}

void pointEnvironmentAt(const std::filesystem::path& home)
{
  const std::pair<const char*, const char*> dirs[] = {
      {"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local/share"},
      {"XDG_CACHE_HOME", ".cache"},   {"XDG_STATE_HOME", ".local/state"},
      {"XDG_RUNTIME_DIR", "run"}};
  setenv("HOME", home.c_str(), 1);
  for (auto [name, sub] : dirs) {
    std::filesystem::create_directories(home / sub);
    setenv(name, (home / sub).c_str(), 1);
  }
  std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
  // A picture test runs a screen program of tests on its virtual display and names the
  // platform for it; everything else is offscreen.
  const char* platform = std::getenv("LEXISHELF_TEST_QPA_PLATFORM");
  setenv("QT_QPA_PLATFORM", platform ? platform : "offscreen", 1);
}

class FreshStartListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override
  {
    VirtualScheduler::current().reset();
    TestHooks::runBeforeEachTest();
  }
  void OnTestEnd(const testing::TestInfo&) override
  {
    TestHooks::runAfterEachTest();
    VirtualScheduler::current().reset();
  }
};

} // namespace

int main(int argc, char** argv)
{
  MainThread::markCurrentThreadAsMain();
  const auto home = makeTemporaryHome();
  pointEnvironmentAt(home);
  setRunContext(RunContext::test);
  setFatalErrorHook([](const std::string& message) { throw FatalErrorRaised{message}; });

  QApplication app(argc, argv);
  MainScheduler::install(std::make_unique<VirtualScheduler>());

  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStartListener);
  int result = RUN_ALL_TESTS();

  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}
