#pragma once

#include "platform/foundation/URL.h"
#include "platform/foundation/URLOpener.h"

#include <vector>

// Records what it is asked to open instead of opening it, applying the same policy;
// emptied before each test.
class TestURLOpener : public URLOpener {
public:
  static TestURLOpener& shared();

  bool open(const URL& url) override;

  // The URLs the policy let through (as they would be handed over), and those it
  // refused, in order.
  const std::vector<URL>& openedURLs() const { return opened_; }
  const std::vector<URL>& refusedURLs() const { return refused_; }
  void reset();

private:
  std::vector<URL> opened_;
  std::vector<URL> refused_;
};
