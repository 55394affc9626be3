#include "core/mac/controllers/Library/LibraryWebViewController.h"

#include "platform/foundation/CaseMapping.h"
#include "core/mac/controllers/Library/SameOrigin.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/LibraryWebViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSTextAttachment.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLOpener.h"
#include "platform/logging/LogDebug.h"
#include "platform/webkit/WKWebView.h"
#include "platform/webkit/WKWebViewConfiguration.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace {

// Book identifiers as the library keeps them: a letter or digit, then letters, digits,
// '.', '_' and '-'. Anything else (a query, a path, another scheme) is no book.
bool isBookIdentifier(const std::string& text)
{
  if (text.empty() || text.size() > 256 || !std::isalnum(static_cast<unsigned char>(text.front())))
    return false;
  for (const unsigned char c : text)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-')
      return false;
  return true;
}

} // namespace

LibraryWebViewController::LibraryWebViewController(const NSCoder& coder)
    : NetworkCheckedPageViewController(coder, {NSLocalizedString("Please connect to a network..."), true}),
      paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>())
{
  // The message stands centred under its icon.
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
}

std::weak_ptr<LibraryWebViewController> LibraryWebViewController::weakSelf()
{
  return std::static_pointer_cast<LibraryWebViewController>(shared_from_this());
}

// The scene: the web content filling the page, and over it, centred, the offline
// message with Retry under it and the progress indicator.
void LibraryWebViewController::loadView()
{
  auto made = makeViews(NSRect{0, 0, 800, 600}, 400, 300);
  made.header->setAlignment(NSTextAlignment::center);
  made.retry->setBordered(false);
  NSLayoutConstraint::activate({
      made.header->centerYAnchor().constraintEqualTo(made.root->centerYAnchor(), -60),
      made.retry->topAnchor().constraintEqualTo(made.header->bottomAnchor(), 16),
      made.progress->topAnchor().constraintEqualTo(made.retry->bottomAnchor(), 24),
  });
  setOutlets(made);
}

void LibraryWebViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteDefaultBackground());
  const auto content = contentView();
  content->setBackgroundColor(paletteDefaultBackground());

  webView_ = make<WKWebView>(NSRect{}, std::make_shared<WKWebViewConfiguration>());
  webView_->navigationDelegate = std::dynamic_pointer_cast<WKNavigationDelegate>(shared_from_this());
  webView_->setFrame(content->frame());
  content->addSubview(webView_);
  addFullViewConstraints(webView_, content);

  auto centred = std::make_shared<NSMutableParagraphStyle>();
  centred->setAlignment(NSTextAlignment::center);
  NSMutableAttributedString message(
      NSAttributedString(std::make_shared<NSTextAttachment>(NSImage::imageNamed("red-error"))));
  message.addAttribute(NSAttributedString::Key::paragraphStyle, std::static_pointer_cast<NSParagraphStyle>(centred),
                       NSRange{0, message.length()});
  const auto style = std::static_pointer_cast<NSParagraphStyle>(paragraphCenteredStyle_);
  message.append(NSAttributedString("\n\n", {{NSAttributedString::Key::font, NSFont::systemFont(13)},
                                             {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                             {NSAttributedString::Key::paragraphStyle, style}}));
  message.append(NSAttributedString(NSLocalizedString("No internet connection"),
                                    {{NSAttributedString::Key::font, NSFont::systemFont(15, NSFont::Weight::semibold)},
                                     {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                     {NSAttributedString::Key::paragraphStyle, style}}));
  const auto header = unavailableHeaderTextField();
  header->setAttributedStringValue(message);
  retryButton()->setupPlainTextButton(NSLocalizedString("Please connect to a network..."), paletteBrightText(),
                                      NSFont::systemFont(13), paletteDefaultBackground());
  installOfflineState(webView_);
}

void LibraryWebViewController::configure(const std::shared_ptr<LibraryWebViewModel>& viewModel,
                                         const std::shared_ptr<WindowController>& windowController,
                                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("LibraryWebViewController.configure");
  libraryWebViewModel_ = viewModel;
  windowController_ = windowController;
  libraryCoordinator_ = libraryCoordinator;
  brandProtocol_ = viewModel ? viewModel->brandedProtocol() : std::string();
  forgetNetworkState();
  checkNetwork();
}

void LibraryWebViewController::loadPage()
{
  viewModelSubscriptions_.clear();
  const auto model = libraryWebViewModel_;
  if (!model)
    return;
  progressIndicatorVC().showProgress(true);
  model->urls.publisher()
      .sink(weakSelf(),
            [](LibraryWebViewController& self, const std::optional<URL>& url) {
              if (!url)
                return;
              self.webView_->load(URLRequest(*url, URLRequest::CachePolicy::useProtocolCachePolicy, 60));
              self.contentView()->setHidden(false);
            })
      .store(viewModelSubscriptions_);
  spawn([](std::shared_ptr<LibraryWebViewModel> page) -> Task<> { co_await page->fetchUrls(); }, model);
}

bool LibraryWebViewController::handle(const std::optional<URL>& url)
{
  if (!url || url->scheme() != messageScheme)
    return false;
  std::string text = url->absoluteString();
  const std::string prefix = std::string(messageScheme) + "://";
  for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix))
    text.erase(at, prefix.size());
  const auto decoded = PercentEncoding::removingPercentEncoding(text);
  if (!decoded)
    return false;
  const nlohmann::json object = nlohmann::json::parse(*decoded, nullptr, false);
  if (object.is_discarded() || !object.is_object())
    return false;
  const auto message = object.find("message");
  if (message == object.end() || !message->is_string())
    return false;
  std::optional<std::string> isbn;
  if (const auto field = object.find("isbn"); field != object.end() && field->is_string())
    isbn = field->template get<std::string>();
  const std::string action = message->template get<std::string>();
  if (action == "open:book") {
    if (!isbn)
      return false;
    if (const auto coordinator = libraryCoordinator_.lock())
      coordinator->returnToLibrary();
    handleLibraryChange(isbn, true, true);
  } else if (action == "borrow:book") {
    handleLibraryChange(isbn, false, true);
  } else if (action == "return:book") {
    handleLibraryChange(isbn, false, false);
  } else if (action == "user:signout") {
    loadPage();
  } else {
    logDebug("Unhandled message: " + action);
  }
  return true;
}

// The edition's book link, "<scheme>://book/<id>", which the window manager opens.
void LibraryWebViewController::openBookLink(const std::string& isbn)
{
  const auto link = URL::parse(brandProtocol_ + "book/" +
                               PercentEncoding::addingPercentEncoding(isbn, URLCharacterSet::urlPathComponentAllowed));
  if (!link)
    return;
  logDebug("processing " + link->absoluteString());
  if (const auto manager = windowController_.lock())
    manager->openFiles(std::vector<URL>{*link});
}

void LibraryWebViewController::handleLibraryChange(const std::optional<std::string>& isbn, bool openBook,
                                                   bool addingBook)
{
  // A page's identifier that is not a book's is no book at all.
  if (isbn && !isBookIdentifier(*isbn)) {
    logDebug("Ignored a book identifier that is not one");
    return;
  }
  const auto coordinator = libraryCoordinator_.lock();
  if (isbn) {
    if (coordinator) {
      const bool inLibrary = coordinator->hasBookInLibrary(*isbn);
      if (addingBook && inLibrary) {
        if (openBook)
          openBookLink(*isbn);
        return;
      }
      if (!addingBook && !inLibrary)
        return;
    } else if (!addingBook) {
      return;
    }
    if (openBook)
      pendingBookToOpen_ = isbn;
  }
  if (!coordinator)
    return;
  coordinator->libraryUpdatecompletionMethod = [weak = weakSelf()] {
    const auto self = weak.lock();
    if (!self || !self->pendingBookToOpen_)
      return;
    const auto pending = *self->pendingBookToOpen_;
    self->pendingBookToOpen_.reset();
    // Opened only when the refreshed library has it.
    const auto library = self->libraryCoordinator_.lock();
    if (library && library->hasBookInLibrary(pending))
      self->openBookLink(pending);
  };
  coordinator->updateLibrary();
}

bool LibraryWebViewController::isOwnOrigin(const URL& url) const
{
  const auto& page = libraryWebViewModel_ ? libraryWebViewModel_->urls.value() : std::nullopt;
  return page && isSameOrigin(url, *page);
}

bool LibraryWebViewController::showsOwnPage() const { return webView_->url() && isOwnOrigin(*webView_->url()); }

void LibraryWebViewController::decidePolicyFor(WKWebView&, const WKNavigationAction& action,
                                               const DecisionHandler& decisionHandler)
{
  const auto& url = action.request.url;
  const bool mainFrame = !action.targetFrame || action.targetFrame->isMainFrame;
  if (String::asciiLowercased(url.scheme()) == messageScheme) {
    // Messages count only from the page itself; anything else carrying the scheme goes
    // nowhere.
    if (!mainFrame || !showsOwnPage()) {
      decisionHandler(WKNavigationActionPolicy::cancel);
      return;
    }
    decisionHandler(handle(url) ? WKNavigationActionPolicy::cancel : WKNavigationActionPolicy::allow);
    return;
  }
  if (!mainFrame || url.scheme() == "about" || isOwnOrigin(url)) {
    decisionHandler(WKNavigationActionPolicy::allow);
    return;
  }
  // Another site: the desktop browser shows it, the page stays.
  URLOpener::shared().open(url);
  decisionHandler(WKNavigationActionPolicy::cancel);
}

void LibraryWebViewController::didFinish(WKWebView&, const std::shared_ptr<WKNavigation>&)
{
  DispatchQueue::main().asyncAfter(progressHideDelay, [self = shared_from_this()] {
    std::static_pointer_cast<LibraryWebViewController>(self)->progressIndicatorVC().showProgress(false);
  });
}

void LibraryWebViewController::reportFailure(const char* what, const NSError& error)
{
  logDebug(std::string(what) + error.localizedDescription());
  // A navigation superseded by another is no failure.
  if (error.code() == NSURLErrorCancelled)
    return;
  presentError(NSLocalizedString("Navigation failed"),
               String::format(NSLocalizedString("Navigation failed with error “%@” (%d)"),
                              error.localizedDescription(), static_cast<int>(error.code())));
}

void LibraryWebViewController::didFail(WKWebView&, const std::shared_ptr<WKNavigation>&, const NSError& error)
{
  reportFailure("didFail navigation: ", error);
}

void LibraryWebViewController::didFailProvisionalNavigation(WKWebView&, const std::shared_ptr<WKNavigation>&,
                                                            const NSError& error)
{
  reportFailure("didFailProvisionalNavigation navigation: ", error);
}
