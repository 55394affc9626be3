#include "core/mac/controllers/Reader/FigureViewer/FigureViewViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"
#include "core/mac/controllers/WindowAndTabManager/QuitCommands.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/DragSourceImageView.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/BasicScroller.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/views/ScrollWheelView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSSound.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/operators/Merge.h"

#include <algorithm>

namespace {

constexpr CGFloat arrowSide = 44;
constexpr CGFloat progressWidth = 80;
constexpr CGFloat progressHeight = 24;

bool isQuitCommand(const std::string& action)
{
  return action == "toggleConfirmOnQuit:" || action == "quitApplication:";
}

} // namespace

FigureViewViewController::FigureViewViewController(const NSCoder& coder)
    : NSViewController(coder), timer_(std::make_shared<Timer>()), imageHandler_(std::make_shared<JQImageHandler>())
{
  addAction("nextFigureWithSender:", &FigureViewViewController::nextFigureWithSender);
  addAction("previousFigureWithSender:", &FigureViewViewController::previousFigureWithSender);
  addAction("zoomInSender:", &FigureViewViewController::zoomInSender);
  addAction("zoomOutWithSender:", &FigureViewViewController::zoomOutWithSender);
  addAction("viewInBookWithSender:", &FigureViewViewController::viewInBookWithSender);
  addAction("close:", &FigureViewViewController::close);
  addAction("toggleConfirmOnQuit:", &FigureViewViewController::toggleConfirmOnQuit);
  addAction("quitApplication:", &FigureViewViewController::quitApplication);
}

FigureViewViewController::~FigureViewViewController()
{
  timer_->invalidate();
  // The observer hears every scroll view of the application: it must not outlive us.
  if (observingMagnify_)
    NotificationCenter::defaultCenter().removeObserver(magnifyObserver_);
}

std::weak_ptr<FigureViewViewController> FigureViewViewController::weakSelf()
{
  return std::static_pointer_cast<FigureViewViewController>(shared_from_this());
}

void FigureViewViewController::loadView()
{
  const NSRect frame{0, 0, 600, 400};
  auto root = make<ScrollWheelView>(frame);
  auto scroll = make<BasicScrollView>(frame);
  scroll->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  auto clip = make<CenteringClipView>(frame);
  scroll->setContentView(clip);
  auto vertical = make<BasicScroller>(NSRect{});
  auto horizontal = make<BasicScroller>(NSRect{});
  scroll->setVerticalScroller(vertical);
  scroll->setHorizontalScroller(horizontal);
  scroll->setHasVerticalScroller(true);
  scroll->setHasHorizontalScroller(true);
  scroll->setAutohidesScrollers(true);
  auto image = make<DragSourceImageView>(frame);
  scroll->setDocumentView(image);
  root->addSubview(scroll);

  const auto arrow = [&](CGFloat x, unsigned side) {
    auto button = make<BasicButton>(NSCoder{});
    button->setBordered(false);
    button->setFrame({x, (frame.size.height - arrowSide) / 2, arrowSide, arrowSide});
    button->setAutoresizingMask({side | NSAutoresizingMaskOptions::minYMargin | NSAutoresizingMaskOptions::maxYMargin});
    root->addSubview(button);
    return button;
  };
  auto previous = arrow(8, NSAutoresizingMaskOptions::maxXMargin);
  auto next = arrow(frame.size.width - arrowSide - 8, NSAutoresizingMaskOptions::minXMargin);

  auto progress = make<BasicView>(NSRect{});
  progress->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(progress);
  auto width = progress->widthAnchor().constraintEqualToConstant(progressWidth);
  auto height = progress->heightAnchor().constraintEqualToConstant(progressHeight);
  NSLayoutConstraint::activate({width, height, progress->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                progress->centerYAnchor().constraintEqualTo(root->centerYAnchor())});

  figureView_ = root;
  figureScrollView_ = scroll;
  figureClipView_ = clip;
  verticalScroller_ = vertical;
  horizontalScroller_ = horizontal;
  imageView_ = image;
  previousFigure_ = previous;
  nextFigure_ = next;
  progressView_ = progress;
  progressViewWidthConstraint_ = width;
  progressViewHeightConstraint_ = height;
  setView(root);
}

void FigureViewViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  auto root = figureView();
  auto scroll = figureScrollView();
  auto image = imageView();
  root->setBackgroundColor(paletteAllOnes());
  scroll->setBackgroundColor(paletteAllOnes());
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(paletteDropShadow());
  shadow->setShadowOffset({0, -4});
  shadow->setShadowBlurRadius(4);
  view()->setShadow(shadow);
  nextFigure()->setBackgroundColor(NSColor::clear());
  previousFigure()->setBackgroundColor(NSColor::clear());
  image->setBackgroundColor(fromHex("#FFFFFF"));
  root->setCornerRadius(4);
  root->addOwnTrackingArea();
  for (const auto& [button, label] : {std::pair{nextFigure(), "Next Figure"}, {previousFigure(), "Previous Figure"}}) {
    const std::string text = NSLocalizedString(label);
    button->setToolTip(text);
    button->setAccessibilityLabel(text);
    button->setAccessibilityHelp(std::nullopt);
    button->setImage(nullptr);
    button->setEnabled(true);
  }
  scroll->setAllowsMagnification(true);
  scroll->setMaxMagnification(maxFigureMagnification);
  scroll->setMinMagnification(minFigureMagnification);
  scroll->setMagnification(1.0);
  scroll->setAcceptsFirst(false);
  image->setImage(nullptr);
  image->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  image->setAccessibilityLabel("");
  image->setAllowImageCopy(false);
  progressIndicatorVC()->install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                                 progressViewHeightConstraint_.get(), 1.0);
  setupBindings();
  const auto weak = weakSelf();
  magnifyObserver_ = NotificationCenter::defaultCenter().addObserver(
      std::string(NSScrollView::didEndLiveMagnifyNotification), {}, [weak](const Notification&) {
        if (const auto self = weak.lock())
          self->didEndLiveMagnify();
      });
  observingMagnify_ = true;
}

void FigureViewViewController::viewDidLayout()
{
  NSViewController::viewDidLayout();
  // The image fills the visible area at magnification 1.0; the magnification scales it.
  if (auto scroll = figureScrollView(); scroll && imageView()) {
    const NSSize size = scroll->contentView()->frame().size;
    imageView()->setFrameSize(size);
  }
}

const std::shared_ptr<ProgressIndicatorViewController>& FigureViewViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    if (!commonStoryboard_)
      commonStoryboard_ = std::make_shared<NSStoryboard>("Common");
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*commonStoryboard_);
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

void FigureViewViewController::setupBindings()
{
  subscriptions_.clear();
  const auto weak = weakSelf();
  const auto withViewer = [weak](void (FigureViewerViewController::*action)()) {
    return [weak, action](const auto&...) {
      if (const auto self = weak.lock())
        if (const auto viewer = self->figureViewerVCDelegate())
          (viewer.get()->*action)();
    };
  };
  const auto onSelf = [weak](void (FigureViewViewController::*action)()) {
    return [weak, action](const auto&...) {
      if (const auto self = weak.lock())
        (self.get()->*action)();
    };
  };
  auto root = figureView();
  subscriptions_.push_back(nextFigure()->pressed().sink(withViewer(&FigureViewerViewController::showNextFigure)));
  subscriptions_.push_back(
      previousFigure()->pressed().sink(withViewer(&FigureViewerViewController::showPreviousFigure)));
  subscriptions_.push_back(root->onScrollLeft().sink(withViewer(&FigureViewerViewController::showPreviousFigure)));
  subscriptions_.push_back(root->onScrollRight().sink(withViewer(&FigureViewerViewController::showNextFigure)));
  subscriptions_.push_back(root->enteredTrackingArea().sink([weak] {
    if (const auto self = weak.lock()) {
      const bool wasShowing = self->inTrackingArea_;
      self->showFigureArrows();
      if (!wasShowing)
        self->mouseOverByMouse_ = true;
    }
  }));
  subscriptions_.push_back(root->leftTrackingArea().sink([weak] {
    if (const auto self = weak.lock()) {
      if (NSWorkspace::shared().isVoiceOverEnabled() && !self->mouseOverByMouse_)
        return;
      self->hideFigureArrows();
    }
  }));
  subscriptions_.push_back(
      Observable<bool>::merge(nextFigure()->focusChange(), previousFigure()->focusChange()).sink([weak](bool focused) {
        if (const auto self = weak.lock()) {
          if (focused)
            self->showFigureArrows();
          else
            self->hideFigureArrows();
        }
      }));
  root->setOverrideEscapeHandling(true);
  root->setOverrideArrowHandling(true);
  subscriptions_.push_back(root->equalPressed().sink(onSelf(&FigureViewViewController::zoomInOrBeep)));
  subscriptions_.push_back(root->minusPressed().sink(onSelf(&FigureViewViewController::zoomOutOrBeep)));
  subscriptions_.push_back(root->escapePressed().sink(onSelf(&FigureViewViewController::closeViewerWindow)));
  const auto scrollBy = [weak](Arrow arrow) {
    return [weak, arrow](bool) {
      if (const auto self = weak.lock())
        self->scrollFigureByLine(arrow);
    };
  };
  subscriptions_.push_back(root->downArrowPressed().sink(scrollBy(Arrow::down)));
  subscriptions_.push_back(root->leftArrowPressed().sink(scrollBy(Arrow::left)));
  subscriptions_.push_back(root->rightArrowPressed().sink(scrollBy(Arrow::right)));
  subscriptions_.push_back(root->upArrowPressed().sink(scrollBy(Arrow::up)));
}

void FigureViewViewController::configure(const std::shared_ptr<FigureViewerViewController>& delegate)
{
  assertMainThread("FigureViewViewController.configure");
  figureViewerVCDelegate_ = delegate;
  imageView()->setAllowImageCopy(true);
}

// Menu actions

void FigureViewViewController::nextFigureWithSender(const std::any&)
{
  if (const auto viewer = figureViewerVCDelegate())
    viewer->showNextFigure();
}

void FigureViewViewController::previousFigureWithSender(const std::any&)
{
  if (const auto viewer = figureViewerVCDelegate())
    viewer->showPreviousFigure();
}

void FigureViewViewController::zoomInSender(const std::any&) { zoomIn(); }

void FigureViewViewController::zoomOutWithSender(const std::any&) { zoomOut(); }

void FigureViewViewController::viewInBookWithSender(const std::any&)
{
  if (const auto viewer = figureViewerVCDelegate())
    viewer->viewInBook();
}

void FigureViewViewController::close(const std::any&) { closeViewerWindow(); }

void FigureViewViewController::toggleConfirmOnQuit(const std::any& sender) { toggleConfirmOnQuitOfWindowManager(sender); }

void FigureViewViewController::quitApplication(const std::any&) { quitThroughWindowManager(); }

std::optional<bool> FigureViewViewController::validateMenuItem(NSMenuItem& item)
{
  if (isQuitCommand(item.action()))
    return FigureViewerViewController::validateQuitCommand(item);
  const auto viewer = figureViewerVCDelegate();
  return viewer ? viewer->validateMenuItem(item) : false;
}

void FigureViewViewController::closeViewerWindow()
{
  if (const auto viewer = figureViewerVCDelegate())
    if (const auto window = viewer->view()->window())
      window->performClose(std::any());
}

// Zoom

void FigureViewViewController::setMagnification(double magnification)
{
  figureScrollView()->setMagnification(magnification);
}

void FigureViewViewController::zoomIn()
{
  const double current = figureScrollView()->magnification();
  setMagnification(std::min(maxFigureMagnification, current + figureMagnificationStep));
  updateZoomButtons();
}

void FigureViewViewController::zoomOut()
{
  const double current = figureScrollView()->magnification();
  setMagnification(std::max(minFigureMagnification, current - figureMagnificationStep));
  updateZoomButtons();
}

void FigureViewViewController::zoomInOrBeep()
{
  if (figureScrollView()->magnification() >= maxFigureMagnification) {
    NSBeep();
    return;
  }
  zoomIn();
}

void FigureViewViewController::zoomOutOrBeep()
{
  if (figureScrollView()->magnification() <= minFigureMagnification) {
    NSBeep();
    return;
  }
  zoomOut();
}

void FigureViewViewController::updateZoomButtons()
{
  const auto viewer = figureViewerVCDelegate();
  if (!viewer)
    return;
  const double magnification = figureScrollView()->magnification();
  if (const auto larger = viewer->zoomLargerButton())
    larger->setEnabled(magnification < maxFigureMagnification);
  if (const auto smaller = viewer->zoomSmallerButton())
    smaller->setEnabled(magnification > minFigureMagnification);
}

void FigureViewViewController::didEndLiveMagnify() { updateZoomButtons(); }

void FigureViewViewController::scrollFigureByLine(Arrow arrow)
{
  auto scroll = figureScrollView();
  scroll->flashScrollers();
  if (scroll->magnification() <= 1.0)
    return;
  NSRect visible = scroll->documentVisibleRect();
  const CGFloat line = scroll->lineScroll();
  switch (arrow) {
  case Arrow::left:
    visible.origin.x -= line;
    break;
  case Arrow::right:
    visible.origin.x += line;
    break;
  case Arrow::up:
    visible.origin.y += line;
    break;
  case Arrow::down:
    visible.origin.y -= line;
    break;
  }
  if (const auto document = scroll->documentView())
    document->scroll(visible.origin);
}

// Images

Task<> FigureViewViewController::showImage(std::shared_ptr<JQImage> image)
{
  const auto request = ++imageRequest_;
  setMagnification(1.0);
  updateZoomButtons();
  // Held for the render: the handler is ours.
  const auto self = std::static_pointer_cast<FigureViewViewController>(shared_from_this());
  auto making = imageHandler_->makeImage(std::move(image));
  auto made = co_await std::move(making);
  if (request != self->imageRequest_)
    co_return;
  if (const auto view = self->imageView())
    view->setImage(made);
}

void FigureViewViewController::showMissingImage()
{
  ++imageRequest_;
  setMagnification(1.0);
  updateZoomButtons();
  imageView()->setImage(NSImage::imageNamed("missing_image"));
}

void FigureViewViewController::setImageDescription(const std::string& text)
{
  imageView()->setToolTip(text);
  imageView()->setAccessibilityLabel(text);
}

// Progress

void FigureViewViewController::startProgressTimer()
{
  timer_->invalidate();
  const auto weak = weakSelf();
  timer_ = Timer::scheduledTimer(progressDelay, false, [weak](Timer&) {
    if (const auto self = weak.lock())
      self->timerFired();
  });
}

void FigureViewViewController::timerFired() { progressIndicatorVC()->showProgress(true); }

void FigureViewViewController::stopProgress()
{
  timer_->invalidate();
  if (progressIndicatorVC()->parentView()) {
    progressIndicatorVC()->setVisible(false);
    progressIndicatorVC()->stopAnimating();
  }
}

// Arrows

void FigureViewViewController::showFigureArrows()
{
  inTrackingArea_ = true;
  const bool rightToLeft = view()->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  nextFigure()->setImage(NSImage::imageNamed(rightToLeft ? "arrow_l" : "arrow_r"));
  previousFigure()->setImage(NSImage::imageNamed(rightToLeft ? "arrow_r" : "arrow_l"));
}

void FigureViewViewController::hideFigureArrows()
{
  mouseOverByMouse_ = false;
  inTrackingArea_ = false;
  nextFigure()->setImage(nullptr);
  previousFigure()->setImage(nullptr);
}
