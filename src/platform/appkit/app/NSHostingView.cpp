#include "platform/appkit/app/NSHostingView.h"

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

NSHostingView::NSHostingView(std::shared_ptr<DeclarativeView> rootView) : rootView_(std::move(rootView)) {}

NSHostingView::~NSHostingView()
{
  if (settingsObserver_)
    NSPlatformSettings::shared().removeObserver(settingsObserver_);
}

void NSHostingView::didMake()
{
  NSView::didMake();
  std::weak_ptr<NSView> weakSelf = std::static_pointer_cast<NSView>(shared_from_this());
  // The context outlives no host: its requests only reach a living one.
  context_ = std::make_unique<HostingContext>([weakSelf] {
    if (auto self = std::static_pointer_cast<NSHostingView>(weakSelf.lock()))
      self->scheduleUpdate();
  });
  settingsObserver_ = NSPlatformSettings::shared().addObserver([weakSelf] {
    auto self = std::static_pointer_cast<NSHostingView>(weakSelf.lock());
    if (self && self->context_ &&
        self->context_->environment().textSizeFactor != NSPlatformSettings::shared().textSizeFactor())
      self->scheduleUpdate();
  });
  render(true);
}

void NSHostingView::setRootView(std::shared_ptr<DeclarativeView> rootView)
{
  assertMainThread("NSHostingView::setRootView");
  rootView_ = std::move(rootView);
  render(true);
}

void NSHostingView::updateNow()
{
  updateScheduled_ = false;
  render(false);
}

void NSHostingView::scheduleUpdate()
{
  if (updateScheduled_)
    return;
  updateScheduled_ = true;
  std::weak_ptr<NSView> weakSelf = std::static_pointer_cast<NSView>(shared_from_this());
  MainScheduler::main().post([weakSelf] {
    auto self = std::static_pointer_cast<NSHostingView>(weakSelf.lock());
    if (self && self->updateScheduled_)
      self->updateNow();
  });
}

EnvironmentValues NSHostingView::currentEnvironment() const
{
  EnvironmentValues environment;
  auto appearance = effectiveAppearance();
  environment.colorScheme = appearance && appearance->isDark() ? ColorScheme::dark : ColorScheme::light;
  environment.textSizeFactor = NSPlatformSettings::shared().textSizeFactor();
  environment.sizeCategory = EnvironmentValues::category(environment.textSizeFactor);
  environment.layoutDirection = userInterfaceLayoutDirection();
  return environment;
}

void NSHostingView::render(bool remake)
{
  if (!context_)
    return;
  context_->setEnvironment(currentEnvironment());
  // The views the body makes resolve their colours and tints in this view's look, as
  // they would while drawing, whenever the update runs.
  detail::AppearanceScope scope(effectiveAppearance());
  if (!remake && hosted_ && rootView_ && rootView_->updateView(*hosted_, *context_))
    return;
  context_->stopObserving();
  if (hosted_)
    hosted_->removeFromSuperview();
  hosted_ = rootView_ ? rootView_->makeView(*context_) : nullptr;
  if (!hosted_)
    return;
  hosted_->setFrame(bounds());
  hosted_->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  addSubview(hosted_);
  invalidateIntrinsicContentSize();
}

NSSize NSHostingView::intrinsicContentSize() const
{
  return hosted_ ? hosted_->intrinsicContentSize() : NSViewNoIntrinsicMetricSize;
}

void NSHostingView::viewDidChangeEffectiveAppearance()
{
  if (context_ && currentEnvironment().colorScheme != context_->environment().colorScheme)
    scheduleUpdate();
}
