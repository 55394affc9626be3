#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/ScriptedURLSession.h"
#include "platform/foundation/URLSession.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int calls = 0;
  std::optional<Data> data;
  std::optional<URLResponse> response;
  std::optional<NSError> error;
};

std::shared_ptr<URLSessionDataTask> load(const std::string& address, Outcome& outcome)
{
  const auto url = URL::parse(address);
  EXPECT_TRUE(url) << address;
  auto task = URLSession::shared().dataTask(*url, [&outcome](const auto& data, const auto& response, const auto& error) {
    ++outcome.calls;
    outcome.data = data;
    outcome.response = response;
    outcome.error = error;
  });
  task->resume();
  return task;
}

Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

} // namespace

TEST(URLSessionTest, ScriptedAnswersArriveAfterTheirDelayAndRequestsAreRecorded)
{
  auto& session = ScriptedURLSession::shared();
  session.answer(*URL::parse("https://example.org/page.png"), bytes("PNG"), 2.0);
  Outcome outcome;
  auto request = URLRequest(*URL::parse("https://example.org/page.png"));
  request.setValue("Agent/1", "User-Agent");
  session.dataTask(request, [&](const auto& data, const auto& response, const auto& error) {
    ++outcome.calls;
    outcome.data = data;
    outcome.response = response;
    outcome.error = error;
  })->resume();
  VirtualScheduler::current().advance(1.9);
  EXPECT_EQ(outcome.calls, 0);
  VirtualScheduler::current().advance(0.2);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.data, bytes("PNG"));
  ASSERT_TRUE(outcome.response);
  EXPECT_EQ(outcome.response->statusCode, 200);
  EXPECT_FALSE(outcome.error);
  ASSERT_EQ(session.requests().size(), 1u);
  EXPECT_EQ(session.requests()[0].allHTTPHeaderFields.at("User-Agent"), "Agent/1");
}

TEST(URLSessionTest, AnAnswerWithoutABodyHasNeitherDataNorError)
{
  ScriptedURLSession::shared().answerWithoutBody(*URL::parse("https://example.org/empty"));
  Outcome outcome;
  auto task = load("https://example.org/empty", outcome);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.data);
  EXPECT_FALSE(outcome.error);
  ASSERT_TRUE(outcome.response);
  EXPECT_EQ(outcome.response->statusCode, 204);
}

TEST(URLSessionTest, NothingLoadsBeforeResumeAndUnscriptedAddressesFail)
{
  Outcome outcome;
  auto task = URLSession::shared().dataTask(*URL::parse("http://example.org/"), [&](const auto&, const auto&, const auto& error) {
    ++outcome.calls;
    outcome.error = error;
  });
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(outcome.calls, 0);
  EXPECT_TRUE(ScriptedURLSession::shared().requests().empty());
  task->resume();
  task.reset(); // a running task keeps itself alive
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.error->code(), NSURLErrorNotConnectedToInternet);
}

TEST(URLSessionTest, CancelCompletesOnceWithTheCancellationCode)
{
  ScriptedURLSession::shared().answer(*URL::parse("https://example.org/slow"), bytes("late"), 5.0);
  Outcome outcome;
  auto task = load("https://example.org/slow", outcome);
  task->cancel();
  task->cancel();
  EXPECT_EQ(outcome.calls, 0); // never inside the call
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.error->code(), NSURLErrorCancelled);
  EXPECT_EQ(outcome.error->domain(), NSURLErrorDomain);
  EXPECT_FALSE(outcome.data);
  EXPECT_EQ(task->state(), URLSessionDataTask::State::completed);
}

TEST(URLSessionTest, OtherSchemesFailOnALaterTurn)
{
  for (const char* address : {"ftp://example.org/a", "data:text/plain,hi", "javascript:alert(1)", "zpx://book/1"}) {
    Outcome outcome;
    load(address, outcome);
    EXPECT_EQ(outcome.calls, 0) << address;
    VirtualScheduler::current().runUntilIdle();
    ASSERT_EQ(outcome.calls, 1) << address;
    EXPECT_EQ(outcome.error->code(), NSURLErrorUnsupportedURL) << address;
  }
}

TEST(URLSessionTest, LocalFilesOnlyInsideAnAllowedFolder)
{
  TemporaryDirectory temporary;
  const fs::path allowed = temporary.path() / "print-cache";
  fs::create_directories(allowed / "sub");
  write(allowed / "sub" / "page1.png", "page one");
  write(temporary.path() / "secret.txt", "secret");
  fs::create_symlink(temporary.path() / "secret.txt", allowed / "link.png");
  fs::create_directory_symlink(temporary.path(), allowed / "up");
  URLSession::allowLocalFolder(allowed.string());

  Outcome inside;
  load("file://" + (allowed / "sub" / "page1.png").string(), inside);
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(inside.calls, 1);
  EXPECT_FALSE(inside.error);
  EXPECT_EQ(inside.data, bytes("page one"));

  const std::string refused[] = {
      "file://" + (temporary.path() / "secret.txt").string(),
      "file://" + allowed.string() + "/../secret.txt",
      "file://" + allowed.string() + "/sub/../../secret.txt",
      "file://" + (allowed / "link.png").string(),
      "file://" + (allowed / "up" / "secret.txt").string(),
      "file://" + allowed.string() + "/%2E%2E/secret.txt",
      "file://otherhost" + (allowed / "sub" / "page1.png").string(),
  };
  for (const auto& address : refused) {
    Outcome outcome;
    load(address, outcome);
    VirtualScheduler::current().runUntilIdle();
    ASSERT_EQ(outcome.calls, 1) << address;
    EXPECT_TRUE(outcome.error) << address;
    EXPECT_FALSE(outcome.data) << address;
  }
  EXPECT_TRUE(ScriptedURLSession::shared().requests().size() >= 1);
}

TEST(URLSessionTest, MissingAndOversizedLocalFilesFail)
{
  TemporaryDirectory temporary;
  URLSession::allowLocalFolder(temporary.path().string());
  fs::create_directory(temporary.path() / "folder");
  { std::ofstream(temporary.path() / "huge.png"); }
  fs::resize_file(temporary.path() / "huge.png", URLSession::maximumBodySize + 1);

  struct Case {
    std::string name;
    long code;
  };
  // A missing file is told as missing inside the folder, and as outside it elsewhere.
  const Case cases[] = {{"missing.png", NSURLErrorFileDoesNotExist},
                        {"gone/missing.png", NSURLErrorFileDoesNotExist},
                        {"gone/../../missing.png", NSURLErrorNoPermissionsToReadFile},
                        {"../missing.png", NSURLErrorNoPermissionsToReadFile},
                        {"folder", NSURLErrorFileDoesNotExist},
                        {"huge.png", NSURLErrorDataLengthExceedsMaximum}};
  for (const auto& c : cases) {
    Outcome outcome;
    load("file://" + (temporary.path() / c.name).string(), outcome);
    VirtualScheduler::current().runUntilIdle();
    ASSERT_EQ(outcome.calls, 1) << c.name;
    ASSERT_TRUE(outcome.error) << c.name;
    EXPECT_EQ(outcome.error->code(), c.code) << c.name;
    EXPECT_FALSE(outcome.data) << c.name;
  }
}
