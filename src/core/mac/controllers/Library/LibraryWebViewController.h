#pragma once

#include "core/mac/controllers/Library/NetworkCheckedPageViewController.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/webkit/WKNavigationDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class LibraryCoordinator;
class LibraryWebViewModel;
class URL;
class WKWebView;
class WindowController;

// A web-backed library page (Explore): it loads the address its model publishes,
// checks the network once a second and shows an offline screen with Retry while there
// is none, and turns the page's "emitmessage" navigations into library actions (open,
// borrow, return, sign-out). Only main-frame messages from a page of the page's own
// origin count; other sites open in the desktop browser. Scene "LibraryWebViewController"
// of the "Library" storyboard. Main thread only.
class LibraryWebViewController : public NetworkCheckedPageViewController,
                                 public WKNavigationDelegate,
                                 public WKUIDelegate {
public:
  static constexpr double progressHideDelay = 1.5;
  static constexpr const char* messageScheme = "emitmessage";

  explicit LibraryWebViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  // Once, after the view has loaded: the model is held strongly, the others weakly;
  // the first network check follows at once.
  void configure(const std::shared_ptr<LibraryWebViewModel>& viewModel,
                 const std::shared_ptr<WindowController>& windowController,
                 const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  void loadPage() override;
  // A book added, returned or to open: opens it through its link when the library has
  // it, else refreshes the library first.
  virtual void handleLibraryChange(const std::optional<std::string>& isbn, bool openBook, bool addingBook);
  // True when the address is a page message, which has then been acted on.
  virtual bool handle(const std::optional<URL>& url);

  void decidePolicyFor(WKWebView& webView, const WKNavigationAction& action,
                       const DecisionHandler& decisionHandler) override;
  void didFinish(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation) override;
  void didFail(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation, const NSError& error) override;
  void didFailProvisionalNavigation(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation,
                                    const NSError& error) override;

  std::shared_ptr<LibraryWebViewModel> viewModel() const { return libraryWebViewModel_; }
  std::shared_ptr<WKWebView> webView() const { return webView_; }
  const std::string& brandProtocol() const { return brandProtocol_; }
  const std::optional<std::string>& pendingBookToOpen() const { return pendingBookToOpen_; }

private:
  std::weak_ptr<LibraryWebViewController> weakSelf();
  // Whether the web view shows a page of the Explore address's own origin.
  bool showsOwnPage() const;
  bool isOwnOrigin(const URL& url) const;
  void openBookLink(const std::string& isbn);
  void reportFailure(const char* what, const NSError& error);

  std::shared_ptr<WKWebView> webView_;
  std::shared_ptr<LibraryWebViewModel> libraryWebViewModel_;
  std::weak_ptr<WindowController> windowController_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::string brandProtocol_;
  std::optional<std::string> pendingBookToOpen_;
  std::vector<AnyCancellable> viewModelSubscriptions_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
};
