#pragma once

#include <functional>

// Per-test resets. Each stand-in registers what must start fresh in every test (its
// caches, records, scripts) the first time its state is created; the shared test
// main runs the hooks around each test. The application never runs them.
namespace TestHooks {

void beforeEachTest(std::function<void()> reset);
void afterEachTest(std::function<void()> check);

// A process-wide value that every test starts without:
//   static std::map<...> storage;
//   static auto& cache = TestHooks::clearedBeforeEachTest(storage);
// A value that must outlive other statics is made with `*new T`. Where starting
// fresh means more than a new value, the value brings its own reset:
//   static auto& center = TestHooks::clearedBeforeEachTest(*new Center, [](Center& c) { c.clear(); });
template <class T>
T& clearedBeforeEachTest(T& value)
{
  beforeEachTest([&value] { value = T{}; });
  return value;
}

template <class T, class Reset>
T& clearedBeforeEachTest(T& value, Reset reset)
{
  beforeEachTest([&value, reset] { reset(value); });
  return value;
}

void runBeforeEachTest();
void runAfterEachTest();

} // namespace TestHooks

// Which values the dependency registry hands out: the application runs live, test
// executables select test, a design-time gallery selects preview.
enum class RunContext { live, test, preview };

RunContext runContext();
void setRunContext(RunContext context);
