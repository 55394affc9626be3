#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/reactive/NotificationCenterPublisher.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat closeSide = 24;
constexpr CGFloat faqWidth = 181;
constexpr CGFloat faqHeight = 40;

std::shared_ptr<BasicTextField> label()
{
  auto field = BasicTextField::label({0, 0, 600, 24});
  field->cell()->setWraps(true);
  field->cell()->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  field->setContentCompressionResistancePriority(NSLayoutPriorityRequired, NSLayoutConstraintOrientation::vertical);
  field->setContentCompressionResistancePriority(NSLayoutPriorityDefaultLow, NSLayoutConstraintOrientation::horizontal);
  return field;
}

} // namespace

OnBoardingViewController::OnBoardingViewController(const NSCoder& coder)
    : NSViewController(coder), naturalParagraphStyle_(std::make_shared<NSMutableParagraphStyle>()),
      icon_(NSImage::imageNamed("home_icon"))
{
}

OnBoardingViewController::~OnBoardingViewController() = default;

// The scene: the card inside the root by the border; in the card the icon at the
// leading edge, the heading with the close button at its end, the details with the
// button at theirs.
void OnBoardingViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 900, initialHeight});
  auto inner = placed(root, make<BasicView>(NSRect{}));
  auto icon = placed(inner, make<BasicImageView>(NSRect{0, 0, iconSide, iconSide}));
  auto welcome = placed(inner, label());
  auto details = placed(inner, label());
  auto faq = placed(inner, make<BigButton>(NSRect{0, 0, faqWidth, faqHeight}));
  auto close = placed(inner, make<TintedImageButton>(NSRect{0, 0, closeSide, closeSide}));
  close->setBordered(false);
  close->setImagePosition(NSCellImagePosition::imageOnly);
  const auto leading = inner->leadingAnchor().constraintEqualTo(root->leadingAnchor());
  const auto trailing = root->trailingAnchor().constraintEqualTo(inner->trailingAnchor());
  const auto top = inner->topAnchor().constraintEqualTo(root->topAnchor());
  const auto bottom = root->bottomAnchor().constraintEqualTo(inner->bottomAnchor());
  const auto closeWidth = close->widthAnchor().constraintEqualToConstant(closeSide);
  const auto closeHeight = close->heightAnchor().constraintEqualToConstant(closeSide);
  const auto faqWidthConstraint = faq->widthAnchor().constraintGreaterThanOrEqualToConstant(faqWidth);
  const auto faqHeightConstraint = faq->heightAnchor().constraintEqualToConstant(faqHeight);
  NSLayoutConstraint::activate({
      leading, trailing, top, bottom, closeWidth, closeHeight, faqWidthConstraint, faqHeightConstraint,
      icon->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 32),
      icon->centerYAnchor().constraintEqualTo(inner->centerYAnchor()),
      icon->widthAnchor().constraintEqualToConstant(iconSide),
      icon->heightAnchor().constraintEqualToConstant(iconSide),
      welcome->leadingAnchor().constraintEqualTo(icon->trailingAnchor(), 24),
      welcome->topAnchor().constraintEqualTo(inner->topAnchor(), textTop),
      close->leadingAnchor().constraintEqualTo(welcome->trailingAnchor(), 16),
      close->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -16),
      close->topAnchor().constraintEqualTo(inner->topAnchor(), 16),
      details->leadingAnchor().constraintEqualTo(welcome->leadingAnchor()),
      details->topAnchor().constraintEqualTo(welcome->bottomAnchor(), textGap),
      faq->leadingAnchor().constraintEqualTo(details->trailingAnchor(), 24),
      faq->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -42),
      faq->centerYAnchor().constraintEqualTo(details->centerYAnchor()),
  });
  setView(root);
  theView_ = root;
  innerView_ = inner;
  homeIconView_ = icon;
  welcomeLabel_ = welcome;
  detailsLabel_ = details;
  faqButton_ = faq;
  closeButton_ = close;
  leadingConstraint_ = leading;
  trailingConstraint_ = trailing;
  topConstraint_ = top;
  bottomConstraint_ = bottom;
  closeButtonWidthConstraint_ = closeWidth;
  closeButtonHeightConstraint_ = closeHeight;
  faqButtonWidthConstraint_ = faqWidthConstraint;
  faqButtonHeightConstraint_ = faqHeightConstraint;
}

void OnBoardingViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  const auto inner = innerView();
  inner->setBackgroundColor(paletteAllOnes());
  inner->setCornerRadius(8);
  inner->setShadowOpacity(0.5);
  inner->setShadowColor(calibratedGrayStatic(0, 0.5));
  inner->setShadowOffset({0, 0});
  inner->setShadowRadius(2);
  naturalParagraphStyle_->setAlignment(NSTextAlignment::natural);
  const auto icon = homeIconView();
  icon->setBackgroundColor(NSColor::clear());
  icon->setAccessibilityRole("");
  const auto close = closeButton();
  close->setBaseImage({NSImage::imageNamed("x_medium_icon"), paletteBrighterText(), std::nullopt});
  close->handleBaseImage();
  close->setUsingBaseImage(true);
  close->setBackgroundColor(NSColor::clear());
  close->setAccessibilityLabel(NSLocalizedString("Close"));
  close->setAccessibilityHelp(std::nullopt);
  close->setToolTip(NSLocalizedString("Close"));
  close->setImageScaling(NSImageScaling::scaleProportionallyDown);
  welcomeLabel()->setAcceptsFirst(false);
  detailsLabel()->setAcceptsFirst(false);
}

void OnBoardingViewController::configure(const std::shared_ptr<NSImage>& icon, const std::string& heading,
                                         const std::string& details, const std::string& buttonTitle,
                                         CGFloat borderSize, const std::string& buttonHelp)
{
  assertMainThread("OnBoardingViewController.configure");
  loadViewIfNeeded();
  buttonTitle_ = buttonTitle;
  borderSize_ = borderSize;
  icon_ = icon;
  showIcon();
  for (const auto& constraint : {leadingConstraint_.get(), trailingConstraint_.get(), topConstraint_.get(),
                                 bottomConstraint_.get()})
    constraint->setConstant(borderSize);
  auto text = [&](const std::string& string, std::shared_ptr<NSFont> font) {
    return NSAttributedString(
        string, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(naturalParagraphStyle_)},
                 {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                 {NSAttributedString::Key::font, std::move(font)}});
  };
  const auto welcome = welcomeLabel();
  welcome->setAttributedStringValue(text(heading, systemFontStatic(24)));
  welcome->setAccessibilityRole(NSLocalizedString("heading level 1"));
  welcome->setAccessibilityLabel(welcome->stringValue());
  detailsLabel()->setAttributedStringValue(text(details, systemFontWithWeightStatic(16, NSFont::Weight::light)));
  const auto faq = faqButton();
  faq->setup(buttonTitle_, true, nullptr, faqButtonWidthConstraint_.get(), faqButtonHeightConstraint_.get());
  faq->setToolTip(buttonHelp);
  faq->setAccessibilityHelp(buttonHelp);
  bindControls();
  const auto close = closeButton();
  close->removeMouseTracking();
  close->trackCircleOnMouseOver();
}

void OnBoardingViewController::bindControls()
{
  subscriptions_.clear();
  const std::weak_ptr<OnBoardingViewController> weakSelf =
      std::static_pointer_cast<OnBoardingViewController>(shared_from_this());
  closeButton()->pressed().sink(weakSelf, [](OnBoardingViewController& self) { self.closePressed_.send(); })
      .store(subscriptions_);
  faqButton()->pressed().sink(weakSelf, [](OnBoardingViewController& self) { self.buttonPressed_.send(); })
      .store(subscriptions_);
  Observable<bool>::merge(closeButton()->focusChange(), faqButton()->focusChange())
      .sink(weakSelf, [](OnBoardingViewController& self, bool focused) { self.focusChange_.send(focused); })
      .store(subscriptions_);
  theView_->didChangeEffectiveAppearance()
      .sink(weakSelf, [](OnBoardingViewController& self) { self.showIcon(); })
      .store(subscriptions_);
  // The labels get their widths after the card is told it will lay out, so a pass that
  // re-wraps them measured the widths before it: one more pass measures what it gave.
  for (const auto& label : {welcomeLabel(), detailsLabel()})
    publisher(NotificationCenter::defaultCenter(), NSView::frameDidChangeNotification,
              dynamic_cast<const void*>(label.get()))
        .sink(weakSelf,
              [](OnBoardingViewController& self, const Notification&) {
                if (self.welcomeLabel()->frame().width() != self.measuredWelcomeWidth_ ||
                    self.detailsLabel()->frame().width() != self.measuredDetailsWidth_)
                  self.theView_->setNeedsLayout(true);
              })
        .store(subscriptions_);
}

// Circle and symbol swap their two brand colours between light and dark.
void OnBoardingViewController::showIcon()
{
  homeIconView()->setImage(appearanceIcon(icon_, true, iconSide, symbolSide));
}

void OnBoardingViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  updateCalculatedHeight();
}

void OnBoardingViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  updateCalculatedHeight();
}

void OnBoardingViewController::updateCalculatedHeight()
{
  const auto welcome = welcomeLabel();
  const auto details = detailsLabel();
  measuredWelcomeWidth_ = welcome->frame().width();
  measuredDetailsWidth_ = details->frame().width();
  const CGFloat texts = height(welcome->attributedStringValue(), welcome->frame().width(), 0) +
                        height(details->attributedStringValue(), details->frame().width(), 0);
  calculatedHeight_.onNext(2 * borderSize_ + texts + textTop + textGap + textBottom);
}
