// The application's scheduler over Qt's event loop. Each test waits on the loop itself,
// with a guard timer that fails it instead of hanging.
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <string>
#include <thread>

namespace {

constexpr int guardMs = 10000;

// The live scheduler for one test; the virtual clock comes back after it.
struct LiveSchedulerScope {
  LiveSchedulerScope() { MainScheduler::install(makeLiveScheduler()); }
  ~LiveSchedulerScope() { MainScheduler::install(std::make_unique<VirtualScheduler>()); }
};

// Runs Qt's loop until `done` is set, or fails after the guard.
void runLoopUntil(const bool& done, const std::string& what)
{
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done)
      loop.quit();
  });
  poll.start();
  bool expired = false;
  QTimer::singleShot(guardMs, &loop, [&] {
    expired = true;
    loop.quit();
  });
  loop.exec();
  EXPECT_FALSE(expired) << what << " never happened";
}

struct Queuing {
  const char* kind;
  std::function<void(std::function<void()>)> queue;
};

// A modal session opened by main-queue work runs a nested loop inside that work; what
// is queued meanwhile (a button's delayed action, a timer, a worker's result) runs
// inside the session, not only after it ends.
TEST(LiveScheduler, WorkQueuedInsideANestedLoopOfAnItemRunsInThatLoop)
{
  const Queuing kinds[] = {
      {"a post", [](std::function<void()> work) { MainScheduler::main().post(std::move(work)); }},
      {"a delayed step", [](std::function<void()> work) { MainScheduler::main().schedule(0.02, std::move(work)); }},
      {"a post from a worker thread",
       [](std::function<void()> work) {
         std::thread([work = std::move(work)]() mutable { MainScheduler::postFromAnyThread(std::move(work)); }).join();
       }},
  };
  for (const auto& kind : kinds) {
    LiveSchedulerScope live;
    bool ranInside = false;
    bool itemEnded = false;
    MainScheduler::main().post([&] {
      QEventLoop session;
      kind.queue([&] {
        ranInside = true;
        session.quit();
      });
      QTimer::singleShot(guardMs, &session, &QEventLoop::quit);
      session.exec();
      itemEnded = true;
    });
    runLoopUntil(itemEnded, std::string("the end of the item that ran ") + kind.kind);
    EXPECT_TRUE(ranInside) << kind.kind << " waited for the nested loop to end";
  }
}

// After a nested loop ran some of the queue, the outer batch goes on with the rest, in
// order, and nothing runs twice.
TEST(LiveScheduler, TheOuterBatchGoesOnAfterANestedOneRan)
{
  LiveSchedulerScope live;
  std::string order;
  bool done = false;
  auto& scheduler = MainScheduler::main();
  scheduler.post([&] {
    order += "a";
    QEventLoop session;
    scheduler.post([&] {
      order += "n";
      session.quit();
    });
    QTimer::singleShot(guardMs, &session, &QEventLoop::quit);
    session.exec();
    order += "A";
  });
  scheduler.post([&] { order += "b"; });
  scheduler.schedule(0.01, [&] {
    order += "c";
    done = true;
  });
  runLoopUntil(done, "the last item");
  // "b" was due when the outer batch began, so the nested batch, which begins later,
  // runs it before the item queued inside the session.
  EXPECT_EQ(order, "abnAc");
}

} // namespace
