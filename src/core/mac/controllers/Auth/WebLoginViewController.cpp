#include "core/mac/controllers/Auth/WebLoginViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/WindowAndTabManager/SetWindowSizeCentered.h"
#include "core/mac/coordinators/AuthCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/SignInWindowSize.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/text/NSTextAttachment.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/NotificationCenterPublisher.h"
#include "platform/reactive/operators/Take.h"

namespace {

std::shared_ptr<NSTextField> centredLabel()
{
  auto label = NSTextField::wrappingLabelWithString("");
  label->setAlignment(NSTextAlignment::center);
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  return label;
}

std::pair<std::string, std::string> textsFor(UserViewModel::Status status)
{
  if (status == UserViewModel::Status::signingIn)
    return {NSLocalizedString("Retrieving Library Information..."), NSLocalizedString("this may take a moment...")};
  return {NSLocalizedString("Log in with Browser"), NSLocalizedString("Please log into the browser window")};
}

} // namespace

WebLoginViewController::WebLoginViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>())
{
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
}

WebLoginViewController::~WebLoginViewController() = default;

void WebLoginViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, signInWindowWidth, signInWindowHeight});
  auto back = make<BasicButton>(NSCoder{});
  back->setBordered(false);
  auto header = centredLabel();
  auto description = centredLabel();
  auto offlineHeader = centredLabel();
  auto offlineMessage = centredLabel();
  auto retry = make<BasicButton>(NSCoder{});
  retry->setBordered(false);
  auto progress = make<BasicView>(NSCoder{});
  for (const auto& view : std::initializer_list<std::shared_ptr<NSView>>{back, retry, progress}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  for (const auto& view :
       std::initializer_list<std::shared_ptr<NSView>>{back, header, description, offlineHeader, offlineMessage, retry, progress})
    root->addSubview(view);
  auto width = progress->widthAnchor().constraintEqualToConstant(120);
  auto height = progress->heightAnchor().constraintEqualToConstant(40);
  const CGFloat textWidth = signInWindowWidth - 60;
  NSLayoutConstraint::activate({
      back->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 12),
      back->topAnchor().constraintEqualTo(root->topAnchor(), 12),
      back->widthAnchor().constraintEqualToConstant(30),
      back->heightAnchor().constraintEqualToConstant(30),
      header->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      header->topAnchor().constraintEqualTo(root->topAnchor(), 96),
      header->widthAnchor().constraintEqualToConstant(textWidth),
      description->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      description->topAnchor().constraintEqualTo(header->bottomAnchor(), 8),
      description->widthAnchor().constraintEqualToConstant(textWidth),
      offlineHeader->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      offlineHeader->topAnchor().constraintEqualTo(root->topAnchor(), 48),
      offlineHeader->widthAnchor().constraintEqualToConstant(textWidth),
      offlineMessage->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      offlineMessage->topAnchor().constraintEqualTo(offlineHeader->bottomAnchor(), 8),
      offlineMessage->widthAnchor().constraintEqualToConstant(textWidth),
      retry->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      retry->topAnchor().constraintEqualTo(offlineMessage->bottomAnchor(), 8),
      retry->widthAnchor().constraintEqualToConstant(textWidth),
      retry->heightAnchor().constraintEqualToConstant(24),
      progress->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      root->bottomAnchor().constraintEqualTo(progress->bottomAnchor(), 36),
      width,
      height,
  });
  setView(root);
  theView_ = root;
  unavailableHeaderTextField_ = offlineHeader;
  unavailableMessageTextField_ = offlineMessage;
  retryButton_ = retry;
  progressView_ = progress;
  progressViewWidthConstraint_ = width;
  progressViewHeightConstraint_ = height;
  backButton_ = back;
  useBrowserHeaderLabel_ = header;
  useBrowserDescriptionLabel_ = description;
}

void WebLoginViewController::viewDidLoad()
{
  assertMainThread("WebLoginViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteAllOnes());
  const auto text = [this](const std::string& string, const std::shared_ptr<NSFont>& font) { return styled(string, font); };

  NSMutableAttributedString offlineHeading(
      NSAttributedString(std::make_shared<NSTextAttachment>(NSImage::imageNamed("red-error"))));
  offlineHeading.append(text("\n\n", NSFont::systemFont(13)));
  offlineHeading.append(text(NSLocalizedString("No internet connection"), NSFont::systemFont(15, NSFont::Weight::semibold)));
  // The image's line is centred too.
  offlineHeading.addAttribute(NSAttributedString::Key::paragraphStyle,
                              std::static_pointer_cast<NSParagraphStyle>(paragraphCenteredStyle_),
                              NSRange{0, offlineHeading.length()});
  auto offlineHeader = unavailableHeaderTextField();
  offlineHeader->setAttributedStringValue(offlineHeading);
  offlineHeader->setAccessibilityRole(NSLocalizedString("heading level 1"));
  offlineHeader->setAccessibilityLabel(NSLocalizedString("No internet connection"));
  auto offlineMessage = unavailableMessageTextField();
  offlineMessage->setAttributedStringValue(text(NSLocalizedString("You must be online to log in."), NSFont::systemFont(13)));
  offlineMessage->setAccessibilityRole(NSAccessibilityStaticTextRole);
  retryButton()->setAttributedTitle(
      text(NSLocalizedString("Please connect to a network and try again."), NSFont::systemFont(13)));

  std::weak_ptr<WebLoginViewController> weakSelf =
      std::static_pointer_cast<WebLoginViewController>(shared_from_this());
  retryButton()
      ->pressed()
      .sink([weakSelf] {
        spawn(
            [](std::weak_ptr<WebLoginViewController> weakSelf) -> Task<> {
              const auto self = weakSelf.lock();
              if (const auto user = self ? self->userViewModel.lock() : nullptr)
                co_await user->startWebAuthSession();
            },
            weakSelf);
      })
      .store(subscriptions);

  auto back = backButton();
  refreshBackButtonImage();
  back->setHidden(true);
  back->setToolTip(NSLocalizedString("Previous Page"));
  back->setAccessibilityLabel(NSLocalizedString("Previous Page"));
  back->setAccessibilityHelp(std::nullopt);
  back->pressed()
      .sink([weakSelf] {
        const auto self = weakSelf.lock();
        if (const auto coordinator = self ? self->authCoordinator.lock() : nullptr)
          coordinator->backButtonPressed();
      })
      .store(subscriptions);
  theView_->didChangeEffectiveAppearance()
      .sink([weakSelf] {
        if (const auto self = weakSelf.lock())
          self->refreshBackButtonImage();
      })
      .store(subscriptions);

  auto header = useBrowserHeaderLabel();
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());
  useBrowserDescriptionLabel()->setAccessibilityRole(NSAccessibilityStaticTextRole);

  const auto& indicator = progressIndicatorVC();
  indicator->install(progressView(), std::nullopt, progressViewWidthConstraint_.get(), progressViewHeightConstraint_.get(),
                     1.0);
  indicator->setProgressToolTip();
  setBrowserLoginState(true, UserViewModel::Status::unavailable);
  setUnavailableHidden(true);
  indicator->showProgress(true);
  observeLoginStatus();
}

void WebLoginViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  view()->setFrameSize({signInWindowWidth, signInWindowHeight});
  setWindowSizeCentered(signInWindowWidth, signInWindowHeight);
}

const std::shared_ptr<ProgressIndicatorViewController>& WebLoginViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    if (!commonStoryboard_)
      commonStoryboard_ = make<NSStoryboard>("Common");
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*commonStoryboard_);
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

void WebLoginViewController::observeLoginStatus()
{
  assertMainThread("WebLoginViewController.observeLoginStatus");
  loginStatusSubscriptions.clear();
  ++followRound_;
  const auto user = userViewModel.lock();
  if (!user)
    return;
  std::weak_ptr<WebLoginViewController> weakSelf =
      std::static_pointer_cast<WebLoginViewController>(shared_from_this());
  user->status.publisher()
      .removeDuplicates()
      .sink([weakSelf](UserViewModel::Status status) {
        if (const auto self = weakSelf.lock())
          self->handle(status);
      })
      .store(loginStatusSubscriptions);
}

void WebLoginViewController::handle(UserViewModel::Status status)
{
  const auto& indicator = progressIndicatorVC();
  std::weak_ptr<WebLoginViewController> weakSelf =
      std::static_pointer_cast<WebLoginViewController>(shared_from_this());
  switch (status) {
  case UserViewModel::Status::idle:
    setUnavailableHidden(true);
    setBrowserLoginState(false, status);
    indicator->setProgressToolTip();
    startBrowserSignIn();
    break;
  case UserViewModel::Status::signingIn:
    setUnavailableHidden(true);
    setBrowserLoginState(false, status);
    indicator->setProgressToolTip();
    spawn(
        [](std::weak_ptr<WebLoginViewController> weakSelf) -> Task<> {
          const auto self = weakSelf.lock();
          if (const auto window = self ? self->view()->window() : nullptr)
            window->makeKeyAndOrderFront({});
          NSApp->activate(true);
          co_return;
        },
        weakSelf);
    awaitSignInEnd();
    break;
  case UserViewModel::Status::unavailable:
    setBrowserLoginState(true, status);
    setUnavailableHidden(false);
    indicator->setProgressToolTip(NSLocalizedString("Please connect to a network and try again."));
    break;
  }
}

void WebLoginViewController::awaitSignInEnd()
{
  loginStatusSubscriptions.clear();
  const auto user = userViewModel.lock();
  // A status delivered now is the one being replaced, so the end is the sign-in task's.
  const auto task = user ? user->signInTask() : std::nullopt;
  if (!task)
    return;
  const auto round = ++followRound_;
  std::weak_ptr<WebLoginViewController> weakSelf =
      std::static_pointer_cast<WebLoginViewController>(shared_from_this());
  spawn(
      [](std::weak_ptr<WebLoginViewController> weakSelf, TaskHandle<> task, std::uint64_t round) -> Task<> {
        try {
          co_await task.value();
        } catch (...) {
          // The flow tells its own failures; only its end matters here.
        }
        // Out of the flow's last step, on a turn of its own.
        DispatchQueue::main().async([weakSelf, round] {
          if (const auto self = weakSelf.lock())
            self->resumeAfterSignIn(round);
        });
      },
      weakSelf, *task, round);
}

void WebLoginViewController::resumeAfterSignIn(std::uint64_t round)
{
  if (round != followRound_)
    return; // the screen follows the status again already
  const auto user = userViewModel.lock();
  if (!user || user->hasAccount())
    return;
  if (user->status.value() == UserViewModel::Status::signingIn) {
    awaitSignInEnd(); // another sign-in began meanwhile
    return;
  }
  observeLoginStatus();
}

void WebLoginViewController::startBrowserSignIn()
{
  std::weak_ptr<WebLoginViewController> weakSelf =
      std::static_pointer_cast<WebLoginViewController>(shared_from_this());
  spawn(
      [](std::weak_ptr<WebLoginViewController> weakSelf) -> Task<> {
        const auto self = weakSelf.lock();
        const auto user = self ? self->userViewModel.lock() : nullptr;
        if (!user)
          co_return;
        // The page would open over an alert that waits for an answer and take the
        // keyboard from it: it opens once the alert's session has ended, if the status
        // still asks. An alert may end without closing its window.
        if (const auto modal = NSApp->modalWindow()) {
          publisher(NotificationCenter::defaultCenter(), NSModalSession::didEndNotification, modal.get())
              .take(1)
              .sink([weakSelf](const Notification&) {
                DispatchQueue::main().async([weakSelf] {
                  const auto self = weakSelf.lock();
                  const auto user = self ? self->userViewModel.lock() : nullptr;
                  if (user && user->status.value() == UserViewModel::Status::idle)
                    self->startBrowserSignIn();
                });
              })
              .store(self->loginStatusSubscriptions);
          co_return;
        }
        co_await user->startWebAuthSession();
      },
      weakSelf);
}

NSAttributedString WebLoginViewController::styled(const std::string& text, const std::shared_ptr<NSFont>& font) const
{
  return NSAttributedString(text, {{NSAttributedString::Key::font, font},
                                   {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                   {NSAttributedString::Key::paragraphStyle,
                                    std::static_pointer_cast<NSParagraphStyle>(paragraphCenteredStyle_)}});
}

void WebLoginViewController::setTexts(UserViewModel::Status status)
{
  const auto [heading, description] = textsFor(status);
  useBrowserHeaderLabel()->setAttributedStringValue(styled(heading, NSFont::systemFont(15, NSFont::Weight::semibold)));
  useBrowserDescriptionLabel()->setAttributedStringValue(styled(description, NSFont::systemFont(13)));
  if (status == UserViewModel::Status::signingIn) {
    announce(heading + " " + description);
  } else {
    announce(heading);
    announce(description);
  }
}

void WebLoginViewController::setBrowserLoginState(bool hidden, UserViewModel::Status status)
{
  if (!hidden && status != UserViewModel::Status::unavailable)
    setTexts(status);
  backButton()->setHidden(hidden);
  useBrowserHeaderLabel()->setHidden(hidden);
  useBrowserDescriptionLabel()->setHidden(hidden);
}

void WebLoginViewController::setUnavailableHidden(bool hidden)
{
  retryButton()->setHidden(hidden);
  unavailableHeaderTextField()->setHidden(hidden);
  unavailableMessageTextField()->setHidden(hidden);
}

void WebLoginViewController::refreshBackButtonImage()
{
  if (const auto appearance = theView_->effectiveAppearance())
    appearance->performAsCurrentDrawingAppearance([this] { backButton()->setImage(backButtonImage()); });
  else
    backButton()->setImage(backButtonImage());
}

std::shared_ptr<NSImage> WebLoginViewController::backButtonImage()
{
  auto image = std::make_shared<NSImage>(NSSize{30, 30});
  image->lockFocus();
  paletteAllOnes()->set();
  NSRectFill({0, 0, 30, 30});
  const auto context = NSGraphicsContext::current();
  context->saveGraphicsState();
  NSShadow shadow;
  shadow.setShadowColor(paletteDropShadowStyle10Percent());
  shadow.setShadowOffset({0.5, -0.5});
  shadow.setShadowBlurRadius(1);
  shadow.set();
  NSColor::white()->set();
  NSBezierPath::bezierPathWithOvalInRect({0, 0, 30, 30}).fill();
  context->restoreGraphicsState();
  if (const auto arrow = NSImage::imageNamed("arrow-curved-left"))
    tinted(arrow, NSColor::black())->draw(NSRect{5, 5, 20, 20});
  image->unlockFocus();
  return image;
}
