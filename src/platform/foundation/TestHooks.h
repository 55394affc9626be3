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
template <class T>
T& clearedBeforeEachTest(T& value)
{
  beforeEachTest([&value] { value = T{}; });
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
