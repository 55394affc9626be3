#pragma once

#include "core/mac/controllers/Library/NetworkCheckedPageViewController.h"
#include "core/mac/controllers/Library/ViewPanel/InfoPanelTabViewControllerProtocol.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WKScriptMessageHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ForwardingWebView;
class NSMutableParagraphStyle;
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
class AccessibilityClaimsViewController : public NetworkCheckedPageViewController,
                                          public InfoPanelTabViewControllerProtocol,
                                          public WKNavigationDelegate,
                                          public WKUIDelegate,
                                          public WKScriptMessageHandler {
public:
  static constexpr CGFloat initialWebViewHeight = 300;
  static constexpr CGFloat heightPadding = 80;
  static constexpr const char* heightHandlerName = "heightHandler";
  static constexpr const char* defaultBaseURL = "https://accessibility.lexishelf.example";
  static constexpr const char* defaultColorTheme = "ocean";
  // Posts the page's content height whenever the page's layout changes size.
  static const char* const heightScript;

  explicit AccessibilityClaimsViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  // For each book the panel shows: the book, the service's base address and the panel
  // (held weakly). The height goes back to its first value and the next network check
  // applies its state whatever it is, so the book's page loads when online.
  virtual void configure(const std::optional<std::string>& zpid, const std::string& baseURL,
                         const std::shared_ptr<ViewPanelViewController>& viewPanelViewController);
  void loadPage() override;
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
  std::shared_ptr<ViewPanelViewController> viewPanelViewController() const { return viewPanelViewController_.lock(); }

  std::shared_ptr<ForwardingWebView> webView() const { return webView_; }

private:
  void navigationFailed(const char* what, const NSError& error);

  std::shared_ptr<ForwardingWebView> webView_;
  std::string baseURL_ = defaultBaseURL;
  std::string brandColorTheme_ = defaultColorTheme;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  std::optional<std::string> zpid_;
  CGFloat webViewHeight_ = initialWebViewHeight;
  std::weak_ptr<ViewPanelViewController> viewPanelViewController_;
};
