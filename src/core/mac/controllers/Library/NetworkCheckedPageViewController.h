#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicView;
class NSLayoutConstraint;
class NSStoryboard;
class NSTextField;
class NSView;
class ProgressIndicatorViewController;
class Timer;
class WKWebView;

// A library page that a web view shows while the device is online: the network is
// checked once a second, and while it is down an offline heading and a retry button
// stand in for the page (which is emptied); when it comes back the page loads again
// and, under full keyboard access, takes the focus. The focus moves only while the
// page's own window is key. The page built on it makes the views and loads the page.
// Main thread only.
class NetworkCheckedPageViewController : public NSViewController {
public:
  static constexpr double networkCheckInterval = 1.0;
  static constexpr double contentFocusDelay = 0.5;
  // The edge of the progress indicator's square.
  static constexpr CGFloat progressSide = 60;

  // What the offline state shows: the retry button's text, also the progress
  // indicator's tool tip, and whether the indicator keeps turning.
  struct Offline {
    std::string retryTitle;
    bool showsProgress = false;
  };

  NetworkCheckedPageViewController(const NSCoder& coder, Offline offline);
  ~NetworkCheckedPageViewController() override;

  virtual void checkNetwork();
  virtual void handleNetworkState(bool isDown);
  virtual void setKeyboardFocus(const std::shared_ptr<NSView>& view);
  virtual void bindRetryButton();
  virtual void loadPage() = 0;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<NSTextField> unavailableHeaderTextField() const { return unavailableHeaderTextField_.get(); }
  std::shared_ptr<BasicButton> retryButton() const { return retryButton_.get(); }
  ProgressIndicatorViewController& progressIndicatorVC();
  std::optional<bool> networkDownLastCheck() const { return networkDownLastCheck_; }
  bool networkCheckRunning() const;

protected:
  struct Outlets {
    std::shared_ptr<BasicView> root, content, progress;
    std::shared_ptr<NSLayoutConstraint> progressWidth, progressHeight;
    std::shared_ptr<NSTextField> header;
    std::shared_ptr<BasicButton> retry;
  };
  // From loadView: the root of the frame's size, the content filling it, and centred
  // on it the offline heading, the retry button under it and the progress indicator,
  // each of its width. The page places them vertically, then sets them.
  Outlets makeViews(NSRect frame, CGFloat headerWidth, CGFloat retryWidth) const;
  // The views, the root becoming the view.
  void setOutlets(const Outlets& outlets);
  // From viewDidLoad: the indicator goes into its view, the offline state starts hidden
  // and Retry checks the network.
  void installOfflineState(const std::shared_ptr<WKWebView>& webView);
  // The next check applies its state whatever it is.
  void forgetNetworkState() { networkDownLastCheck_.reset(); }
  void stopNetworkChecks();

  std::vector<AnyCancellable> subscriptions_;

private:
  std::weak_ptr<NetworkCheckedPageViewController> weakPage();

  Offline offline_;
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> contentView_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<NSTextField> unavailableHeaderTextField_;
  weak<BasicButton> retryButton_;
  std::weak_ptr<WKWebView> webView_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<Timer> networkCheckTimer_;
  std::optional<bool> networkDownLastCheck_;
};
