#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>

class DeclarativeView;
class NSHostingView;

// A view controller whose view is an NSHostingView of its root view.
class NSHostingController : public NSViewController {
public:
  explicit NSHostingController(std::shared_ptr<DeclarativeView> rootView);

  const std::shared_ptr<DeclarativeView>& rootView() const { return rootView_; }
  void setRootView(std::shared_ptr<DeclarativeView> rootView);
  void loadView() override;

private:
  std::shared_ptr<DeclarativeView> rootView_;
};
