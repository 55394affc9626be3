#include "ProbeClient.h"

#include "platform/dependencies/Dependency.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "support/InContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

std::string probeOrigin() { return DependencyValues::current().get<ProbeClient>().origin; }
std::string otherOrigin() { return DependencyValues::current().get<OtherClient>().origin; }

ProbeClient probe(const char* origin)
{
  ProbeClient client;
  client.origin = origin;
  return client;
}

struct RegistryHolder {
  DEPENDENCY(ProbeClient, probe);
  DEPENDENCY(OtherClient, other);
};

TEST(DependencyRegistry, EachContextHandsOutItsOwnValue)
{
  const std::pair<RunContext, const char*> cases[] = {
      {RunContext::live, "live"}, {RunContext::test, "test"}, {RunContext::preview, "preview"}};
  for (auto [context, origin] : cases) {
    InContext in(context);
    EXPECT_EQ(probeOrigin(), origin);
  }
}

TEST(DependencyRegistry, AKeyIsBuiltOnceAContextAndFreshAfterTheReset)
{
  for (RunContext context : {RunContext::live, RunContext::test}) {
    InContext in(context);
    const int before = ProbeClient::valuesBuilt;
    const ProbeClient* first = &DependencyValues().get<ProbeClient>();
    const ProbeClient* second = &DependencyValues().get<ProbeClient>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(ProbeClient::valuesBuilt, before + 1);
  }
  DependencyValues::resetCachesForTesting();
  const int before = ProbeClient::valuesBuilt;
  DependencyValues().get<ProbeClient>();
  EXPECT_EQ(ProbeClient::valuesBuilt, before + 1);
}

TEST(DependencyRegistry, ThreadsRacingForTheFirstReadShareOneValue)
{
  std::vector<const ProbeClient*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &DependencyValues().get<ProbeClient>(); });
  for (auto& thread : threads)
    thread.join();
  for (const ProbeClient* value : seen)
    EXPECT_EQ(value, seen[0]);
}

TEST(WithDependencies, OverridesOnlyInsideTheScopeAndOnlyItsKeys)
{
  auto result = withDependencies([](DependencyValues& values) { values.set(probe("outer")); },
                                 [] {
                                   EXPECT_EQ(probeOrigin(), "outer");
                                   EXPECT_EQ(otherOrigin(), "test");
                                   withDependencies([](DependencyValues& values) { values.set(probe("inner")); },
                                                    [] { EXPECT_EQ(probeOrigin(), "inner"); });
                                   return probeOrigin();
                                 });
  EXPECT_EQ(result, "outer");
  EXPECT_EQ(probeOrigin(), "test");
}

TEST(WithDependencies, ScopeIsThisThreadsOnly)
{
  withDependencies([](DependencyValues& values) { values.set(probe("main")); }, [] {
    std::string elsewhere;
    std::thread([&] { elsewhere = probeOrigin(); }).join();
    EXPECT_EQ(elsewhere, "test");
  });
}

TEST(DependencyField, KeepsTheScopeItsHolderWasMadeIn)
{
  auto holder = withDependencies([](DependencyValues& values) { values.set(probe("captured")); },
                                 [] { return std::make_unique<RegistryHolder>(); });
  EXPECT_EQ(holder->probe().origin, "captured");
  EXPECT_EQ(RegistryHolder().probe().origin, "test");
}

TEST(DependencyField, ReadTimeOverridesWinForTheKeysTheySet)
{
  auto holder = withDependencies([](DependencyValues& values) {
    values.set(probe("captured"));
    values.set(OtherClient{"captured"});
  }, [] { return std::make_unique<RegistryHolder>(); });

  withDependencies([](DependencyValues& values) { values.set(OtherClient{"read time"}); }, [&] {
    EXPECT_EQ(holder->other().origin, "read time");
    EXPECT_EQ(holder->probe().origin, "captured");
  });
}

TEST(DependencyField, RecordsWhereItIsDeclared)
{
  const int line = __LINE__ + 1;
  DEPENDENCY(ProbeClient, local);
  EXPECT_EQ(local.line(), line);
  EXPECT_NE(std::string(local.file()).find("RegistryTests.cpp"), std::string::npos);
}

Task<std::string> originsAcrossASuspension()
{
  std::string before = probeOrigin();
  co_await Task<>::sleep(1.0);
  co_return before + "/" + probeOrigin();
}

TEST(WithDependencies, SpawnedTaskKeepsTheScopeAcrossSuspensions)
{
  auto task = withDependencies([](DependencyValues& values) { values.set(probe("scoped")); },
                               [] { return spawn(originsAcrossASuspension); });
  auto unscoped = spawn(originsAcrossASuspension);
  VirtualScheduler::current().advance(1.0);
  ASSERT_TRUE(task.isFinished());
  EXPECT_EQ(task.result(), "scoped/scoped");
  EXPECT_EQ(unscoped.result(), "test/test");
  EXPECT_EQ(probeOrigin(), "test");
}

Task<std::string> originAfterASleep()
{
  co_await Task<>::sleep(1.0);
  co_return probeOrigin();
}

TEST(WithDependencies, AScopeOpenedInsideATaskHoldsAcrossTheAwaitedCall)
{
  std::vector<std::string> seen;
  withDependencies([](DependencyValues& values) { values.set(probe("task")); }, [&] {
    spawn([](std::vector<std::string>* seen) -> Task<> {
      auto call = withDependencies([](DependencyValues& values) { values.set(probe("call")); },
                                   [] { return originAfterASleep(); });
      seen->push_back(co_await call);
      // Back in the task: its own scope again.
      seen->push_back(probeOrigin());
      co_await Task<>::sleep(1.0);
      seen->push_back(probeOrigin());
    }, &seen);
  });
  // The code driving the clock has a scope of its own, which no step may see.
  withDependencies([](DependencyValues& values) { values.set(probe("driver")); },
                   [] { VirtualScheduler::current().runUntilIdle(); });
  EXPECT_EQ(seen, (std::vector<std::string>{"call", "task", "task"}));

  // The same outside any task.
  Task<std::string> outside = withDependencies([](DependencyValues& values) { values.set(probe("call")); },
                                               [] { return originAfterASleep(); });
  std::string result;
  auto wait = [](Task<std::string>* call, std::string* result) -> Task<> { *result = co_await *call; };
  auto waiting = wait(&outside, &result);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(result, "call");
}

TEST(WithDependencies, ATaskSpawnedBeforeTheFirstScopeCarriesTheEmptyScope)
{
  // Only a fresh process has never opened a scope: the check runs in a child that
  // runs this test alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string seen;
        spawn([](std::string* seen) -> Task<> {
          *seen = probeOrigin();
          co_return;
        }, &seen);
        withDependencies([](DependencyValues& values) { values.set(probe("driver")); },
                         [] { VirtualScheduler::current().runUntilIdle(); });
        std::fprintf(stderr, "the task saw %s\n", seen.c_str());
        std::_Exit(seen == "test" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "the task saw test");
}

} // namespace
