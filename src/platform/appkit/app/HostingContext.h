#pragma once

#include "platform/appkit/app/EnvironmentValues.h"

#include <functional>
#include <memory>
#include <vector>

class AnyCancellable;
class ObservableObject;

// What a hosted root view gets from its host: the environment, and the means to ask
// for an update.
class HostingContext {
public:
  explicit HostingContext(std::function<void()> needsUpdate);
  ~HostingContext();
  HostingContext(const HostingContext&) = delete;
  HostingContext& operator=(const HostingContext&) = delete;

  const EnvironmentValues& environment() const { return environment_; }
  // Updates on the next main-queue turn each time the object announces a change (by
  // then the change is stored), until the view is made anew or the host goes.
  void observe(const ObservableObject& object);
  // The root view's own state changed.
  void setNeedsUpdate();

private:
  friend class NSHostingView;
  void setEnvironment(const EnvironmentValues& environment) { environment_ = environment; }
  void stopObserving();

  EnvironmentValues environment_;
  std::function<void()> needsUpdate_;
  std::vector<std::unique_ptr<AnyCancellable>> observations_;
};
