#include "core/mac/controllers/Home Redesign/Home/OnBoardingViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {

std::shared_ptr<BasicTextField> textField(CGFloat size, bool bold)
{
  auto field = make<BasicTextField>(NSRect{0, 0, 600, 24});
  field->setEditable(false);
  field->setSelectable(false);
  field->setBezeled(false);
  field->setBordered(false);
  field->setDrawsBackground(false);
  field->setAcceptsFirst(false);
  field->setFont(bold ? NSFont::boldSystemFont(size) : NSFont::systemFont(size));
  return field;
}

} // namespace

OnBoardingViewController::OnBoardingViewController(const NSCoder& coder) : NSViewController(coder) {}

OnBoardingViewController::~OnBoardingViewController() = default;

void OnBoardingViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 900, standardHeight});
  auto icon = placed(root, make<NSImageView>(NSRect{0, 0, 64, 64}));
  auto heading = placed(root, textField(20, true));
  auto details = placed(root, textField(14, false));
  auto action = placed(root, make<BasicButton>(NSRect{0, 0, 140, 32}));
  auto close = placed(root, make<BasicButton>(NSRect{0, 0, 24, 24}));
  details->setPreferredMaxLayoutWidth(600);
  details->cell()->setWraps(true);
  details->cell()->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  close->setBordered(false);
  close->setImagePosition(NSCellImagePosition::imageOnly);
  NSLayoutConstraint::activate({
      icon->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
      icon->topAnchor().constraintEqualTo(root->topAnchor(), 32),
      icon->widthAnchor().constraintEqualToConstant(64),
      icon->heightAnchor().constraintEqualToConstant(64),
      heading->leadingAnchor().constraintEqualTo(icon->trailingAnchor(), 24),
      heading->trailingAnchor().constraintEqualTo(close->leadingAnchor(), -16),
      heading->topAnchor().constraintEqualTo(root->topAnchor(), 32),
      details->leadingAnchor().constraintEqualTo(heading->leadingAnchor()),
      details->trailingAnchor().constraintEqualTo(heading->trailingAnchor()),
      details->topAnchor().constraintEqualTo(heading->bottomAnchor(), 10),
      action->leadingAnchor().constraintEqualTo(heading->leadingAnchor()),
      action->topAnchor().constraintEqualTo(details->bottomAnchor(), 16),
      action->widthAnchor().constraintGreaterThanOrEqualToConstant(140),
      action->heightAnchor().constraintEqualToConstant(32),
      close->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -16),
      close->topAnchor().constraintEqualTo(root->topAnchor(), 16),
      close->widthAnchor().constraintEqualToConstant(24),
      close->heightAnchor().constraintEqualToConstant(24),
  });
  setView(root);
  theView_ = root;
  icon_ = icon;
  heading_ = heading;
  details_ = details;
  action_ = action;
  close_ = close;
}

void OnBoardingViewController::configure(const std::shared_ptr<NSImage>& icon, const std::string& heading,
                                         const std::string& details, const std::string& buttonTitle,
                                         CGFloat borderSize, const std::string& buttonHelp)
{
  assertMainThread("OnBoardingViewController.configure");
  loadViewIfNeeded();
  theView_->setBackgroundColor(paletteAllOnes());
  theView_->setCornerRadius(8);
  theView_->setBorderWidth(borderSize);
  icon_->setImage(icon);
  heading_->setStringValue(heading);
  heading_->setTextColor(paletteBrightText());
  details_->setStringValue(details);
  details_->setTextColor(paletteBrightText());
  const auto action = actionButton();
  action->setupPlainTextButton(buttonTitle, paletteAllOnes(), NSFont::systemFont(14), paletteLinkText());
  action->setToolTip(buttonHelp);
  action->setAccessibilityHelp(buttonHelp);
  const auto close = closeButton();
  close->setImage(NSImage::imageNamed("x_medium_icon"));
  close->setToolTip(NSLocalizedString("Close"));
  close->setAccessibilityLabel(NSLocalizedString("Close"));

  subscriptions_.clear();
  const std::weak_ptr<OnBoardingViewController> weakSelf =
      std::static_pointer_cast<OnBoardingViewController>(shared_from_this());
  close->pressed().sink(weakSelf, [](OnBoardingViewController& self) { self.closePressed_.send(); })
      .store(subscriptions_);
  action->pressed().sink(weakSelf, [](OnBoardingViewController& self) { self.buttonPressed_.send(); })
      .store(subscriptions_);
  for (const auto& button : {action, close})
    button->focusChange()
        .sink(weakSelf, [](OnBoardingViewController& self, bool focused) { self.focusChange_.send(focused); })
        .store(subscriptions_);
}
