#include "core/mac/controllers/Reader/Askwyn/AskwynPanelViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/URLOpener.h"
#include "platform/foundation/URLRequest.h"
#include "platform/lexivane/base/JQTaskError.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/webkit/WKScriptMessage.h"
#include "platform/webkit/WKUserContentController.h"
#include "platform/webkit/WKWebView.h"
#include "platform/webkit/WKWebViewConfiguration.h"

#include <iostream>

namespace {

constexpr CGFloat panelWidth = 340;
constexpr CGFloat panelHeight = 600;
constexpr CGFloat panelInset = 8;
constexpr CGFloat panelCloseSide = 28;
constexpr CGFloat contentTop = 44;
const char* const handlerNames[] = {"done", "showFlashcards", "goToCFI"};

NSAutoresizingMaskOptions panelMask(unsigned flags) { return NSAutoresizingMaskOptions{flags}; }

// The folder of a file: page; pages of one service folder may lead to each other.
std::string folderOf(const URL& url)
{
  const auto path = url.path();
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

} // namespace

AskwynPanelViewController::AskwynPanelViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>()),
      networkCheckTimer_(std::make_shared<Timer>())
{
}

AskwynPanelViewController::~AskwynPanelViewController() { networkCheckTimer_->invalidate(); }

std::weak_ptr<AskwynPanelViewController> AskwynPanelViewController::weakSelf()
{
  return std::static_pointer_cast<AskwynPanelViewController>(shared_from_this());
}

void AskwynPanelViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, panelWidth, panelHeight});
  const CGFloat borderWidth = panelWidth - 2 * panelInset;
  const CGFloat borderHeight = panelHeight - 2 * panelInset;
  auto border = make<BasicView>(NSRect{panelInset, panelInset, borderWidth, borderHeight});
  border->setAutoresizingMask(panelMask(NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height));
  theView_->addSubview(border);
  auto content = make<NSView>(
      NSRect{panelInset, panelInset, borderWidth - 2 * panelInset, borderHeight - contentTop - panelInset});
  content->setAutoresizingMask(panelMask(NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height));
  border->addSubview(content);
  const unsigned centred = NSAutoresizingMaskOptions::minXMargin | NSAutoresizingMaskOptions::maxXMargin |
                           NSAutoresizingMaskOptions::minYMargin | NSAutoresizingMaskOptions::maxYMargin;
  auto image = make<NSImageView>(NSRect{borderWidth / 2 - 24, borderHeight / 2 + 40, 48, 48});
  image->setAutoresizingMask(panelMask(centred));
  auto title = NSTextField::labelWithString("");
  title->setFrame({16, borderHeight / 2 + 6, borderWidth - 32, 24});
  auto description = NSTextField::wrappingLabelWithString("");
  description->setFrame({16, borderHeight / 2 - 50, borderWidth - 32, 50});
  for (const auto& label : {title, description})
    label->setAutoresizingMask(panelMask(centred | NSAutoresizingMaskOptions::width));
  border->addSubview(image);
  border->addSubview(title);
  border->addSubview(description);
  auto close = make<BasicButton>(NSRect{borderWidth - panelInset - panelCloseSide,
                                        borderHeight - panelInset - panelCloseSide, panelCloseSide, panelCloseSide});
  close->setAutoresizingMask(panelMask(NSAutoresizingMaskOptions::minXMargin | NSAutoresizingMaskOptions::minYMargin));
  border->addSubview(close);
  auto progress = make<BasicView>(NSRect{borderWidth / 2 - 40, borderHeight / 2 - 10, 80, 20});
  progress->setAutoresizingMask(panelMask(centred));
  border->addSubview(progress);
  borderView_ = border;
  contentView_ = content;
  unavailableImageView_ = image;
  unavailableTitleTextField_ = title;
  unavailableDescriptionTextField_ = description;
  closeButton_ = close;
  progressView_ = progress;
  setView(theView_);
}

void AskwynPanelViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  const auto border = borderView();
  border->setShadowColor(paletteDropShadowStyle10Percent());
  border->setBackgroundColor(paletteAllOnes());
  border->setBorderColor(paletteAllOnes());
  border->setCornerRadius(8);
  border->setShadow(std::make_shared<NSShadow>());
  border->setShadowOpacity(0.8f);
  border->setShadowOffset({0, 0});
  border->setShadowRadius(6);
  border->setBorderWidth(1);
  contentView()->setWantsLayer(true);
  contentView()->layer()->setCornerRadius(6);

  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  unavailableTitleTextField()->setTextColor(paletteBrightText());
  unavailableTitleTextField()->setFont(systemFont16Medium());
  unavailableTitleTextField()->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("Askwyn is unavailable at this time."),
                         {{NSAttributedString::Key::paragraphStyle, paragraphCenteredStyle_},
                          {NSAttributedString::Key::font, systemFont16Medium()},
                          {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  unavailableDescriptionTextField()->setTextColor(paletteBrightText());
  unavailableDescriptionTextField()->setFont(systemFont13());
  unavailableImageView()->setImage(NSImage::imageNamed("red-error"));

  const auto close = closeButton();
  close->setBackgroundColor(NSColor::clear());
  close->setImage(tinted(NSImage::imageNamed("x"), fromHex("#000000")));
  close->setToolTip(NSLocalizedString("Close"));
  close->setAccessibilityLabel(NSLocalizedString("Close"));
  close->setAccessibilityHelp(std::nullopt);
  close->trackCircleOnMouseOver();

  progressIndicatorVC()->install(progressView(), std::nullopt, nullptr, nullptr, 1.0);

  auto configuration = std::make_shared<WKWebViewConfiguration>();
  configuration->userContentController = makeUserContentController();
  const auto frame = theView_->frame();
  webView_ = make<WKWebView>(NSRect{0, 0, frame.width() - 32, frame.height()}, configuration);
  webView_->allowsBackForwardNavigationGestures = true;
  webView_->navigationDelegate = weakSelf();
  contentView()->addSubview(webView_);
  addFullViewConstraints(webView_, contentView());
  networkCheckTimer_->invalidate();
  showAvailable(true);
  unavailableImageView()->setHidden(true);
  unavailableTitleTextField()->setHidden(true);
}

const std::shared_ptr<NSStoryboard>& AskwynPanelViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return commonStoryboard_;
}

const std::shared_ptr<ProgressIndicatorViewController>& AskwynPanelViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*commonStoryboard());
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

// MARK: Bridge

std::shared_ptr<WKUserContentController> AskwynPanelViewController::makeUserContentController()
{
  auto controller = std::make_shared<WKUserContentController>();
  addBridge(*controller);
  return controller;
}

void AskwynPanelViewController::addBridge(WKUserContentController& controller)
{
  controller.addUserScript(WKUserScript(bridgeScript, WKUserScriptInjectionTime::atDocumentEnd, true));
  const std::weak_ptr<WKScriptMessageHandler> handler = weakSelf();
  for (const auto* name : handlerNames)
    controller.add(handler, name);
}

void AskwynPanelViewController::removeBridge()
{
  if (!webView_)
    return;
  auto& controller = *webView_->configuration()->userContentController;
  controller.removeAllUserScripts();
  for (const auto* name : handlerNames)
    controller.removeScriptMessageHandler(name);
}

void AskwynPanelViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  if (webView_ && webView_->configuration()->userContentController->userScripts().empty())
    addBridge(*webView_->configuration()->userContentController);
}

void AskwynPanelViewController::viewDidDisappear()
{
  NSViewController::viewDidDisappear();
  removeBridge();
}

// MARK: Loading

void AskwynPanelViewController::configure(const std::shared_ptr<AskwynCoordinator>& askwynCoordinator,
                                          const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator)
{
  askwynCoordinator_ = askwynCoordinator;
  bookPanelsCoordinator_ = bookPanelsCoordinator;
  bindCloseButton();
}

void AskwynPanelViewController::bindCloseButton()
{
  subscriptions_.clear();
  closeButton()->pressed().sink(weakSelf(), [](AskwynPanelViewController& self) {
    self.networkCheckTimer_->invalidate();
    if (const auto coordinator = self.askwynCoordinator_.lock())
      coordinator->closePanel();
  }).store(subscriptions_);
}

void AskwynPanelViewController::clearPage()
{
  if (webView_)
    webView_->evaluateJavaScript("document.body.remove()");
}

void AskwynPanelViewController::reset()
{
  networkCheckTimer_->invalidate();
  clearPage();
}

void AskwynPanelViewController::stopNetworkCheck() { networkCheckTimer_->invalidate(); }

bool AskwynPanelViewController::networkCheckRunning() const { return networkCheckTimer_->isValid(); }

void AskwynPanelViewController::scheduleNetworkCheck()
{
  networkCheckTimer_->invalidate();
  networkCheckTimer_ = Timer::scheduledTimer(networkCheckInterval, true, [weak = weakSelf()](Timer& timer) {
    if (const auto self = weak.lock())
      self->checkNetwork();
    else
      timer.invalidate();
  });
}

void AskwynPanelViewController::showProgress(bool show) { progressIndicatorVC()->showProgress(show); }

void AskwynPanelViewController::loadQuestionSet(JQAskwynEnrichmentToken token)
{
  assertMainThread("AskwynPanelViewController.loadQuestionSet");
  token_ = token;
  wantProgress_ = false;
  scheduleNetworkCheck();
  if (!NetworkMonitor::shared().isOnline()) {
    showAvailable(false);
    showProgress(false);
    return;
  }
  showProgress(true);
  showAvailable(true);
  const auto coordinator = askwynCoordinator_.lock();
  const bool sent = coordinator && coordinator->getContentURL(token, weakSelf().lock());
  token_.reset();
  if (!sent)
    showUnavailable();
}

void AskwynPanelViewController::loadProgressList()
{
  assertMainThread("AskwynPanelViewController.loadProgressList");
  token_.reset();
  wantProgress_ = true;
  scheduleNetworkCheck();
  if (!NetworkMonitor::shared().isOnline()) {
    showAvailable(false);
    showProgress(false);
    return;
  }
  showProgress(true);
  showAvailable(true);
  const auto coordinator = askwynCoordinator_.lock();
  const bool sent = coordinator && coordinator->getProgressListURL(weakSelf().lock());
  wantProgress_ = false;
  if (!sent)
    showUnavailable();
}

void AskwynPanelViewController::checkNetwork()
{
  if (!NetworkMonitor::shared().isOnline()) {
    showAvailable(false);
    showProgress(false);
    return;
  }
  showAvailable(true);
  const auto coordinator = askwynCoordinator_.lock();
  if (token_) {
    showProgress(true);
    const auto token = *token_;
    token_.reset();
    if (!coordinator || !coordinator->getContentURL(token, weakSelf().lock()))
      showUnavailable();
  } else if (wantProgress_) {
    showProgress(true);
    wantProgress_ = false;
    if (!coordinator || !coordinator->getProgressListURL(weakSelf().lock()))
      showUnavailable();
  }
}

void AskwynPanelViewController::showAvailable(bool available)
{
  contentView()->setHidden(!available);
  unavailableImageView()->setHidden(available);
  unavailableTitleTextField()->setHidden(available);
  if (available) {
    unavailableDescriptionTextField()->setHidden(true);
    return;
  }
  unavailableDescriptionTextField()->setAttributedStringValue(NSAttributedString(
      NSLocalizedString("You need to be online to use Askwyn. Please connect to a network and try again"),
      {{NSAttributedString::Key::paragraphStyle, paragraphCenteredStyle_},
       {NSAttributedString::Key::font, systemFont13()},
       {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  unavailableDescriptionTextField()->setHidden(false);
}

void AskwynPanelViewController::showUnavailable()
{
  showProgress(false);
  contentView()->setHidden(true);
  unavailableImageView()->setHidden(false);
  unavailableTitleTextField()->setHidden(false);
  unavailableDescriptionTextField()->setHidden(true);
}

void AskwynPanelViewController::onComplete(const std::string& value, const JQTaskError& error)
{
  if (!error.noError()) {
    std::cout << "error message: " << error.getMessage() << " code: " << error.getErrorCode()
              << " domain: " << error.getErrorDomainName() << std::endl;
    showUnavailable();
    return;
  }
  const auto url = URL::parse(value);
  if (!url || !isServicePageURL(*url)) {
    if (url)
      std::cout << "AskwynPanelViewController: refused to load a " << url->scheme() << " page" << std::endl;
    showUnavailable();
    return;
  }
  servicePage_ = *url;
  if (webView_)
    webView_->load(URLRequest(*url, URLRequest::CachePolicy::useProtocolCachePolicy, requestTimeout));
}

// MARK: Navigation

bool AskwynPanelViewController::isServicePageURL(const URL& url)
{
  return url.scheme() == "https" || url.isFileURL();
}

bool AskwynPanelViewController::isSameService(const URL& url) const
{
  if (!servicePage_ || !isServicePageURL(url) || url.scheme() != servicePage_->scheme())
    return false;
  if (url.isFileURL())
    return url.path().starts_with(folderOf(*servicePage_));
  return url.host() == servicePage_->host() && url.port() == servicePage_->port();
}

void AskwynPanelViewController::decidePolicyFor(WKWebView&, const WKNavigationAction& action,
                                                const DecisionHandler& decisionHandler)
{
  const auto& url = action.request.url;
  const bool mainFrame = !action.targetFrame || action.targetFrame->isMainFrame;
  if (url.scheme() == "about" || isSameService(url) || (!mainFrame && url.scheme() == "https")) {
    decisionHandler(WKNavigationActionPolicy::allow);
    return;
  }
  // Somewhere else: the desktop's browser decides, the panel stays on its page.
  if (action.navigationType == WKNavigationType::linkActivated || !mainFrame)
    URLOpener::shared().open(url);
  decisionHandler(WKNavigationActionPolicy::cancel);
}

void AskwynPanelViewController::didStartProvisionalNavigation(WKWebView&, const std::shared_ptr<WKNavigation>&)
{
  showProgress(true);
}

void AskwynPanelViewController::didFinish(WKWebView&, const std::shared_ptr<WKNavigation>&)
{
  DispatchQueue::main().asyncAfter(progressHideDelay, [self = shared_from_this()] {
    std::static_pointer_cast<AskwynPanelViewController>(self)->showProgress(false);
  });
}

void AskwynPanelViewController::didFail(WKWebView&, const std::shared_ptr<WKNavigation>&, const NSError& error)
{
  if (error.code() != -999)
    showUnavailable();
}

void AskwynPanelViewController::didFailProvisionalNavigation(WKWebView&, const std::shared_ptr<WKNavigation>&,
                                                             const NSError& error)
{
  if (error.code() != -999)
    showUnavailable();
}

// MARK: Messages

bool AskwynPanelViewController::isFromServicePage(const WKScriptMessage& message) const
{
  if (!message.frameInfo.isMainFrame || !webView_ || !webView_->url() || !isSameService(*webView_->url()))
    return false;
  const auto& origin = message.frameInfo.securityOrigin;
  const auto& page = *webView_->url();
  if (page.isFileURL())
    return origin.protocol == "file";
  return origin.protocol == page.scheme() && origin.host == page.host().value_or("") &&
         (origin.port == 0 || origin.port == page.port().value_or(443));
}

bool AskwynPanelViewController::isValidCFI(const std::string& text)
{
  if (text.size() > 2048 || !text.starts_with("epubcfi(/") || !text.ends_with(")"))
    return false;
  for (const unsigned char c : text)
    if (c < 0x20 || c == 0x7F)
      return false;
  return true;
}

void AskwynPanelViewController::userContentController(WKUserContentController&, const WKScriptMessage& message)
{
  assertMainThread("AskwynPanelViewController.didReceiveScriptMessage");
  if (!isFromServicePage(message)) {
    std::cout << "AskwynPanelViewController: ignored \"" << message.name << "\" from outside the service page"
              << std::endl;
    return;
  }
  if (message.name == "done") {
    networkCheckTimer_->invalidate();
    if (const auto coordinator = askwynCoordinator_.lock())
      coordinator->closePanel();
  } else if (message.name == "showFlashcards") {
    networkCheckTimer_->invalidate();
    if (const auto coordinator = askwynCoordinator_.lock())
      coordinator->showFlashcards();
  } else if (message.name == "goToCFI") {
    networkCheckTimer_->invalidate();
    const auto* cfi = message.body.stringValue();
    if (!cfi || !isValidCFI(*cfi))
      return;
    if (const auto panels = bookPanelsCoordinator_.lock())
      panels->navigate(*cfi);
  }
}
