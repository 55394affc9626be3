#include "core/mac/controllers/Reader/Book/PanelPaneViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

namespace {
constexpr CGFloat paneWidth = 300;
constexpr CGFloat indicatorSide = 40;
} // namespace

PanelPaneViewController::PanelPaneViewController(const NSCoder& coder) : NSViewController(coder) {}

PanelPaneViewController::~PanelPaneViewController() = default;

// The header over the content, the indicator centred on the content.
void PanelPaneViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, paneWidth, 300});
  auto header = make<BasicView>(NSRect{});
  auto content = make<BasicView>(NSRect{});
  auto progress = make<BasicView>(NSRect{});
  for (const auto& view : {header, content, progress}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    theView_->addSubview(view);
  }
  auto headerHeight = header->heightAnchor().constraintEqualToConstant(0);
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(indicatorSide);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(indicatorSide);
  NSLayoutConstraint::activate({
      header->topAnchor().constraintEqualTo(theView_->topAnchor()),
      header->leadingAnchor().constraintEqualTo(theView_->leadingAnchor()),
      header->trailingAnchor().constraintEqualTo(theView_->trailingAnchor()),
      headerHeight,
      content->topAnchor().constraintEqualTo(header->bottomAnchor()),
      content->leadingAnchor().constraintEqualTo(theView_->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(theView_->trailingAnchor()),
      content->bottomAnchor().constraintEqualTo(theView_->bottomAnchor()),
      progress->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
      progress->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
      progressWidth,
      progressHeight,
  });
  headerView_ = header;
  headerHeightConstraint_ = headerHeight;
  contentView_ = content;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
  setView(theView_);
}

void PanelPaneViewController::viewDidLoad()
{
  assertMainThread("PanelPaneViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  headerView()->setBackgroundColor(paletteAllOnes());
  contentView()->setBackgroundColor(paletteAllOnes());
  progressIndicatorVC()->install(progressView(), ProgressType::FiveDots, progressViewWidthConstraint_.get(),
                                 progressViewHeightConstraint_.get(), 1.0);
  headerView()->setHidden(true);
  contentView()->setHidden(true);
  headerHeightConstraint()->setConstant(0);
  progressIndicatorVC()->showProgress(true);
}

std::shared_ptr<ProgressIndicatorViewController> PanelPaneViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    if (!commonStoryboard_)
      commonStoryboard_ = std::make_shared<NSStoryboard>("Common");
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*commonStoryboard_);
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

void PanelPaneViewController::setHeader(const std::shared_ptr<NSViewController>& header)
{
  assertMainThread("PanelPaneViewController.setHeader");
  headerVC_ = header;
  install(header, headerView(), headerHeightConstraint());
}

void PanelPaneViewController::setContent(const std::shared_ptr<NSViewController>& content)
{
  assertMainThread("PanelPaneViewController.setContent");
  if (content == contentVC_)
    return;
  contentVC_ = content;
  install(content, contentView(), nullptr);
}

void PanelPaneViewController::install(const std::shared_ptr<NSViewController>& controller,
                                      const std::shared_ptr<BasicView>& host,
                                      const std::shared_ptr<NSLayoutConstraint>& heightConstraint)
{
  for (const auto& subview : std::vector(host->subviews()))
    subview->removeFromSuperview();
  if (!controller) {
    host->setHidden(true);
    if (heightConstraint)
      heightConstraint->setConstant(0);
    return;
  }
  auto view = controller->view();
  host->addSubview(view);
  if (heightConstraint)
    heightConstraint->setConstant(view->frame().height());
  host->setHidden(false);
  addFullViewConstraints(view, host);
  if (auto basic = std::dynamic_pointer_cast<BasicView>(view))
    host->setBackgroundColor(basic->backgroundColor());
}
