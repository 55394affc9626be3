#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingView.h"

#include "core/mac/controllers/Home Redesign/Home/HomeStacks.h"
#include "core/mac/controllers/Home Redesign/Home/OpenAddress.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/UserState.h"
#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"

namespace {

std::shared_ptr<NSFont> scaled(const std::string& name, CGFloat size, const EnvironmentValues& environment)
{
  const CGFloat points = ScaledMetric(size).value(environment);
  const auto font = NSFont::fontWithName(name, points);
  return font ? font : NSFont::systemFont(points);
}

std::shared_ptr<NSView> icon()
{
  auto view = make<NSImageView>(NSRect{0, 0, OnBoardingView::iconSide, OnBoardingView::iconSide});
  view->setImage(NSImage::imageNamed("Icon Button"));
  view->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  NSLayoutConstraint::activate({view->widthAnchor().constraintEqualToConstant(OnBoardingView::iconSide),
                                view->heightAnchor().constraintEqualToConstant(OnBoardingView::iconSide)});
  Declarative::accessibilityHidden(*view);
  return view;
}

} // namespace

OnBoardingView::OnBoardingView(std::shared_ptr<UserState> userState, std::string appBrand)
    : userState_(std::move(userState)), appBrand_(std::move(appBrand))
{
}

std::shared_ptr<NSView> OnBoardingView::makeView(HostingContext& context)
{
  using namespace HomeStacks;
  const auto& environment = context.environment();
  // The closures keep a copy of the value, as a declarative view's closures do.
  const auto copy = std::make_shared<OnBoardingView>(*this);
  auto heading = text(String::format(NSLocalizedString("Welcome to %@!"), appBrand_),
                      scaled("RobotoSlab-Bold", 24, environment), textWidth);
  auto close = make<MouseCircleButton>(
      false, NSLocalizedString("dismiss banner"), [copy] { copy->dismissBanner(); },
      NSImage::imageNamed("x_medium_icon"), [] {});
  auto details = text(NSLocalizedString("Use your dashboard to quickly access your content, add new items to your "
                                        "library, jump back into your last study session, and more!"),
                      scaled("Roboto-Light", 16, environment), textWidth);
  auto faq = make<BorderedButton>(NSLocalizedString("View FAQs"), 181, 40, paletteThemeColor6A(), paletteAllOnes(),
                                  [copy] { copy->openFAQPage(); });
  auto texts = column({fixedSpace(0, 32), row({heading, flexibleSpace(), sized(close)}),
                       row({details, sized(faq), fixedSpace(42, 0)}), fixedSpace(0, 32)});
  texts->setEdgeInsets({0, Declarative::defaultPadding, 0, 0});
  auto content = padded(row({flexibleSpace(), icon(), texts, flexibleSpace()}), 0, paletteAllOnes());
  auto card = std::static_pointer_cast<BasicView>(content);
  card->setCornerRadius(8);
  card->setShadowColor(NSColor::black());
  card->setShadowOpacity(0.5);
  card->setShadowOffset({0, 0});
  card->setShadowRadius(2);
  return padded(card, margin);
}

void OnBoardingView::dismissBanner() const
{
  if (userState_)
    userState_->hasUserSeen11_0_HomeOnBoarding = true;
}

void OnBoardingView::openFAQPage() const
{
  const auto fallback =
      UserDefaults::standard().string(featuresSupportFallbackKey).value_or(featuresSupportFallback);
  spawn(&openAddress, locations_().getLibravoFeaturesSupportUrl, std::optional<std::string>(fallback));
}
