#pragma once

#include <functional>
#include <memory>

class NSEvent;

// A local monitor of this application's events: the observer sees each event before
// its window does, for as long as the answered token is kept.
class NSEventMonitor {
public:
  static std::shared_ptr<void> addLocalMonitor(std::function<void(const NSEvent&)> observer);
};
