#include "core/shared/dependencies/NetworkMonitorClient.h"

#include "dependencies/Outcome.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "support/InContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NetworkMonitorClient, FixedValuesOfTestsAndPreviews)
{
  struct Case {
    RunContext context;
    bool expensive;
    bool online;
    std::string status;
  };
  for (const Case& c : {Case{RunContext::test, false, true, "0 values, completed"},
                        Case{RunContext::preview, true, true, "1 values, completed"}}) {
    InContext in(c.context);
    const auto monitor = networkMonitor(DependencyValues());
    withExpectedIssues(0, [&] {
      EXPECT_EQ(monitor.isExpensive(), c.expensive);
      EXPECT_EQ(monitor.isOnline(), c.online);
      EXPECT_EQ(outcome::of(monitor.statusPublisher()), c.status);
    });
  }
  InContext preview(RunContext::preview);
  bool value = false;
  auto subscription = networkMonitor(DependencyValues()).statusPublisher().sink([&](bool v) { value = v; });
  EXPECT_TRUE(value);
}

TEST(NetworkMonitorClient, LiveValueAsksLexivanesMonitorAtEachCall)
{
  const auto live = DependencyKey<NetworkMonitorClient>::liveValue();
  std::vector<bool> status;
  auto subscription = live.statusPublisher().sink([&](bool online) { status.push_back(online); });
  EXPECT_TRUE(live.isOnline());
  EXPECT_FALSE(live.isExpensive());
  NetworkMonitor::shared().setSimulatedOffline(true);
  NetworkMonitor::shared().setSimulatedExpensive(true);
  EXPECT_FALSE(live.isOnline());
  EXPECT_TRUE(live.isExpensive());
  NetworkMonitor::shared().setSimulatedOffline(false);
  EXPECT_EQ(status, (std::vector<bool>{true, false, true})) << "the monitor's stream as it is";
}

std::string joined(const std::vector<std::string>& items)
{
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : "\n") + items[i];
  return text;
}

TEST(LimitedArray, ReadsItsLinesUpToTheMaximum)
{
  struct Case {
    std::string lines;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"a\nb\nc\nd\ne\nf\ng", {"a", "b", "c", "d", "e"}},
      {"a\n\nb\n", {"a", "", "b", ""}},
      {"\n", {"", ""}},
  };
  for (const auto& c : cases) {
    LimitedArray recent(5);
    recent.items = {"old"};
    recent.setItems(c.lines);
    EXPECT_EQ(recent.items, c.items) << c.lines;
    if (c.items.size() < 5) {
      EXPECT_EQ(joined(recent.items), c.lines) << "the stored form reads back";
    }
  }
  LimitedArray none(0);
  none.setItems("a\nb");
  EXPECT_TRUE(none.items.empty());
}

TEST(LimitedArray, KeepsTheNewestFirstWithoutDuplicates)
{
  struct Case {
    std::vector<std::string> items;
    std::string added;
    std::vector<std::string> after;
  };
  const std::vector<std::string> full{"A", "B", "C", "D", "E"};
  const Case cases[] = {
      {{}, "A", {"A"}},
      {full, "F", {"F", "A", "B", "C", "D"}},
      {full, "C", {"C", "A", "B", "D", "E"}},
      {full, "E", {"E", "A", "B", "C", "D"}},
      {full, "A", full},
      {{"A", "B"}, "b", {"b", "A", "B"}},
      {{"A", "", "B"}, "", {"", "A", "B"}},
  };
  for (const auto& c : cases) {
    LimitedArray recent(5);
    recent.items = c.items;
    recent.addItem(c.added);
    EXPECT_EQ(recent.items, c.after) << c.added;
  }

  LimitedArray none(0);
  none.addItem("A");
  EXPECT_TRUE(none.items.empty());
  EXPECT_EQ(LimitedArray(-1).maxCount(), 0);
}

} // namespace
