#pragma once

#include "core/shared/configuration/BrandedButton.h"
#include "platform/lexivane/base/JQAppConfig.h"

#include <memory>
#include <string>
#include <vector>

class NSColor;
class NSImage;

// The edition's configuration as every subsystem sees it: branding, feature switches,
// sign-in, help and menu settings, the reader's tab-bar buttons, three colour sets and
// the developer settings. It is also what the reading framework is configured with,
// so every implementation answers the framework's questions too (JQAppConfig).
// Main thread only; nothing changes after it is built but the framework's version.
class AppConfiguration : public JQAppConfig {
public:
  using Color = std::shared_ptr<NSColor>;

  virtual std::string brand() const = 0;
  virtual std::string brandKey() const = 0;
  virtual std::string companyName() const = 0;
  virtual std::string brandColorTheme() const = 0;
  // May be empty.
  virtual std::string urlScheme() const = 0;

  virtual bool shopNowEnabled() const = 0;
  virtual bool showAccountEnabled() const = 0;
  virtual bool assignmentsEnabled() const = 0;
  virtual bool appearanceEnabled() const = 0;
  virtual bool flashcardsEnabled() const = 0;

  virtual std::string signInLogo() const = 0;
  virtual std::string signInLogoLoader() const = 0;
  virtual std::string signInLogoAbout() const = 0;
  virtual bool signInFillEntireScreen() const = 0;
  virtual bool signInSkipTermsOfService() const = 0;
  virtual bool signInEnableAccountCreation() const = 0;
  virtual bool signInEnableSupportLink() const = 0;
  virtual bool signInUseVestiba() const = 0;

  virtual bool onboardingEnabled() const = 0;

  // Empty for none.
  virtual std::string helpHeroImage() const = 0;
  virtual bool helpEnableSupportArticles() const = 0;
  virtual bool helpEnableSupportEmail() const = 0;
  virtual bool helpEnableSupportPhone() const = 0;
  virtual bool helpEnableFeedback() const = 0;

  // Empty for none.
  virtual std::string mainMenuLogo() const = 0;
  virtual bool mainMenuShowPoweredByJQT() const = 0;

  virtual std::shared_ptr<NSImage> libraryDefaultBookCover() const = 0;

  virtual std::vector<BrandedButton> readerBottomTabBarButtons() const = 0;
  virtual std::vector<BrandedButton> readerLeftTabBarButtons() const = 0;
  virtual bool expandBottomTabBar() const = 0;

  virtual Color jqtCloud7() const = 0;
  virtual Color jqtMagic9() const = 0;
  virtual Color primaryColor() const = 0;
  virtual Color jqtCloud3() const = 0;

  virtual Color themeColor1A() const = 0;
  virtual Color themeColor2A() const = 0;
  virtual Color themeColor3A() const = 0;
  virtual Color themeColor4A() const = 0;
  virtual Color themeColor5A() const = 0;
  virtual Color themeColor6A() const = 0;
  virtual Color themeColor7A() const = 0;
  virtual Color themeColor8A() const = 0;
  virtual Color themeColor9A() const = 0;
  virtual Color themeColor10A() const = 0;
  virtual Color defaultThemeColorA() const = 0;
  virtual Color themeColor1B() const = 0;
  virtual Color themeColor2B() const = 0;
  virtual Color themeColor3B() const = 0;
  virtual Color themeColor4B() const = 0;
  virtual Color themeColor5B() const = 0;
  virtual Color themeColor6B() const = 0;
  virtual Color themeColor7B() const = 0;
  virtual Color themeColor8B() const = 0;
  virtual Color themeColor9B() const = 0;
  virtual Color themeColor10B() const = 0;
  virtual Color defaultThemeColorB() const = 0;
  virtual Color themeColor1C() const = 0;
  virtual Color themeColor2C() const = 0;
  virtual Color themeColor3C() const = 0;
  virtual Color themeColor4C() const = 0;
  virtual Color themeColor5C() const = 0;
  virtual Color themeColor6C() const = 0;
  virtual Color themeColor7C() const = 0;
  virtual Color themeColor8C() const = 0;
  virtual Color themeColor9C() const = 0;
  virtual Color themeColor10C() const = 0;

  virtual JQServiceTargetEnum serviceTarget() const = 0;
  virtual JQNotesTargetEnum notesTarget() const = 0;
  virtual JQVestibraMethodEnum vestibraMethod() const = 0;
  virtual bool mathJaxBeta() const = 0;

  // The framework's version text, stored once at start; empty before.
  virtual void setLxVersion(const std::string& version) = 0;
  virtual std::string getLxVersion() const = 0;

  virtual Color primaryTextColor() const = 0;
};
