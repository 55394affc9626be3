#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/base/JQTaskDelegateForString.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WKScriptMessageHandler.h"

#include <memory>
#include <optional>
#include <string>

class AskwynCoordinator;
class BasicButton;
class BasicView;
class BookPanelsCoordinator;
class NSImageView;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;
class NSTextField;
class NSView;
class ProgressIndicatorViewController;
class Timer;
class WKUserContentController;
class WKWebView;

// The right-hand panel of the study questions: one question set's page, or the
// progress list, in a web view whose bridge (window.JQT: done, showFlashcards,
// goToCFI) talks back to the reader. Offline it shows a notice and checks the network
// every second, sending the waiting request once the computer is online. Only the
// service's pages load here and only their main frame may post; links elsewhere open
// in the desktop's browser. Scene "AskwynPanelViewController" of "Askwyn".
class AskwynPanelViewController : public NSViewController,
                                  public JQTaskDelegateForString,
                                  public WKScriptMessageHandler,
                                  public WKNavigationDelegate {
public:
  static constexpr double networkCheckInterval = 1.0;
  static constexpr double progressHideDelay = 1.5;
  static constexpr double requestTimeout = 60;
  static constexpr const char* bridgeScript =
      "window.JQT = {"
      " done: function () { window.webkit.messageHandlers.done.postMessage(''); },"
      " showFlashcards: function () { window.webkit.messageHandlers.showFlashcards.postMessage(''); },"
      " goToCFI: function (cfi) { window.webkit.messageHandlers.goToCFI.postMessage(cfi); }"
      "};";

  explicit AskwynPanelViewController(const NSCoder& coder);
  ~AskwynPanelViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;
  void viewDidDisappear() override;

  virtual void configure(const std::shared_ptr<AskwynCoordinator>& askwynCoordinator,
                         const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator);
  virtual void clearPage();
  virtual void reset();
  virtual void loadQuestionSet(JQAskwynEnrichmentToken token);
  virtual void loadProgressList();
  // Ends the network check; the reader's tear-down calls it.
  void stopNetworkCheck();

  void checkNetwork();
  void showAvailable(bool available);

  // JQTaskDelegateForString: the page address the service answered.
  void onComplete(const std::string& value, const JQTaskError& error) override;
  // WKScriptMessageHandler.
  void userContentController(WKUserContentController& controller, const WKScriptMessage& message) override;
  // WKNavigationDelegate.
  void decidePolicyFor(WKWebView& webView, const WKNavigationAction& action,
                       const DecisionHandler& decisionHandler) override;
  void didStartProvisionalNavigation(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation) override;
  void didFinish(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation) override;
  void didFail(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation, const NSError& error) override;
  void didFailProvisionalNavigation(WKWebView& webView, const std::shared_ptr<WKNavigation>& navigation,
                                    const NSError& error) override;

  // Whether a page of this address may be shown: https, or a local file: page.
  static bool isServicePageURL(const URL& url);
  // Whether a text names a location as the book's locations are written.
  static bool isValidCFI(const std::string& text);

  // Outlets.
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> borderView() const { return borderView_.get(); }
  std::shared_ptr<NSView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSImageView> unavailableImageView() const { return unavailableImageView_.get(); }
  std::shared_ptr<NSTextField> unavailableTitleTextField() const { return unavailableTitleTextField_.get(); }
  std::shared_ptr<NSTextField> unavailableDescriptionTextField() const
  {
    return unavailableDescriptionTextField_.get();
  }
  std::shared_ptr<BasicButton> closeButton() const { return closeButton_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  const std::shared_ptr<WKWebView>& webView() const { return webView_; }
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();
  const std::shared_ptr<NSStoryboard>& commonStoryboard();

  const std::optional<JQAskwynEnrichmentToken>& token() const { return token_; }
  bool wantProgress() const { return wantProgress_; }
  bool networkCheckRunning() const;

private:
  std::weak_ptr<AskwynPanelViewController> weakSelf();
  void bindCloseButton();
  std::shared_ptr<WKUserContentController> makeUserContentController();
  void addBridge(WKUserContentController& controller);
  void removeBridge();
  void scheduleNetworkCheck();
  void showProgress(bool show);
  // A request that never went out, or a page that could not be had: the notice without
  // the offline sentence, and no indicator.
  void showUnavailable();
  bool isFromServicePage(const WKScriptMessage& message) const;
  bool isSameService(const URL& url) const;

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> borderView_;
  weak<NSView> contentView_;
  weak<NSImageView> unavailableImageView_;
  weak<NSTextField> unavailableTitleTextField_;
  weak<NSTextField> unavailableDescriptionTextField_;
  weak<BasicButton> closeButton_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  std::weak_ptr<AskwynCoordinator> askwynCoordinator_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  std::optional<JQAskwynEnrichmentToken> token_;
  bool wantProgress_ = false;
  std::shared_ptr<WKWebView> webView_;
  std::shared_ptr<Timer> networkCheckTimer_;
  Cancellables subscriptions_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  // The page the service gave last; navigations and messages must come from it.
  std::optional<URL> servicePage_;
};
