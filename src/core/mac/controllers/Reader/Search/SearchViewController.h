#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>

class BasicView;
class NSProgressIndicator;
class SearchBoxViewController;

// The reader's search panel: the search box over a content area that shows one view
// controller at a time, and a progress indicator. An early form: the results come with
// in-book search.
class SearchViewController : public NSViewController {
public:
  SearchViewController();
  ~SearchViewController() override;

  void loadView() override;

  // Made on first use, its view loaded.
  const std::shared_ptr<SearchBoxViewController>& searchBoxViewController();
  // Replaces what the content area shows.
  virtual void showContent(const std::shared_ptr<NSViewController>& viewController);
  virtual void showProgress(bool show);

  std::shared_ptr<NSViewController> shownContent() const { return shownContent_; }
  bool progressShown() const { return progressShown_; }

private:
  std::shared_ptr<SearchBoxViewController> searchBoxViewController_;
  std::shared_ptr<BasicView> contentArea_;
  std::shared_ptr<NSProgressIndicator> progress_;
  std::shared_ptr<NSViewController> shownContent_;
  bool progressShown_ = false;
};
