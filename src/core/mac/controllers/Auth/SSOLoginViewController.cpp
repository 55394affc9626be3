#include "core/mac/controllers/Auth/SSOLoginViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/WindowAndTabManager/SetWindowSizeCentered.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/SignInWindowSize.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

SSOLoginViewController::SSOLoginViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

SSOLoginViewController::~SSOLoginViewController() = default;

void SSOLoginViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, signInWindowWidth, signInWindowHeight});
  auto header = NSTextField::wrappingLabelWithString("");
  auto description = NSTextField::wrappingLabelWithString("");
  auto progress = make<BasicView>(NSCoder{});
  for (const auto& view : std::initializer_list<std::shared_ptr<NSView>>{header, description, progress}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  auto width = progress->widthAnchor().constraintEqualToConstant(120);
  auto height = progress->heightAnchor().constraintEqualToConstant(40);
  NSLayoutConstraint::activate({
      header->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      header->topAnchor().constraintEqualTo(root->topAnchor(), 96),
      header->widthAnchor().constraintEqualToConstant(signInWindowWidth - 60),
      description->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      description->topAnchor().constraintEqualTo(header->bottomAnchor(), 8),
      description->widthAnchor().constraintEqualToConstant(signInWindowWidth - 60),
      progress->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      root->bottomAnchor().constraintEqualTo(progress->bottomAnchor(), 36),
      width,
      height,
  });
  setView(root);
  headerLabel_ = header;
  descriptionLabel_ = description;
  progressView_ = progress;
  progressViewWidthConstraint_ = width;
  progressViewHeightConstraint_ = height;
}

void SSOLoginViewController::viewDidLoad()
{
  assertMainThread("SSOLoginViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto style = std::static_pointer_cast<NSParagraphStyle>(paragraphCenteredStyle_);
  auto header = headerLabel();
  header->setAttributedStringValue(NSAttributedString(
      NSLocalizedString("Signing In"), {{NSAttributedString::Key::paragraphStyle, style},
                                        {NSAttributedString::Key::font, NSFont::systemFont(15, NSFont::Weight::semibold)},
                                        {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  descriptionLabel()->setAttributedStringValue(NSAttributedString(
      NSLocalizedString("Processing sign in URL"), {{NSAttributedString::Key::paragraphStyle, style},
                                                    {NSAttributedString::Key::font, NSFont::systemFont(13)},
                                                    {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());
  descriptionLabel()->setAccessibilityRole(NSAccessibilityStaticTextRole);
  const auto& indicator = progressIndicatorVC();
  indicator->install(progressView(), std::nullopt, progressViewWidthConstraint_.get(), progressViewHeightConstraint_.get(),
                     1.0);
  indicator->setProgressToolTip(NSLocalizedString("Please Wait..."));
  indicator->showProgress(true);
}

void SSOLoginViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  view()->setFrameSize({signInWindowWidth, signInWindowHeight});
  setWindowSizeCentered(signInWindowWidth, signInWindowHeight);
}

const std::shared_ptr<ProgressIndicatorViewController>& SSOLoginViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    if (!commonStoryboard_)
      commonStoryboard_ = make<NSStoryboard>("Common");
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*commonStoryboard_);
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}
