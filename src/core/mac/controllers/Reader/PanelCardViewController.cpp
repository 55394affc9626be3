#include "core/mac/controllers/Reader/PanelCardViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"

namespace {
constexpr CGFloat cardInset = 8;
constexpr CGFloat closeSize = 24;
} // namespace

void PanelCardViewController::loadCard(CGFloat contentTop)
{
  auto root = make<BasicView>(NSRect{0, 0, 360, 640});
  auto border = make<BasicView>(NSRect{cardInset, cardInset, 344, 624});
  auto inner = make<BasicView>(NSRect{0, 0, 344, 624});
  auto header = NSTextField::labelWithString("");
  auto close = make<BasicButton>(NSRect{0, 0, closeSize, closeSize});
  close->setBordered(false);
  auto content = make<BasicView>(NSRect{0, 0, 344, 624 - contentTop});
  auto progress = make<BasicView>(NSRect{0, 0, 60, 20});

  border->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(border);
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  border->addSubview(inner);
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(close),
                                              std::shared_ptr<NSView>(content), std::shared_ptr<NSView>(progress)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(60);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(20);
  NSLayoutConstraint::activate({
      border->topAnchor().constraintEqualTo(root->topAnchor(), cardInset),
      border->leadingAnchor().constraintEqualTo(root->leadingAnchor(), cardInset),
      border->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -cardInset),
      border->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -cardInset),
      inner->topAnchor().constraintEqualTo(border->topAnchor(), 1),
      inner->leadingAnchor().constraintEqualTo(border->leadingAnchor(), 1),
      inner->trailingAnchor().constraintEqualTo(border->trailingAnchor(), -1),
      inner->bottomAnchor().constraintEqualTo(border->bottomAnchor(), -1),
      header->topAnchor().constraintEqualTo(inner->topAnchor(), 12),
      header->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 16),
      header->trailingAnchor().constraintEqualTo(close->leadingAnchor(), -8),
      close->topAnchor().constraintEqualTo(inner->topAnchor(), 18),
      close->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -14),
      close->widthAnchor().constraintEqualToConstant(closeSize),
      close->heightAnchor().constraintEqualToConstant(closeSize),
      content->topAnchor().constraintEqualTo(inner->topAnchor(), contentTop),
      content->leadingAnchor().constraintEqualTo(inner->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(inner->trailingAnchor()),
      content->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), -8),
      progress->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
      progress->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
      progressWidth,
      progressHeight,
  });
  theView_ = root;
  borderView_ = border;
  innerView_ = inner;
  headerLabel_ = header;
  closePanelButton_ = close;
  contentView_ = content;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
  setView(root);
}

void PanelCardViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  headerLabel()->setBackgroundColor(paletteAllOnes());
  closePanelButton()->setImage(NSImage::imageNamed("IconsMiscellaneousx small"));
  theView()->setBackgroundColor(paletteTOCBackground());
  const auto border = borderView();
  border->setBackgroundColor(paletteAllOnes());
  border->setCornerRadius(8);
  border->setBorderWidth(1);
  border->setBorderColor(paletteAllOnes());
  border->setShadow(std::make_shared<NSShadow>());
  border->setShadowOpacity(0.8f);
  border->setShadowColor(paletteDropShadowStyle10Percent());
  border->setShadowOffset({0, 0});
  border->setShadowRadius(6);
  innerView()->setBackgroundColor(paletteAllOnes());
  contentView()->setBackgroundColor(paletteAllOnes());
  progressIndicatorVC()->install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                                 progressViewHeightConstraint_.get(), 1.0);
}

NSStoryboard& PanelCardViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

const std::shared_ptr<ProgressIndicatorViewController>& PanelCardViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(commonStoryboard());
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

void PanelCardViewController::showTitle(const NSAttributedString& title)
{
  const auto header = headerLabel();
  header->setAttributedStringValue(title);
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(title.string());
  closePanelButton()->setAccessibilityLabel(String::format(NSLocalizedString("Close %@ Panel"), title.string()));
}

void PanelCardViewController::bindClose()
{
  subscriptions_.clear();
  const std::weak_ptr<PanelCardViewController> weakSelf =
      std::static_pointer_cast<PanelCardViewController>(shared_from_this());
  subscriptions_.push_back(closePanelButton()->pressed().sink(weakSelf, [](PanelCardViewController& self) {
    if (self.panelCloseMethod_)
      self.panelCloseMethod_();
  }));
}

void PanelCardViewController::showInContent(const std::shared_ptr<NSViewController>& viewController)
{
  loadViewIfNeeded();
  const auto self = std::static_pointer_cast<NSViewController>(shared_from_this());
  currentPresentedViewController_ =
      embedChildViewController(viewController, self, contentView(), currentPresentedViewController_);
}
