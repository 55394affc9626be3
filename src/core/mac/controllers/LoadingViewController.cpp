#include "core/mac/controllers/LoadingViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

void LoadingViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, 480, 320});
  auto host = make<BasicView>(NSCoder{});
  host->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(host);
  auto width = host->widthAnchor().constraintEqualToConstant(120);
  auto height = host->heightAnchor().constraintEqualToConstant(40);
  NSLayoutConstraint::activate({
      host->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      host->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      width,
      height,
  });
  setView(root);
  setOutlets(host, width, height);
}

void LoadingViewController::setOutlets(const std::shared_ptr<BasicView>& progressView,
                                       const std::shared_ptr<NSLayoutConstraint>& width,
                                       const std::shared_ptr<NSLayoutConstraint>& height)
{
  progressView_ = progressView;
  progressViewWidthConstraint_ = width;
  progressViewHeightConstraint_ = height;
}

void LoadingViewController::viewDidLoad()
{
  assertMainThread("LoadingViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto& indicator = progressIndicatorVC();
  indicator->install(progressView(), std::nullopt, progressViewWidthConstraint(), progressViewHeightConstraint(), 1.0);
  indicator->showProgress(true);
}

NSStoryboard& LoadingViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

const std::shared_ptr<ProgressIndicatorViewController>& LoadingViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(commonStoryboard());
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}
