#include "core/mac/app/MethodLogger.h"
#include "core/mac/app/PointsOfInterest.h"
#include "core/mac/app/StopWatch.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogCapture.h"
#include "platform/logging/OSLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const LogCapture& capture, const OSLog& log)
{
  std::vector<std::string> lines;
  for (const auto& line : capture.lines())
    if (line.logger == log.subsystem() + "." + log.category()) {
      EXPECT_EQ(line.level, "debug") << line.message;
      lines.push_back(line.message);
    }
  return lines;
}

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

TEST(StopWatch, EachLapLogsItsTimeAndTheTimeSinceTheStart)
{
  LogCapture capture;
  advance(10);
  StopWatch watch("Opening the library");
  EXPECT_EQ(watch.startTime(), 10);
  advance(0.25);
  EXPECT_DOUBLE_EQ(watch.lap(), 0.25);
  advance(1.5);
  EXPECT_DOUBLE_EQ(watch.lap("covers shown"), 1.75);
  EXPECT_EQ(watch.timesShown(), 2);
  EXPECT_DOUBLE_EQ(watch.lapTime(), 11.75);
  EXPECT_EQ(linesOf(capture, Log::general()),
            (std::vector<std::string>{"Opening the library #1: 0.250 s, 0.250 s in all",
                                      "Opening the library covers shown #2: 1.500 s, 1.750 s in all"}));
}

TEST(MethodLogger, LogsTheStartAndTheEndOfItsScopeWithTheTimeTaken)
{
  LogCapture capture;
  {
    MethodLogger logger("LibraryViewController:populate");
    EXPECT_EQ(logger.stopWatch().actionBeingTimed(), "LibraryViewController:populate");
    advance(0.5);
  }
  EXPECT_EQ(linesOf(capture, Log::general()),
            (std::vector<std::string>{"LibraryViewController:populate - starting",
                                      "LibraryViewController:populate - done #1: 0.500 s, 0.500 s in all"}));
}

TEST(PointsOfInterest, AnIntervalLogsItsBeginAndItsEndOnceWithItsDuration)
{
  LogCapture capture;
  auto first = std::make_shared<PointsOfInterest>("layOutChapter");
  advance(0.125);
  auto second = std::make_shared<PointsOfInterest>("layOutChapter");
  EXPECT_NE(first->signpostID(), second->signpostID());
  advance(0.25);
  first->end();
  first->end();
  EXPECT_FALSE(first->running());
  EXPECT_TRUE(second->running());
  advance(1);
  second.reset(); // released while running: ends there
  first.reset();
  const auto lines = linesOf(capture, Log::pointsOfInterest());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("begin layOutChapter #", 0), 0u);
  EXPECT_EQ(lines[1].rfind("begin layOutChapter #", 0), 0u);
  EXPECT_EQ(lines[2], "end layOutChapter " + lines[0].substr(std::string("begin layOutChapter ").size()) + ": 0.375 s");
  EXPECT_EQ(lines[3], "end layOutChapter " + lines[1].substr(std::string("begin layOutChapter ").size()) + ": 1.250 s");
}

} // namespace
