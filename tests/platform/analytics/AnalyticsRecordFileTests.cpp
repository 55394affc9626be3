#include "platform/analytics/AnalyticsRecordFile.h"

#include "platform/foundation/NSError.h"
#include "platform/foundation/Paths.h"
#include "platform/logging/LogCapture.h"

#include "support/FileModes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path freshDirectory(const char* name)
{
  const fs::path directory = fs::path(std::getenv("HOME")) / name;
  fs::remove_all(directory);
  return directory;
}

std::vector<nlohmann::json> linesOf(const fs::path& file)
{
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(AnalyticsRecordFile, TheRecordIsTheUsersAlone)
{
  UsualUmask umask;
  const fs::path directory = freshDirectory("private-record");
  fs::create_directories(directory);
  std::ofstream(directory / "analytics.jsonl.1") << "{}\n";
  {
    AnalyticsRecordFile record(directory.string());
    record.setAnalyticsUserId("ana@example.org");
  }
  EXPECT_EQ(modeOf(directory), 0700);
  EXPECT_EQ(modeOf(directory / "analytics.jsonl"), 0600);
  EXPECT_EQ(modeOf(directory / "analytics.jsonl.1"), 0600) << "an older file is tightened too";
}

TEST(AnalyticsRecordFile, EachCallIsOneJsonLineOnDiskAtOnce)
{
  const fs::path directory = freshDirectory("record");
  AnalyticsRecordFile record(directory.string());
  EXPECT_EQ(fs::path(record.path()), directory / "analytics.jsonl");

  struct Case {
    std::function<void()> call;
    nlohmann::json expected;
  };
  const Case cases[] = {
      {[&] {
         record.logEvent("tts_speed", {{"selected_speed", 1.5}, {"zpid", "978-1"}, {"n", std::int64_t{3}}});
       },
       {{"call", "logEvent"},
        {"name", "tts_speed"},
        {"parameters", {{"selected_speed", 1.5}, {"zpid", "978-1"}, {"n", 3}}}}},
      {[&] { record.logEvent("toc_show", {}); },
       {{"call", "logEvent"}, {"name", "toc_show"}, {"parameters", nlohmann::json::object()}}},
      {[&] { record.setAnalyticsUserId("g-1"); }, {{"call", "setAnalyticsUserId"}, {"userId", "g-1"}}},
      {[&] { record.setCrashReporterUserId("g-1"); }, {{"call", "setCrashReporterUserId"}, {"userId", "g-1"}}},
      {[&] { record.setUserProperty("blue", "theme"); },
       {{"call", "setUserProperty"}, {"name", "theme"}, {"value", "blue"}}},
      {[&] { record.setCrashKey("signed_in", true); },
       {{"call", "setCrashKey"}, {"key", "signed_in"}, {"value", true}}},
      {[&] { record.setCrashKey("version", std::string("3.0")); },
       {{"call", "setCrashKey"}, {"key", "version"}, {"value", "3.0"}}},
      {[&] { record.addBreadcrumb("Window.cpp:12 close() done"); },
       {{"call", "addBreadcrumb"}, {"line", "Window.cpp:12 close() done"}}},
      {[&] { record.addBreadcrumbFormatted("%@ - %@", "firestore_write_batch_failure", "50%"); },
       {{"call", "addBreadcrumb"}, {"line", "firestore_write_batch_failure - 50%"}}},
      {[&] { record.recordNonFatal(NSError("LexivaneError", 404, "No such book")); },
       {{"call", "recordNonFatal"}, {"domain", "LexivaneError"}, {"code", 404}, {"description", "No such book"}}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    cases[i].call();
    const auto lines = linesOf(record.path());
    ASSERT_EQ(lines.size(), i + 1);
    nlohmann::json line = lines.back();
    EXPECT_TRUE(line.at("time").get<std::string>().ends_with("Z"));
    line.erase("time");
    EXPECT_EQ(line, cases[i].expected) << i;
  }
}

TEST(AnalyticsRecordFile, WritesNoSecretQueryItemOrHomeFolder)
{
  const fs::path directory = freshDirectory("scrubbed");
  AnalyticsRecordFile record(directory.string());
  const std::string home = std::getenv("HOME");
  record.addBreadcrumb("open libravo://libravo?access_token=abc123 from " + home + "/Books");
  record.logEvent("search_perform", {{"search.text", "https://a.org/?token=t0k"}});
  record.recordNonFatal(NSError("D", 1, "cannot read " + home + "/x.epub"));
  const auto lines = linesOf(record.path());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["line"], "open libravo://libravo?access_token=REDACTED from /home/USER/Books");
  EXPECT_EQ(lines[1]["parameters"]["search.text"], "https://a.org/?token=REDACTED");
  EXPECT_EQ(lines[2]["description"], "cannot read /home/USER/x.epub");
}

TEST(AnalyticsRecordFile, DamagedTextIsWrittenAsValidJson)
{
  const fs::path directory = freshDirectory("damaged");
  AnalyticsRecordFile record(directory.string());
  record.addBreadcrumb("cut \xE2\x82 off");
  EXPECT_EQ(linesOf(record.path()).at(0)["line"], "cut \xEF\xBF\xBD off");
}

TEST(AnalyticsRecordFile, RollsOverAtOneMegabyteKeepingOneOlderFile)
{
  const fs::path directory = freshDirectory("rolling");
  AnalyticsRecordFile record(directory.string());
  const std::string filler(1000, 'x');
  for (int i = 0; i < 2600; ++i)
    record.addBreadcrumb(std::to_string(i) + filler);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"analytics.1.jsonl", "analytics.jsonl"}));
  for (const auto& name : names)
    EXPECT_LE(fs::file_size(directory / name), 1024u * 1024u) << name;
  EXPECT_EQ(linesOf(directory / "analytics.jsonl").back()["line"], "2599" + filler);
}

TEST(AnalyticsRecordFile, AFolderThatCannotBeMadeLosesTheRecordNotTheCall)
{
  const fs::path blocked = freshDirectory("blocked");
  std::ofstream(blocked) << "a file where the folder should be";
  LogCapture capture;
  AnalyticsRecordFile record((blocked / "analytics").string());
  record.logEvent("toc_show", {});
  record.addBreadcrumb("still here");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, "error");
  EXPECT_TRUE(capture.lines()[0].message.starts_with(
      "The analytics record /home/USER/blocked/analytics/analytics.jsonl cannot be written: "))
      << capture.lines()[0].message;
  EXPECT_TRUE(fs::is_regular_file(blocked));
}

TEST(AnalyticsRecordFile, DefaultsToTheStateFolder)
{
  EXPECT_EQ(fs::path(AnalyticsRecordFile().path()), fs::path(Paths::stateDirectory()) / "analytics.jsonl");
}

} // namespace
