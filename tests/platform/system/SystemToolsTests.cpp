#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/system/DefaultApplicationRegistry.h"
#include "platform/system/FakeDefaultApplicationRegistry.h"
#include "platform/system/Process.h"
#include "platform/system/ProcessRunner.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(ProcessRunnerTest, ArgumentsReachTheProgramAsTheyAreWithoutAShell)
{
  TemporaryDirectory temporary;
  const fs::path marker = temporary.path() / "marker";
  const std::string hostile[] = {
      "a; touch " + marker.string(),
      "$(touch " + marker.string() + ")",
      "`touch " + marker.string() + "`",
      "it's \"quoted\" \\ and | piped > " + marker.string(),
      "",
      "*",
  };
  for (const auto& argument : hostile) {
    EXPECT_EQ(runEnvCommand({"printf", "%s|", argument}), argument + "|") << argument;
    EXPECT_FALSE(fs::exists(marker)) << argument;
  }
  EXPECT_EQ(runEnvCommand({"printf", "%s/%s", "one two", "three"}), "one two/three");
}

TEST(ProcessRunnerTest, OutputAndErrorShareOnePipeAndStatusIsKept)
{
  const auto result = ProcessRunner::run("sh", {"-c", "echo out; echo err >&2; exit 3"}, 10);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.output, "out\nerr\n");

  const auto missing = ProcessRunner::run("/nonexistent/program", {}, 10);
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.exitStatus, -1);
  EXPECT_EQ(runEnvCommand({"printf", "\\377\\376"}), ""); // not UTF-8
}

TEST(ProcessRunnerTest, AProgramThatOverrunsItsTimeIsStopped)
{
  const auto result = ProcessRunner::run("sleep", {"30"}, 0.05);
  EXPECT_TRUE(result.timedOut);
  EXPECT_EQ(result.exitStatus, -1);
}

TEST(ProcessRunnerTest, RunAsyncResumesOnTheMainQueue)
{
  auto handle = spawn([]() -> Task<ProcessRunner::Result> {
    std::vector<std::string> arguments{"%s", "done"};
    auto result = co_await ProcessRunner::runAsync(std::string("printf"), std::move(arguments), 10);
    co_return result;
  });
  VirtualScheduler::current().runUntilIdle();
  ASSERT_TRUE(handle.isFinished());
  EXPECT_EQ(handle.result().output, "done");
}

TEST(DefaultApplicationRegistryTest, TheFakeAnswersAndRecords)
{
  auto& registry = DefaultApplicationRegistry::shared();
  ASSERT_EQ(&registry, &FakeDefaultApplicationRegistry::shared());
  EXPECT_EQ(registry.registeredApplicationIdentifier(), Bundle::main().bundleIdentifier());
  auto handle = spawn([](DefaultApplicationRegistry* registry) -> Task<std::optional<std::string>> {
    auto before = co_await registry->defaultViewer("org.idpf.epub-container");
    EXPECT_FALSE(before);
    EXPECT_TRUE(co_await registry->setDefaultViewer("org.idpf.epub-container", "org.lexishelf.reader"));
    EXPECT_FALSE(co_await registry->setDefaultViewer("public.plain-text", "org.lexishelf.reader"));
    co_return co_await registry->defaultViewer("org.idpf.epub-container");
  }, &registry);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(handle.result(), "org.lexishelf.reader");
  EXPECT_EQ(FakeDefaultApplicationRegistry::shared().setCalls.size(), 2u);
  EXPECT_EQ(DefaultApplicationRegistry::mimeType("org.idpf.epub-container"), "application/epub+zip");
  EXPECT_EQ(DefaultApplicationRegistry::mimeType("com.adobe.pdf"), std::nullopt);
}

TEST(ProcessTest, LaunchesAreRecordedUnderTestAndTranslocationIsALinkedPath)
{
  EXPECT_TRUE(Process::launchedProcess("/opt/app/lexishelf", {}));
  ASSERT_EQ(Process::recordedLaunches().size(), 1u);
  EXPECT_EQ(Process::recordedLaunches()[0], (Process::Launch{"/opt/app/lexishelf", {}}));

  TemporaryDirectory temporary;
  std::ofstream(temporary.path() / "program") << "x";
  fs::create_symlink(temporary.path() / "program", temporary.path() / "link");
  const fs::path real = fs::canonical(temporary.path() / "program");
  EXPECT_FALSE(Process::isTranslocated(real.string()));
  EXPECT_TRUE(Process::isTranslocated((temporary.path() / "link").string()));
}
