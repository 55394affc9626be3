#include "core/mac/ui/progress/ProgressIndicatorViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/graphics/NSAffineTransform.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CAAnimation.h"
#include "platform/appkit/layers/CAAnimationGroup.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"

namespace {

constexpr CGFloat dotSide = 18;
// Centres of the five dots along the row, from the middle of the box.
constexpr CGFloat dotOffsets[5] = {-84, -42, 0, 42, 84};
// Delay between the starts of two five-dot cycles, and one dot's pulse.
constexpr double cycleInterval = 2.25;
constexpr double pulseDuration = 1.5;
constexpr double spinStep = 0.005;

std::string pleaseWait() { return NSLocalizedString("Please Wait..."); }

std::shared_ptr<CABasicAnimation> halfPulse(const char* keyPath, double from, double to, double duration)
{
  auto animation = std::make_shared<CABasicAnimation>(keyPath);
  animation->setFromValue(from);
  animation->setToValue(to);
  animation->setDuration(duration / 2);
  animation->setAutoreverses(true);
  return animation;
}

} // namespace

ProgressIndicatorViewController::ProgressIndicatorViewController(const NSCoder& coder)
    : NSViewController(coder),
      progressTimer_(std::make_shared<Timer>()),
      atRestImage_(NSImage::imageNamed("search_progress")),
      progressCircleTimer_(std::make_shared<Timer>()),
      toolTip_(pleaseWait())
{
  colors_.fill(NSColor::colorWithSRGBRed(0, 0.478, 1, 1));
}

ProgressIndicatorViewController::~ProgressIndicatorViewController()
{
  // A host that goes without hiding the indicator leaves no timer running.
  progressCircleTimer_->invalidate();
  progressTimer_->invalidate();
}

std::weak_ptr<ProgressIndicatorViewController> ProgressIndicatorViewController::weakSelf()
{
  return std::static_pointer_cast<ProgressIndicatorViewController>(shared_from_this());
}

void ProgressIndicatorViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, 210, 58});
  auto box = make<NSBox>(NSCoder{});
  box->setBoxType(NSBoxType::custom);
  box->setTransparent(true);
  box->setBorderWidth(0);
  box->setTitlePosition(NSTitlePosition::noTitle);
  box->setContentViewMargins({0, 0});
  auto circle = make<NSImageView>(NSCoder{});
  auto indicator = make<NSProgressIndicator>(NSCoder{});
  for (const std::shared_ptr<NSView>& view : std::vector<std::shared_ptr<NSView>>{box, circle, indicator}) {
    root->addSubview(view);
    addFullViewConstraints(view, root);
  }
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
  for (int i = 0; i < 5; ++i) {
    auto dot = make<BasicImageView>(NSCoder{});
    dot->setTranslatesAutoresizingMaskIntoConstraints(false);
    dot->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
    // Only the round image shows, also while the dot swells over the page.
    dot->setBackgroundColor(NSColor::clear());
    box->addSubview(dot);
    constraints.push_back(dot->widthAnchor().constraintEqualToConstant(dotSide));
    constraints.push_back(dot->heightAnchor().constraintEqualToConstant(dotSide));
    constraints.push_back(dot->centerYAnchor().constraintEqualTo(box->centerYAnchor()));
    constraints.push_back(dot->centerXAnchor().constraintEqualTo(box->centerXAnchor(), dotOffsets[i]));
    circles_[i] = dot;
  }
  NSLayoutConstraint::activate(constraints);
  setView(root);
  theView_ = root;
  circlesBox_ = box;
  progressCircleImageView_ = circle;
  standardProgressIndicator_ = indicator;
}

void ProgressIndicatorViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  colors_ = {paletteThemeColor2A(), paletteThemeColor3A(), paletteThemeColor4A(), paletteThemeColor7A(),
             paletteThemeColor8A()};
  theView_->setBackgroundColor(NSColor::clear());
  for (int i = 0; i < 5; ++i)
    circleImagesAndConstraints_.push_back({circleImageView(i), colors_[i]});
  circlesBox()->setAccessibilityRole("");
  auto dotImage = NSImage::imageNamed("circle.fill");
  for (const auto& [dot, color] : circleImagesAndConstraints_) {
    dot->setAccessibilityRole("");
    dot->setWantsLayer(true);
    dot->setImage(tinted(dotImage, color));
  }
  progressCircleImageView()->setImage(atRestImage_);
  standardProgressIndicator()->setMinValue(0);
  stopAnimating();
}

void ProgressIndicatorViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  if (animating_ && !progressTimer_->isValid() && !progressCircleTimer_->isValid())
    startAnimating();
}

void ProgressIndicatorViewController::viewDidDisappear()
{
  NSViewController::viewDidDisappear();
  progressCircleTimer_->invalidate();
  progressTimer_->invalidate();
}

std::vector<std::shared_ptr<NSView>> ProgressIndicatorViewController::formViews() const
{
  switch (progressType_) {
  case ProgressType::FiveDots: {
    std::vector<std::shared_ptr<NSView>> views{circlesBox()};
    for (int i = 0; i < 5; ++i)
      views.push_back(circleImageView(i));
    return views;
  }
  case ProgressType::Circle:
    return {progressCircleImageView()};
  case ProgressType::Bar:
  case ProgressType::Wheel:
    return {standardProgressIndicator()};
  }
  return {};
}

void ProgressIndicatorViewController::install(const std::shared_ptr<BasicView>& parent,
                                              std::optional<ProgressType> progressType,
                                              const std::shared_ptr<NSLayoutConstraint>& widthConstraint,
                                              const std::shared_ptr<NSLayoutConstraint>& heightConstraint,
                                              std::optional<double> maxValue)
{
  assertMainThread("ProgressIndicatorViewController.install");
  parentView_ = parent;
  progressType_ = progressType.value_or(ProgressType::FiveDots);
  progressViewWidthConstraint_ = widthConstraint;
  progressViewHeightConstraint_ = heightConstraint;
  auto indicator = standardProgressIndicator();
  indicator->setMaxValue(maxValue.value_or(1.0));
  indicator->setDoubleValue(0);
  parent->addSubview(view());
  addFullViewConstraints(view(), parent);
  parent->setBackgroundColor(NSColor::clear());
  progressCircleTimer_->invalidate();
  progressTimer_->invalidate();
  circlesBox()->setAccessibilityRole("");
  circlesBox()->setAccessibilityLabel(toolTip_);
  applyProgressType();
  for (int i = 0; i < 5; ++i)
    circleImageView(i)->setAccessibilityRole("");
  progressCircleImageView()->setAccessibilityRole("");
  indicator->setAccessibilityRole("");
  setVisible(false);
}

void ProgressIndicatorViewController::applyProgressType()
{
  setVisible(false);
  circlesBox()->setHidden(true);
  for (int i = 0; i < 5; ++i)
    circleImageView(i)->setHidden(true);
  progressCircleImageView()->setHidden(true);
  auto indicator = standardProgressIndicator();
  indicator->setHidden(true);
  std::optional<CGFloat> width, height;
  switch (progressType_) {
  case ProgressType::FiveDots:
    circlesBox()->setHidden(false);
    for (int i = 0; i < 5; ++i)
      circleImageView(i)->setHidden(false);
    width = 210;
    height = 58;
    break;
  case ProgressType::Circle:
    progressCircleImageView()->setHidden(false);
    width = 78;
    height = 78;
    break;
  case ProgressType::Bar:
    indicator->setHidden(false);
    indicator->setStyle(NSProgressIndicatorStyle::bar);
    indicator->setIndeterminate(false);
    height = 20;
    break;
  case ProgressType::Wheel:
    indicator->setHidden(false);
    indicator->setStyle(NSProgressIndicatorStyle::spinning);
    indicator->setIndeterminate(true);
    width = 20;
    height = 20;
    break;
  }
  auto widthConstraint = progressViewWidthConstraint_.get();
  auto heightConstraint = progressViewHeightConstraint_.get();
  if (widthConstraint && heightConstraint) {
    if (width)
      widthConstraint->setConstant(*width);
    heightConstraint->setConstant(*height);
  }
}

void ProgressIndicatorViewController::setVisible(bool visible)
{
  if (auto parent = parentView())
    parent->setHidden(!visible);
  for (const auto& view : formViews())
    view->setAccessibilityRole(visible ? NSAccessibilityProgressIndicatorRole : "");
}

void ProgressIndicatorViewController::showProgress(bool show)
{
  assertMainThread("ProgressIndicatorViewController.showProgress");
  auto parent = parentView();
  if (!parent)
    return;
  if (!show) {
    setVisible(false);
    stopAnimating();
  } else if (parent->isHidden()) {
    setVisible(true);
    startAnimating();
  }
}

void ProgressIndicatorViewController::setProgressToolTip(const std::optional<std::string>& text)
{
  toolTip_ = text.value_or(pleaseWait());
  circlesBox()->setAccessibilityLabel(toolTip_);
  for (int i = 0; i < 5; ++i) {
    circleImageView(i)->setAccessibilityRole(NSAccessibilityProgressIndicatorRole);
    circleImageView(i)->setAccessibilityLabel(toolTip_);
  }
}

void ProgressIndicatorViewController::setProgressValue(std::optional<double> value)
{
  if (value) {
    standardProgressIndicator()->setDoubleValue(*value);
    setVisible(true);
  } else {
    setVisible(false);
  }
}

void ProgressIndicatorViewController::setProgressMaxValue(double value)
{
  standardProgressIndicator()->setMaxValue(value);
}

void ProgressIndicatorViewController::startAnimating()
{
  stopAnimating();
  animating_ = true;
  switch (progressType_) {
  case ProgressType::FiveDots: {
    auto self = weakSelf();
    progressTimer_ = Timer::scheduledTimer(cycleInterval, true, [self](Timer&) {
      if (auto strong = self.lock())
        strong->doAnimate();
    });
    // The first cycle starts now rather than one interval from now.
    DispatchQueue::main().async([self] {
      if (auto strong = self.lock())
        strong->doAnimate();
    });
    break;
  }
  case ProgressType::Circle:
    startSpinning();
    break;
  case ProgressType::Bar:
    standardProgressIndicator()->setStyle(NSProgressIndicatorStyle::bar);
    standardProgressIndicator()->setIndeterminate(true);
    break;
  case ProgressType::Wheel:
    standardProgressIndicator()->startAnimation({});
    break;
  }
}

void ProgressIndicatorViewController::stopAnimating()
{
  animating_ = false;
  progressCircleTimer_->invalidate();
  progressTimer_->invalidate();
  standardProgressIndicator()->stopAnimation({});
}

void ProgressIndicatorViewController::doAnimate()
{
  for (std::size_t i = 0; i < circleImagesAndConstraints_.size(); ++i)
    addPulseAnimation(circleImagesAndConstraints_[i].imageView->layer(), pulseDuration, dotSide,
                      durationInc * double(i));
}

void ProgressIndicatorViewController::addPulseAnimation(const std::shared_ptr<CALayer>& layer, double duration,
                                                        CGFloat size, double delay)
{
  if (!layer)
    return;
  auto group = std::make_shared<CAAnimationGroup>();
  group->setAnimations({halfPulse("transform.scale", 1, 2, duration),
                        halfPulse("transform.translation.x", 0, -size / 2, duration),
                        halfPulse("transform.translation.y", 0, -size / 2, duration)});
  group->setDuration(duration);
  group->setRepeatCount(1);
  group->setBeginTime(CACurrentMediaTime() + delay);
  layer->add(group);
}

void ProgressIndicatorViewController::startSpinning()
{
  if (progressCircleTimer_->isValid())
    return;
  circleProgressDegrees_ = 360;
  spinImage();
}

void ProgressIndicatorViewController::spinImage()
{
  progressCircleTimer_->invalidate();
  if (circleProgressDegrees_ <= 0)
    circleProgressDegrees_ = 360;
  else if (circleProgressDegrees_ > 360)
    circleProgressDegrees_ = 0;
  const NSSize size = atRestImage_->size();
  auto image = std::make_shared<NSImage>(size);
  image->lockFocus();
  if (auto context = NSGraphicsContext::current())
    context->setImageInterpolation(NSImageInterpolation::high);
  NSAffineTransform transform;
  transform.translate(size.width / 2, size.height / 2);
  transform.rotate(circleProgressDegrees_);
  transform.translate(-size.width / 2, -size.height / 2);
  transform.concat();
  atRestImage_->draw(NSZeroPoint, NSRect{NSZeroPoint, size}, NSCompositingOperation::sourceOver, 1);
  image->unlockFocus();
  progressCircleImageView()->setImage(image);
  circleProgressDegrees_ -= 1;
  auto self = weakSelf();
  progressCircleTimer_ = Timer::scheduledTimer(spinStep, false, [self](Timer&) {
    if (auto strong = self.lock())
      strong->spinImage();
  });
}
