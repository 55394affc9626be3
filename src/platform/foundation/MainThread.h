#pragma once

// Everything of the system runs on the main thread; entry points check it.
namespace MainThread {

// Records the calling thread as the main thread. The application and the test main
// call it first thing; until then the first caller of isMainThread() is taken.
void markCurrentThreadAsMain();

bool isMainThread();

// Set while a worker job runs inline on the main thread under test, so that a job
// touching main-thread objects fails there as it would on a real worker.
void setWorkerFlag(bool running);
bool workerFlag();

} // namespace MainThread

// Aborts with a clear message (through the fatal-error hook) when called off the
// main thread or from inside a worker job.
void assertMainThread(const char* where = nullptr);
