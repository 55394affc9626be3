#include "ProbeClient.h"

#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace {

template <class T>
Task<T> awaitEndpoint(std::function<Task<T>()> endpoint)
{
  co_return co_await endpoint();
}

TEST(UnimplementedEndpoint, ReportsOnceWithClientEndpointAndDeclarationPlace)
{
  ProbeClient client;
  auto issues = withExpectedIssues(1, [&] { client.applicationStartup(); });
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].message, "Unimplemented: 'ProbeClient.applicationStartup'");
  EXPECT_NE(issues[0].file.find("ProbeClient.h"), std::string::npos);
  EXPECT_EQ(issues[0].line, ProbeClient::startupLine);
}

TEST(UnimplementedEndpoint, OptionalResultReportsThenAnswersNone)
{
  ProbeClient client;
  std::optional<std::string> answer = "unchanged";
  auto issues = withExpectedIssues(1, [&] { answer = client.lookUp(7); });
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_EQ(issues.at(0).message, "Unimplemented: 'ProbeClient.lookUp'");
}

TEST(UnimplementedEndpoint, DeclaredDefaultIsAnsweredSilently)
{
  ProbeClient client;
  std::string version;
  auto issues = withExpectedIssues(0, [&] { version = client.getAppVersion(); });
  EXPECT_EQ(version, "11.0");
  EXPECT_TRUE(issues.empty());
}

TEST(UnimplementedEndpoint, AsyncEndpointReportsThenFailsNamingTheEndpoint)
{
  ProbeClient client;
  std::optional<TaskHandle<int>> task;
  auto issues = withExpectedIssues(1, [&] {
    task = spawn(awaitEndpoint<int>, client.getLocations);
    VirtualScheduler::current().runUntilIdle();
  });
  EXPECT_EQ(issues.at(0).message, "Unimplemented: 'ProbeClient.getLocations'");
  ASSERT_TRUE(task->isFinished());
  try {
    task->result();
    FAIL() << "the endpoint completed";
  } catch (const UnimplementedEndpointError& error) {
    EXPECT_EQ(error.endpoint(), "getLocations");
  }
}

TEST(UnimplementedEndpoint, AsyncPlaceholderReportsThenCompletesWithIt)
{
  ProbeClient client;
  std::optional<TaskHandle<std::optional<std::string>>> task;
  auto issues = withExpectedIssues(1, [&] {
    task = spawn(awaitEndpoint<std::optional<std::string>>, client.getSupportUrl);
    VirtualScheduler::current().runUntilIdle();
  });
  EXPECT_EQ(issues.at(0).message, "Unimplemented: 'ProbeClient.getSupportUrl'");
  EXPECT_EQ(task->result(), std::nullopt);
}

// Called on a worker thread, an asynchronous default endpoint moves to the main
// thread before it reports, and completes there.
TEST(UnimplementedEndpoint, AsyncEndpointsCalledOnAnotherThreadReportOnTheMainThread)
{
  ProbeClient client;
  std::optional<Task<int>> failing;
  std::optional<Task<std::optional<std::string>>> answering;
  std::thread worker([&] {
    failing.emplace(client.getLocations());
    answering.emplace(client.getSupportUrl());
  });
  worker.join();
  auto failed = spawn([](Task<int>* task) -> Task<int> { co_return co_await std::move(*task); }, &*failing);
  auto answered = spawn(
      [](Task<std::optional<std::string>>* task) -> Task<std::optional<std::string>> {
        co_return co_await std::move(*task);
      },
      &*answering);
  // Issues are captured on the thread that runs this: the main thread.
  auto issues = withExpectedIssues(2, [] { VirtualScheduler::current().runUntilIdle(); });
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].message, "Unimplemented: 'ProbeClient.getLocations'");
  EXPECT_EQ(issues[1].message, "Unimplemented: 'ProbeClient.getSupportUrl'");
  EXPECT_THROW(failed.result(), UnimplementedEndpointError);
  EXPECT_EQ(answered.result(), std::nullopt);
}

TEST(UnimplementedEndpoint, UncapturedReportFailsTheRunningTest)
{
  ProbeClient client;
  EXPECT_NONFATAL_FAILURE(client.applicationStartup(), "Unimplemented: 'ProbeClient.applicationStartup'");
}

TEST(UnimplementedCallback, ReportsDescriptionPlaceAndArguments)
{
  const int declared = __LINE__ + 1;
  std::function<void(int, bool, std::string)> onError = unimplementedCallback<int, bool, std::string>(DECLARATION("onError"));
  auto issues = withExpectedIssues(1, [&] { onError(3, true, "lost"); });
  const std::string& message = issues.at(0).message;
  EXPECT_EQ(message.rfind("Unimplemented", 0), 0u) << message;
  EXPECT_NE(message.find("'onError'"), std::string::npos) << message;
  EXPECT_NE(message.find("UnimplementedTests.cpp:" + std::to_string(declared)), std::string::npos) << message;
  EXPECT_NE(message.find("(3, true, lost)"), std::string::npos) << message;
  EXPECT_EQ(issues[0].line, declared);
}

TEST(UnimplementedCallback, ACallbackWithoutArgumentsReportsToo)
{
  std::function<void()> onQuit = unimplementedCallback<>(DECLARATION("onQuit"));
  const auto issues = withExpectedIssues(1, [&] { onQuit(); });
  EXPECT_NE(issues.at(0).message.find("'onQuit'"), std::string::npos) << issues[0].message;
}

} // namespace
