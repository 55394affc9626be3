#pragma once

#include <memory>

// A Qt application on the offscreen platform with the virtual clock installed, for
// programs that drive the kit without a display (benchmarks, tools).
class OffscreenApplication {
public:
  OffscreenApplication(int& argc, char** argv);
  ~OffscreenApplication();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
