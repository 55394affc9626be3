#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class DeclarativeView;
class HostingContext;
struct EnvironmentValues;

// A view showing a declarative root view: the root's view fills it. Changes the root
// observes, its own state, the appearance and the text size bring an update on the
// next main-queue turn, several changes in one turn one update.
class NSHostingView : public NSView {
public:
  explicit NSHostingView(std::shared_ptr<DeclarativeView> rootView);
  ~NSHostingView() override;
  void didMake() override;

  const std::shared_ptr<DeclarativeView>& rootView() const { return rootView_; }
  // A new root is made at once.
  void setRootView(std::shared_ptr<DeclarativeView> rootView);
  // The view the root made; none before the first.
  std::shared_ptr<NSView> hostedView() const { return hosted_; }
  NSSize intrinsicContentSize() const override;
  void viewDidChangeEffectiveAppearance() override;

private:
  void scheduleUpdate();
  void updateNow();
  void render(bool remake);
  EnvironmentValues currentEnvironment() const;

  std::shared_ptr<DeclarativeView> rootView_;
  std::unique_ptr<HostingContext> context_;
  std::shared_ptr<NSView> hosted_;
  bool updateScheduled_ = false;
  int settingsObserver_ = 0;
};
