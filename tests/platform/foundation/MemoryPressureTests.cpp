#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/DispatchSource.h"
#include "platform/foundation/FakeMemoryPressureSource.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/detail/MemoryPressureReading.h"

#include "support/TemporaryDirectory.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using Event = DispatchSource::MemoryPressureEvent;
const Event warning = Event::warning;
const Event critical = Event::critical;
const Event normal = Event::normal;

// A resumed source whose handler records data() at each call.
struct Recorder {
  std::shared_ptr<DispatchSourceMemoryPressure> source;
  std::vector<unsigned> calls;

  explicit Recorder(std::shared_ptr<DispatchSourceMemoryPressure> made, bool resume = true) : source(std::move(made))
  {
    source->setEventHandler([this] { calls.push_back(source->data().rawValue); });
    if (resume)
      source->resume();
  }
};

TEST(MemoryPressureEvent, IsASetOfLevels)
{
  const Event both = warning | critical;
  EXPECT_TRUE(both.contains(warning));
  EXPECT_TRUE(both.contains(critical));
  EXPECT_FALSE(both.contains(normal));
  EXPECT_FALSE(both.contains(Event{}));
  EXPECT_TRUE(Event::all.contains(both | normal));
  EXPECT_EQ((both & (critical | normal)), critical);
  EXPECT_TRUE((warning & normal).isEmpty());
}

TEST(MemoryPressureSource, TheFakeDeliversOnALaterTurnWithTheEventsAsData)
{
  Recorder recorder(DispatchSource::makeMemoryPressureSource(Event::all, DispatchQueue::main()));
  EXPECT_EQ(recorder.source->mask(), Event::all);

  FakeMemoryPressureSource::send(warning | critical);
  EXPECT_TRUE(recorder.calls.empty()) << "never inside send";
  clock().runUntilIdle();
  EXPECT_EQ(recorder.calls, std::vector<unsigned>{(warning | critical).rawValue});

  FakeMemoryPressureSource::send(normal);
  clock().runUntilIdle();
  EXPECT_EQ(recorder.calls.back(), normal.rawValue);
  EXPECT_EQ(recorder.source->data(), normal) << "the last data stays readable";
}

TEST(MemoryPressureSource, EventsBeforeTheHandlerRunsAreMergedAndMaskedPerSource)
{
  Recorder all(FakeMemoryPressureSource::make(Event::all));
  Recorder criticalOnly(FakeMemoryPressureSource::make(critical));

  FakeMemoryPressureSource::send(warning);
  FakeMemoryPressureSource::send(critical);
  clock().runUntilIdle();
  EXPECT_EQ(all.calls, std::vector<unsigned>{(warning | critical).rawValue});
  EXPECT_EQ(criticalOnly.calls, std::vector<unsigned>{critical.rawValue});

  FakeMemoryPressureSource::send(warning | normal);
  clock().runUntilIdle();
  EXPECT_EQ(all.calls.size(), 2u);
  EXPECT_EQ(criticalOnly.calls.size(), 1u) << "nothing of its mask";
}

TEST(MemoryPressureSource, DeliversOnlyBetweenResumeAndCancel)
{
  Recorder recorder(FakeMemoryPressureSource::make(Event::all), false);
  FakeMemoryPressureSource::send(warning);
  clock().runUntilIdle();
  EXPECT_TRUE(recorder.calls.empty()) << "suspended";

  recorder.source->resume();
  clock().runUntilIdle();
  EXPECT_EQ(recorder.calls, std::vector<unsigned>{warning.rawValue}) << "held until resumed";

  FakeMemoryPressureSource::send(critical);
  recorder.source->cancel();
  clock().runUntilIdle();
  EXPECT_EQ(recorder.calls.size(), 1u) << "a pending event is dropped by cancel";
  EXPECT_TRUE(recorder.source->isCancelled());
  recorder.source->resume();
  FakeMemoryPressureSource::send(critical);
  clock().runUntilIdle();
  EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST(MemoryPressureSource, ADroppedSourceHearsNothing)
{
  int calls = 0;
  auto source = FakeMemoryPressureSource::make(Event::all);
  source->setEventHandler([&] { ++calls; });
  source->resume();
  FakeMemoryPressureSource::send(warning);
  source.reset();
  clock().runUntilIdle();
  FakeMemoryPressureSource::send(warning);
  clock().runUntilIdle();
  EXPECT_EQ(calls, 0);
}

std::string pressure(double some, double full)
{
  return "some avg10=" + std::to_string(some) + " avg60=0.00 avg300=0.00 total=12\n" +
         "full avg10=" + std::to_string(full) + " avg60=0.00 avg300=0.00 total=3\n";
}

TEST(MemoryPressureReading, LevelsFromPressureStall)
{
  const std::pair<std::string, std::optional<Event>> cases[] = {
      {pressure(0, 0), normal},
      {pressure(9.99, 0), normal},
      {pressure(10.0, 0), warning},
      {pressure(55.2, 9.99), warning},
      {pressure(80, 10.0), critical},
      {"some avg10=12.50 avg60=1.00 avg300=0.10 total=5\n", warning},
      {"full avg10=50.00 avg60=0 avg300=0 total=1\n", std::nullopt},
      {"some avg10=x avg60=0\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(MemoryPressureReading::fromPressureStall(text), expected) << text;
}

std::string memoryInfo(long total, long available)
{
  return "MemTotal:       " + std::to_string(total) + " kB\nMemFree:          1000 kB\nMemAvailable:   " +
         std::to_string(available) + " kB\nBuffers:          10 kB\n";
}

TEST(MemoryPressureReading, LevelsFromMemoryInfo)
{
  const std::pair<std::string, std::optional<Event>> cases[] = {
      {memoryInfo(1000000, 500000), normal},
      {memoryInfo(1000000, 50000), normal},
      {memoryInfo(1000000, 49999), warning},
      {memoryInfo(1000000, 20000), warning},
      {memoryInfo(1000000, 19999), critical},
      {"MemTotal:       1000 kB\n", std::nullopt},
      {"MemTotal:       0 kB\nMemAvailable: 0 kB\n", std::nullopt},
      {"MemTotal:\nMemAvailable:\n", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(MemoryPressureReading::fromMemoryInfo(text), expected) << text;
}

class PollingSource : public testing::Test {
protected:
  TemporaryDirectory temporary;
  std::string pressureFile = (temporary.path() / "pressure").string();
  std::string memoryFile = (temporary.path() / "meminfo").string();

  void write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(PollingSource, ReportsLevelChangesAtEachPoll)
{
  write(pressureFile, pressure(0, 0));
  Recorder recorder(MemoryPressureReading::makePollingSource(Event::all, pressureFile, memoryFile, 10.0));
  clock().advance(0);
  EXPECT_TRUE(recorder.calls.empty()) << "normal at start is no change";

  write(pressureFile, pressure(20, 0));
  clock().advance(9.9);
  EXPECT_TRUE(recorder.calls.empty()) << "not polled yet";
  clock().advance(0.1);
  EXPECT_EQ(recorder.calls, std::vector<unsigned>{warning.rawValue});

  clock().advance(30);
  EXPECT_EQ(recorder.calls.size(), 1u) << "an unchanged level is not reported again";

  write(pressureFile, pressure(60, 30));
  clock().advance(10);
  write(pressureFile, pressure(1, 0));
  clock().advance(10);
  EXPECT_EQ(recorder.calls, (std::vector<unsigned>{warning.rawValue, critical.rawValue, normal.rawValue}));

  recorder.source->cancel();
  write(pressureFile, pressure(60, 30));
  clock().advance(60);
  EXPECT_EQ(recorder.calls.size(), 3u);
  EXPECT_EQ(clock().pendingCount(), 0u) << "polling stops with cancel";
}

TEST_F(PollingSource, FallsBackToMemoryInfoAndKeepsTheLevelWhenNothingIsReadable)
{
  write(memoryFile, memoryInfo(1000, 10));
  Recorder recorder(MemoryPressureReading::makePollingSource(critical | normal, pressureFile, memoryFile, 10.0));
  clock().advance(0);
  EXPECT_EQ(recorder.calls, std::vector<unsigned>{critical.rawValue});

  std::remove(memoryFile.c_str());
  clock().advance(20);
  EXPECT_EQ(recorder.calls.size(), 1u) << "no reading is no change";

  write(memoryFile, memoryInfo(1000, 30));
  clock().advance(10);
  EXPECT_EQ(recorder.calls.size(), 1u) << "warning is not in the mask";
  write(memoryFile, memoryInfo(1000, 900));
  clock().advance(10);
  EXPECT_EQ(recorder.calls, (std::vector<unsigned>{critical.rawValue, normal.rawValue}));
}

TEST_F(PollingSource, ADroppedSourceStopsPolling)
{
  write(pressureFile, pressure(0, 0));
  auto source = MemoryPressureReading::makePollingSource(Event::all, pressureFile, memoryFile, 10.0);
  source->resume();
  clock().advance(25);
  source.reset();
  EXPECT_EQ(clock().pendingCount(), 0u);
}

} // namespace
