#pragma once

#include "core/mac/controllers/Library/ViewPanel/InfoPanelTabViewControllerProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WKScriptMessageHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicView;
class ForwardingWebView;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;
class NSTextField;
class ProgressIndicatorViewController;
class Timer;
class URL;
class ViewPanelViewController;

// The accessibility tab of a library book: the publisher's accessibility claims as a
// page of the accessibility-panel service, addressed by the book, the user's locale
// and a colour theme. The page reports its content height through "heightHandler", so
// the panel sizes the tab to the whole page; the web view never scrolls by itself.
// While the device is offline, or after a failed load, "No internet connection" and a
// retry button stand in for the page; the network is checked once a second. Scene
// "AccessibilityClaimsViewController" of the "ViewPanel" storyboard, made once by the
// panel and configured for every book. Main thread only.
class AccessibilityClaimsViewController : public NSViewController,
                                          public InfoPanelTabViewControllerProtocol,
                                          public WKNavigationDelegate,
                                          public WKUIDelegate,
                                          public WKScriptMessageHandler {
public:
  static constexpr CGFloat initialWebViewHeight = 300;
  static constexpr CGFloat heightPadding = 80;
  static constexpr double networkCheckInterval = 1.0;
  static constexpr double contentFocusDelay = 0.5;
  static constexpr const char* heightHandlerName = "heightHandler";
  static constexpr const char* defaultBaseURL = "https://accessibility.lexishelf.example";
  static constexpr const char* defaultColorTheme = "ocean";
  // Posts the page's content height whenever the page's layout changes size.
  static const char* const heightScript;

  explicit AccessibilityClaimsViewController(const NSCoder& coder);
  ~AccessibilityClaimsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // For each book the panel shows: the book, the service's base address and the panel
  // (held weakly). The height goes back to its first value and the next network check
  // applies its state whatever it is, so the book's page loads when online.
  virtual void configure(const std::optional<std::string>& zpid, const std::string& baseURL,
                         const std::shared_ptr<ViewPanelViewController>& viewPanelViewController);
  virtual void checkNetwork();
  virtual void handleNetworkState(bool isDown);
  // Only while the tab's window is key: the person's focus stays where they work.
  virtual void setKeyboardFocus(const std::shared_ptr<NSView>& view);
  virtual void bindRetryButton();
  virtual void loadPage();
  // The page of the configured book, joined as text: base, "?zpid=", the book,
  // "&locale=", the locale with "-" between its parts, "&theme=", the theme. None
  // without a book or when the text is no address.
  std::optional<URL> pageURL() const;
  CGFloat contentHeight() const override { return webViewHeight_ + heightPadding; }

  void decidePolicyFor(WKWebView& webView, const WKNavigationAction& action,
                       const DecisionHandler& decisionHandler) override;
  void didFinish(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation) override;
  void didFail(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation, const NSError& error) override;
  void didFailProvisionalNavigation(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation,
                                    const NSError& error) override;
  void userContentController(WKUserContentController& controller, const WKScriptMessage& message) override;

  const std::optional<std::string>& zpid() const { return zpid_; }
  const std::string& baseURL() const { return baseURL_; }
  const std::string& brandColorTheme() const { return brandColorTheme_; }
  CGFloat webViewHeight() const { return webViewHeight_; }
  std::optional<bool> networkDownLastCheck() const { return networkDownLastCheck_; }
  bool networkCheckRunning() const;
  std::shared_ptr<ViewPanelViewController> viewPanelViewController() const { return viewPanelViewController_.lock(); }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<NSTextField> unavailableHeaderTextField() const { return unavailableHeaderTextField_.get(); }
  std::shared_ptr<BasicButton> retryButton() const { return retryButton_.get(); }
  std::shared_ptr<ForwardingWebView> webView() const { return webView_; }
  ProgressIndicatorViewController& progressIndicatorVC();

private:
  std::weak_ptr<AccessibilityClaimsViewController> weakSelf();
  void navigationFailed(const char* what, const NSError& error);

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> contentView_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<NSTextField> unavailableHeaderTextField_;
  weak<BasicButton> retryButton_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<ForwardingWebView> webView_;
  std::string baseURL_ = defaultBaseURL;
  std::string brandColorTheme_ = defaultColorTheme;
  std::vector<AnyCancellable> subscriptions_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  std::shared_ptr<Timer> networkCheckTimer_;
  std::optional<bool> networkDownLastCheck_;
  std::optional<std::string> zpid_;
  CGFloat webViewHeight_ = initialWebViewHeight;
  std::weak_ptr<ViewPanelViewController> viewPanelViewController_;
};
