#include "platform/foundation/MainScheduler.h"
#include "platform/logging/FileLogger.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogCapture.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/LogFormatter.h"
#include "platform/logging/LogMessage.h"
#include "platform/logging/Logging.h"

#include "support/FileModes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::system_clock;
constexpr auto day = std::chrono::hours(24);

class TestFormatter : public LogFormatter {
public:
  std::string format(const LogMessage& message) const override
  {
    return "[" + std::string(name(message.level)) + "] " + fs::path(message.file).filename().string() + ":" +
           std::to_string(message.line) + " " + message.function + "  " + message.message;
  }
};

fs::path freshDirectory(const char* name)
{
  const fs::path directory = fs::path(std::getenv("HOME")) / name;
  fs::remove_all(directory);
  return directory;
}

std::shared_ptr<FileLogger> fileLoggerIn(const fs::path& directory)
{
  auto logger = std::make_shared<FileLogger>(directory.string());
  logger->setLogFormatter(std::make_shared<TestFormatter>());
  logger->setMaximumNumberOfLogFiles(2);
  Logging::addFileLogger(logger);
  return logger;
}

std::string fileNameFor(Clock::time_point time)
{
  const std::time_t seconds = Clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return Log::subsystem() + "_" + date + ".log";
}

std::set<std::string> filesIn(const fs::path& directory)
{
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

std::string contents(const fs::path& file)
{
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

LogMessage messageAt(Clock::time_point time, std::string text, LogLevel level = LogLevel::info)
{
  LogMessage message;
  message.level = level;
  message.message = std::move(text);
  message.file = "src/Reader.cpp";
  message.function = "open()";
  message.line = 7;
  message.timestamp = time;
  return message;
}

TEST(LogDebug, SendsTheMessageUnchangedWithTheCallSite)
{
  LogCapture capture;
  std::vector<std::string> breadcrumbs;
  Logging::setBreadcrumbHandler([&](const std::string& line) { breadcrumbs.push_back(line); });
  const int line = __LINE__ + 1;
  logDebug("BookViewController:populate - 50%@ done %d");
  Logging::setBreadcrumbHandler({});

  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].logger, "shared");
  EXPECT_EQ(lines[0].level, "debug");
  EXPECT_EQ(lines[0].message, "BookViewController:populate - 50%@ done %d");
  EXPECT_EQ(lines[0].file, __FILE__);
  EXPECT_EQ(lines[0].line, line);
  EXPECT_EQ(lines[0].function, "TestBody()");
  ASSERT_EQ(breadcrumbs.size(), 1u);
  EXPECT_EQ(breadcrumbs[0],
            "LoggingTests.cpp:" + std::to_string(line) + " TestBody() BookViewController:populate - 50%@ done %d");
}

// A pair: the handler one test installs and leaves behind must not see the next
// test's lines (it would write into that test's freed locals).
int breadcrumbsAfterTheTest = 0;

TEST(LogDebug, BreadcrumbHandlerLastsOneTestPartOne)
{
  Logging::setBreadcrumbHandler([](const std::string&) { ++breadcrumbsAfterTheTest; });
}

TEST(LogDebug, BreadcrumbHandlerLastsOneTestPartTwo)
{
  logDebug("after the handler's test");
  EXPECT_EQ(breadcrumbsAfterTheTest, 0);
}

TEST(LogDebug, BreadcrumbLineIsFileNameLineFunctionMessage)
{
  EXPECT_EQ(breadcrumbLine("Quorvane/WindowController.swift", 764, "initLogger()", "abc"),
            "WindowController.swift:764 initLogger() abc");
  EXPECT_EQ(breadcrumbLine("main.cpp", 3, "", "x"), "main.cpp:3  x");
  EXPECT_EQ(breadcrumbLine("dir/", 3, "f()", "x"), ":3 f() x");
}

TEST(LogDebug, SecretsNeverReachTheSinksOrTheBreadcrumbs)
{
  LogCapture capture;
  std::string breadcrumb;
  Logging::setBreadcrumbHandler([&](const std::string& line) { breadcrumb = line; });
  logDebug("callback https://a.org/done?sso_token=abc&x=1");
  Logging::setBreadcrumbHandler({});
  EXPECT_EQ(capture.lines().at(0).message, "callback https://a.org/done?sso_token=REDACTED&x=1");
  EXPECT_NE(breadcrumb.find("sso_token=REDACTED&x=1"), std::string::npos) << breadcrumb;
  EXPECT_EQ(breadcrumb.find("abc"), std::string::npos) << breadcrumb;
}

TEST(FileLogger, WritesEachLevelThroughItsFormatter)
{
  const fs::path directory = freshDirectory("levels");
  fileLoggerIn(directory);
  const auto now = Clock::now();
  for (LogLevel level : {LogLevel::error, LogLevel::warning, LogLevel::info, LogLevel::debug, LogLevel::verbose})
    Logging::log(messageAt(now, "line", level));
  EXPECT_EQ(contents(directory / fileNameFor(now)), "[error] Reader.cpp:7 open()  line\n"
                                                    "[warning] Reader.cpp:7 open()  line\n"
                                                    "[info] Reader.cpp:7 open()  line\n"
                                                    "[debug] Reader.cpp:7 open()  line\n"
                                                    "[verbose] Reader.cpp:7 open()  line\n");
}

TEST(FileLogger, StartsOneFileADayAndKeepsTheLastTwo)
{
  const fs::path directory = freshDirectory("rolling");
  fileLoggerIn(directory);
  const auto today = Clock::now();
  Logging::log(messageAt(today, "today"));
  Logging::log(messageAt(today, "today again"));
  EXPECT_EQ(filesIn(directory), std::set<std::string>{fileNameFor(today)});

  for (int days = 1; days <= 3; ++days)
    Logging::log(messageAt(today + days * day, "day " + std::to_string(days)));

  EXPECT_EQ(filesIn(directory), (std::set<std::string>{fileNameFor(today + 2 * day), fileNameFor(today + 3 * day)}));
  EXPECT_EQ(contents(directory / fileNameFor(today + 3 * day)), "[info] Reader.cpp:7 open()  day 3\n");
}

TEST(FileLogger, OldFilesArePrunedAtStartAndAtEachRoll)
{
  // A process started once a day never rolls; the files of earlier days, with gaps
  // between them, must still go.
  const fs::path directory = freshDirectory("restarts");
  fs::create_directories(directory);
  const auto today = Clock::now();
  for (int daysAgo : {9, 6, 5, 4, 3, 2})
    std::ofstream(directory / fileNameFor(today - daysAgo * day)) << "old\n";
  std::ofstream(directory / "notes.txt") << "not a log\n";
  fileLoggerIn(directory);
  EXPECT_EQ(filesIn(directory),
            (std::set<std::string>{fileNameFor(today), fileNameFor(today - 2 * day), "notes.txt"}));

  std::ofstream(directory / fileNameFor(today - 7 * day)) << "old\n";
  Logging::log(messageAt(today + day, "tomorrow"));
  EXPECT_EQ(filesIn(directory), (std::set<std::string>{fileNameFor(today + day), fileNameFor(today), "notes.txt"}));
}

TEST(FileLogger, LogFilesAreTheUsersAlone)
{
  UsualUmask umask;
  const fs::path directory = freshDirectory("private-logs");
  fs::create_directories(directory);
  fs::permissions(directory, fs::perms(0755));
  const auto today = Clock::now();
  std::ofstream(directory / fileNameFor(today - day)) << "yesterday\n";
  fileLoggerIn(directory);
  Logging::log(messageAt(today, "today"));
  EXPECT_EQ(modeOf(directory), 0700);
  EXPECT_EQ(modeOf(directory / fileNameFor(today - day)), 0600) << "a file of an earlier run";
  EXPECT_EQ(modeOf(directory / fileNameFor(today)), 0600);
  Logging::log(messageAt(today + day, "tomorrow"));
  EXPECT_EQ(modeOf(directory / fileNameFor(today + day)), 0600) << "the next day's file";
}

TEST(FileLogger, DefaultsToTheStateDirectory)
{
  const fs::path expected = fs::path(std::getenv("XDG_STATE_HOME")) / Log::subsystem() / "logs";
  EXPECT_EQ(fs::path(FileLogger().logsDirectory()), expected);
}

TEST(Logging, AsynchronousLinesAreAllWrittenByShutdown)
{
  const fs::path directory = freshDirectory("async");
  fileLoggerIn(directory);
  Logging::setAsynchronous(true);
  const auto now = Clock::now();
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    Logging::log(messageAt(now, "line " + std::to_string(i)));
    expected += "[info] Reader.cpp:7 open()  line " + std::to_string(i) + "\n";
  }
  Logging::shutdown();
  EXPECT_FALSE(Logging::isAsynchronous());
  EXPECT_EQ(contents(directory / fileNameFor(now)), expected);
}

} // namespace

namespace {

TEST(Logging, ExceptionsEscapingMainQueueWorkGoToTheErrorLog)
{
  Logging::start();
  LogCapture capture;
  MainScheduler::reportUncaughtError("disk full");
  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].logger, "org.lexishelf.reader.error");
  EXPECT_EQ(lines[0].level, "error");
  EXPECT_EQ(lines[0].message, "uncaught exception in main-queue work: disk full");
}

} // namespace
