#pragma once

#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/dependencies/Dependency.h"

#include <memory>
#include <string>

class UserState;

// The declarative welcome card with the home texts. Its close button sets the home
// banner's "seen" flag on the host's user state (the host, sharing that object, then
// drops the card); its button opens the reader's features help page, or the fallback
// page when the service gives no address.
class OnBoardingView : public DeclarativeView {
public:
  static constexpr CGFloat margin = 33;
  static constexpr CGFloat iconSide = 83;
  static constexpr CGFloat textWidth = 520;
  // Where the fallback address of the features help page is kept, and its value when
  // nothing is stored there.
  static constexpr const char* featuresSupportFallbackKey = "FeaturesSupportFallbackURL";
  static constexpr const char* featuresSupportFallback = "https://support.libravo.com/hc/en-us";

  OnBoardingView(std::shared_ptr<UserState> userState, std::string appBrand);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  void dismissBanner() const;
  void openFAQPage() const;

  const std::shared_ptr<UserState>& userState() const { return userState_; }
  const std::string& appBrand() const { return appBrand_; }

private:
  DEPENDENCY(LocationsClient, locations_);
  std::shared_ptr<UserState> userState_;
  std::string appBrand_;
};
