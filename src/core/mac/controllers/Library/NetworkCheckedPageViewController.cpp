#include "core/mac/controllers/Library/NetworkCheckedPageViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Timer.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/webkit/WKWebView.h"

NetworkCheckedPageViewController::NetworkCheckedPageViewController(const NSCoder& coder, Offline offline)
    : NSViewController(coder), offline_(std::move(offline))
{
}

NetworkCheckedPageViewController::~NetworkCheckedPageViewController() { stopNetworkChecks(); }

std::weak_ptr<NetworkCheckedPageViewController> NetworkCheckedPageViewController::weakPage()
{
  return std::static_pointer_cast<NetworkCheckedPageViewController>(shared_from_this());
}

NetworkCheckedPageViewController::Outlets NetworkCheckedPageViewController::makeViews(NSRect frame, CGFloat headerWidth,
                                                                                    CGFloat retryWidth) const
{
  Outlets made;
  made.root = make<BasicView>(frame);
  made.content = make<BasicView>(frame);
  made.header = NSTextField::wrappingLabelWithString("");
  made.retry = make<BasicButton>(NSRect{0, 0, retryWidth, 32});
  made.progress = make<BasicView>(NSRect{0, 0, progressSide, progressSide});
  const auto& root = made.root;
  for (const std::shared_ptr<NSView>& view :
       std::vector<std::shared_ptr<NSView>>{made.content, made.header, made.retry, made.progress}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  made.progressWidth = made.progress->widthAnchor().constraintEqualToConstant(progressSide);
  made.progressHeight = made.progress->heightAnchor().constraintEqualToConstant(progressSide);
  NSLayoutConstraint::activate({
      made.content->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      made.content->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      made.content->topAnchor().constraintEqualTo(root->topAnchor()),
      made.content->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      made.header->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      made.header->widthAnchor().constraintEqualToConstant(headerWidth),
      made.retry->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      made.retry->widthAnchor().constraintEqualToConstant(retryWidth),
      made.retry->heightAnchor().constraintEqualToConstant(32),
      made.progress->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      made.progressWidth,
      made.progressHeight,
  });
  return made;
}

void NetworkCheckedPageViewController::setOutlets(const Outlets& outlets)
{
  theView_ = outlets.root;
  contentView_ = outlets.content;
  progressView_ = outlets.progress;
  progressViewWidthConstraint_ = outlets.progressWidth;
  progressViewHeightConstraint_ = outlets.progressHeight;
  unavailableHeaderTextField_ = outlets.header;
  retryButton_ = outlets.retry;
  setView(outlets.root);
}

ProgressIndicatorViewController& NetworkCheckedPageViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    if (!commonStoryboard_)
      commonStoryboard_ = make<NSStoryboard>("Common");
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*commonStoryboard_);
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return *progressIndicatorVC_;
}

void NetworkCheckedPageViewController::installOfflineState(const std::shared_ptr<WKWebView>& webView)
{
  webView_ = webView;
  progressIndicatorVC().install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                                progressViewHeightConstraint_.get(), 1.0);
  const auto header = unavailableHeaderTextField();
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(NSLocalizedString("No internet connection"));
  header->setHidden(true);
  retryButton()->setHidden(true);
  bindRetryButton();
}

void NetworkCheckedPageViewController::bindRetryButton()
{
  retryButton()
      ->pressed()
      .sink(weakPage(), [](NetworkCheckedPageViewController& self) { self.checkNetwork(); })
      .store(subscriptions_);
}

void NetworkCheckedPageViewController::stopNetworkChecks()
{
  if (networkCheckTimer_)
    networkCheckTimer_->invalidate();
}

void NetworkCheckedPageViewController::checkNetwork()
{
  stopNetworkChecks();
  handleNetworkState(!NetworkMonitor::shared().isOnline());
  // The timer holds the page weakly and ends with it.
  networkCheckTimer_ = Timer::scheduledTimer(networkCheckInterval, true, [weak = weakPage()](Timer& timer) {
    if (const auto self = weak.lock())
      self->checkNetwork();
    else
      timer.invalidate();
  });
}

bool NetworkCheckedPageViewController::networkCheckRunning() const
{
  return networkCheckTimer_ && networkCheckTimer_->isValid();
}

void NetworkCheckedPageViewController::handleNetworkState(bool isDown)
{
  if (networkDownLastCheck_ == isDown)
    return;
  networkDownLastCheck_ = isDown;
  // Focus moves only inside the page's own window while the person works there.
  const auto window = theView_->window();
  const bool ownWindowIsKey = window && window->isKeyWindow();
  const auto header = unavailableHeaderTextField();
  const auto retry = retryButton();
  auto& progress = progressIndicatorVC();
  if (isDown) {
    header->setHidden(false);
    header->setAccessibilityRole(NSLocalizedString("heading level 1"));
    header->setAccessibilityLabel(header->stringValue());
    retry->setHidden(false);
    progress.setProgressToolTip(offline_.retryTitle);
    progress.showProgress(offline_.showsProgress);
    contentView()->setHidden(true);
    if (ownWindowIsKey)
      window->makeFirstResponder(retry);
    if (const auto page = webView_.lock())
      page->evaluateJavaScript("document.body.remove()");
    return;
  }
  progress.setProgressToolTip(std::nullopt);
  progress.showProgress(true);
  header->setHidden(true);
  retry->setHidden(true);
  loadPage();
  if (ownWindowIsKey && NSApplication::shared()->isFullKeyboardAccessEnabled()) {
    DispatchQueue::main().asyncAfter(contentFocusDelay, [weak = weakPage()] {
      if (const auto page = weak.lock())
        page->setKeyboardFocus(page->contentView());
    });
  }
}

void NetworkCheckedPageViewController::setKeyboardFocus(const std::shared_ptr<NSView>& view)
{
  const auto window = theView_->window();
  if (!window || !window->isKeyWindow())
    return;
  window->makeFirstResponder(view);
}
