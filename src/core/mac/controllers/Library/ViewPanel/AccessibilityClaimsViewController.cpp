#include "core/mac/controllers/Library/ViewPanel/AccessibilityClaimsViewController.h"

#include "core/mac/controllers/Library/SameOrigin.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSViewSizeLimits.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLOpener.h"
#include "platform/foundation/URLRequest.h"
#include "platform/logging/LogDebug.h"
#include "platform/webkit/ForwardingWebView.h"
#include "platform/webkit/WKScriptMessage.h"
#include "platform/webkit/WKUserContentController.h"
#include "platform/webkit/WKWebViewConfiguration.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat tabWidth = 420;
constexpr CGFloat messageTop = 40;
constexpr CGFloat messageWidth = 360;

} // namespace

const char* const AccessibilityClaimsViewController::heightScript = R"JS((function () {
  const post = function () {
    const page = document.documentElement;
    const body = document.body;
    const height = Math.max(page.scrollHeight, page.offsetHeight, page.clientHeight,
                            body ? body.scrollHeight : 0, body ? body.offsetHeight : 0, body ? body.clientHeight : 0);
    window.webkit.messageHandlers.heightHandler.postMessage(height);
  };
  const observer = new ResizeObserver(post);
  observer.observe(document.documentElement);
  if (document.body)
    observer.observe(document.body);
})();)JS";

AccessibilityClaimsViewController::AccessibilityClaimsViewController(const NSCoder& coder)
    : NetworkCheckedPageViewController(coder, {NSLocalizedString("Please check your connection or try again later."), false}),
      paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

// The scene: the web content filling the tab, and over its top, centred, the offline
// message with Retry under it and the progress indicator under that.
void AccessibilityClaimsViewController::loadView()
{
  auto made = makeViews(NSRect{0, 0, tabWidth, initialWebViewHeight + heightPadding}, messageWidth, messageWidth);
  // The page takes the keyboard focus when it comes back.
  made.content->setAcceptsFirst(true);
  made.header->setSelectable(false);
  NSLayoutConstraint::activate({
      made.header->topAnchor().constraintEqualTo(made.root->topAnchor(), messageTop),
      made.retry->topAnchor().constraintEqualTo(made.header->bottomAnchor(), 8),
      made.progress->topAnchor().constraintEqualTo(made.root->topAnchor(), messageTop + 60),
  });
  setOutlets(made);
}

void AccessibilityClaimsViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteAllOnes());
  const auto content = contentView();
  content->setBackgroundColor(paletteAllOnes());

  auto configuration = std::make_shared<WKWebViewConfiguration>();
  configuration->userContentController->add(
      std::static_pointer_cast<WKScriptMessageHandler>(
          std::static_pointer_cast<AccessibilityClaimsViewController>(shared_from_this())),
      heightHandlerName);
  webView_ = make<ForwardingWebView>(NSRect{}, configuration);
  const auto self = std::static_pointer_cast<AccessibilityClaimsViewController>(shared_from_this());
  webView_->uiDelegate = std::static_pointer_cast<WKUIDelegate>(self);
  webView_->navigationDelegate = std::static_pointer_cast<WKNavigationDelegate>(self);
  webView_->setFrame(content->frame());
  content->addSubview(webView_);
  addFullViewConstraints(webView_, content);

  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  const auto style = std::static_pointer_cast<NSParagraphStyle>(paragraphCenteredStyle_);
  const auto header = unavailableHeaderTextField();
  header->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("No internet connection"),
                         {{NSAttributedString::Key::font, NSFont::systemFont(15, NSFont::Weight::semibold)},
                          {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                          {NSAttributedString::Key::paragraphStyle, style}}));
  retryButton()->setupPlainTextButton(NSLocalizedString("Please check your connection or try again later."),
                                      paletteBrightText(), NSFont::systemFont(13), NSColor::clear());
  installOfflineState(webView_);
}

void AccessibilityClaimsViewController::configure(const std::optional<std::string>& zpid, const std::string& baseURL,
                                                  const std::shared_ptr<ViewPanelViewController>& panel)
{
  assertMainThread("AccessibilityClaimsViewController.configure");
  zpid_ = zpid;
  baseURL_ = baseURL;
  viewPanelViewController_ = panel;
  forgetNetworkState();
  webViewHeight_ = initialWebViewHeight;
  checkNetwork();
}

std::optional<URL> AccessibilityClaimsViewController::pageURL() const
{
  if (!zpid_)
    return std::nullopt;
  auto locale = Locale::current().identifier();
  std::replace(locale.begin(), locale.end(), '_', '-');
  // Joined as it stands: the book, the locale and the theme hold only URL-safe
  // characters.
  return URL::parse(baseURL_ + "?zpid=" + *zpid_ + "&locale=" + locale + "&theme=" + brandColorTheme_);
}

void AccessibilityClaimsViewController::loadPage()
{
  progressIndicatorVC().showProgress(true);
  const auto url = pageURL();
  if (!url) {
    // Nothing to load: no page of an earlier book stays in view.
    logDebug(zpid_ ? "AccessibilityClaimsViewController:loadPage - no page address from " + baseURL_
                   : std::string("AccessibilityClaimsViewController:loadPage - no book"));
    contentView()->setHidden(true);
    return;
  }
  webView_->load(URLRequest(*url, URLRequest::CachePolicy::useProtocolCachePolicy, 60));
  contentView()->setHidden(false);
}

void AccessibilityClaimsViewController::decidePolicyFor(WKWebView&, const WKNavigationAction& action,
                                                        const DecisionHandler& decisionHandler)
{
  const auto& url = action.request.url;
  const bool mainFrame = !action.targetFrame || action.targetFrame->isMainFrame;
  const auto service = URL::parse(baseURL_);
  if (!mainFrame || url.scheme() == "about" || (service && isSameOrigin(url, *service))) {
    decisionHandler(WKNavigationActionPolicy::allow);
    return;
  }
  // Another site: the desktop browser shows it, the tab keeps its page.
  URLOpener::shared().open(url);
  decisionHandler(WKNavigationActionPolicy::cancel);
}

void AccessibilityClaimsViewController::didFinish(WKWebView& webView, const std::shared_ptr<WKNavigation>&)
{
  DispatchQueue::main().async([self = shared_from_this()] {
    std::static_pointer_cast<AccessibilityClaimsViewController>(self)->progressIndicatorVC().showProgress(false);
  });
  webView.evaluateJavaScript(heightScript);
}

void AccessibilityClaimsViewController::navigationFailed(const char* what, const NSError& error)
{
  logDebug(std::string(what) + error.localizedDescription());
  // A navigation superseded by another (the next book's page) is no failure.
  if (error.code() == NSURLErrorCancelled)
    return;
  stopNetworkChecks();
  handleNetworkState(true);
  progressIndicatorVC().showProgress(false);
}

void AccessibilityClaimsViewController::didFail(WKWebView&, const std::shared_ptr<WKNavigation>&, const NSError& error)
{
  navigationFailed("didFail navigation: ", error);
}

void AccessibilityClaimsViewController::didFailProvisionalNavigation(WKWebView&, const std::shared_ptr<WKNavigation>&,
                                                                     const NSError& error)
{
  navigationFailed("didFailProvisionalNavigation navigation: ", error);
}

void AccessibilityClaimsViewController::userContentController(WKUserContentController&,
                                                              const WKScriptMessage& message)
{
  assertMainThread("AccessibilityClaimsViewController.didReceiveScriptMessage");
  // A page out of sight (offline, or an earlier book's still loading) sizes nothing.
  if (message.name != heightHandlerName || !message.frameInfo.isMainFrame || contentView()->isHidden())
    return;
  // The page's number sizes the panel: only a real height counts, and none beyond
  // what a view can be.
  const auto height = message.body.numberValue();
  if (!height || !std::isfinite(*height) || *height < 0)
    return;
  webViewHeight_ = std::min(CGFloat(*height), NSViewLargestFrameDimension);
  if (const auto panel = viewPanelViewController_.lock())
    panel->updateDocumentHeight(panel->selectedTab());
}
