#pragma once

#include "platform/foundation/TestHooks.h"

// Runs the rest of a scope in another run context (live, test, preview).
class InContext {
public:
  explicit InContext(RunContext context) : previous_(runContext()) { setRunContext(context); }
  ~InContext() { setRunContext(previous_); }
  InContext(const InContext&) = delete;
  InContext& operator=(const InContext&) = delete;

private:
  RunContext previous_;
};
