#include "core/mac/configuration/MockAppConfiguration.h"
#include "core/mac/ui/Palette.h"
#include "core/shared/analytics/AppAnalytics.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/foundation/FatalError.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

TEST(MockAppConfiguration, StartsFromItsFixedValues)
{
  MockAppConfiguration mock;
  EXPECT_TRUE(mock.shopNowEnabled());
  EXPECT_FALSE(mock.signInSkipTermsOfService());
  EXPECT_TRUE(mock.flashcardsEnabled());
  EXPECT_FALSE(mock.helpEnableFeedback());
  EXPECT_TRUE(mock.readerBottomTabBarButtons().empty());
  EXPECT_EQ(mock.brand(), "Zuvavero");
  EXPECT_EQ(mock.signInLogoAbout(), "logo_sign_in");
  EXPECT_FALSE(mock.mathJaxBeta());
  EXPECT_EQ(mock.getLxVersion(), "");
  EXPECT_EQ(mock.getSideLoadedBooksFolder(), " ");
  EXPECT_EQ(mock.getAppAnalytics(), nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<AppAnalytics>(mock.appAnalytics())) << "although it holds a sink";
  EXPECT_NE(mock.appAnalytics(), MockAppConfiguration().appAnalytics()) << "one sink per mock";
  EXPECT_EQ(mock.getEpubCustomScrollbarImplementation(), JQEpubCustomScrollbarEnum::none) << "the framework's default";

  EXPECT_EQ(mock.theme().paletteA(), Palette::orange);
  EXPECT_EQ(mock.theme().paletteC(), Palette::orange);
  const CGColor first = mock.themeColor1A()->cgColor();
  EXPECT_EQ(first, (CGColor{0xEA / 255.0, 0xF7 / 255.0, 0xFC / 255.0, 1}));
  // Each set's default is its seventh shade; the magic palette names repeat set C.
  EXPECT_TRUE(mock.defaultThemeColorA()->isEqual(*mock.themeColor7A()));
  EXPECT_TRUE(mock.defaultThemeColorB()->isEqual(*mock.themeColor7B()));
  EXPECT_TRUE(mock.defaultThemeColorC()->isEqual(*mock.themeColor7C()));
  EXPECT_TRUE(mock.jqtMagic9()->isEqual(*mock.themeColor9C()));
  EXPECT_TRUE(mock.jqtMagic10()->isEqual(*mock.themeColor10C()));
  EXPECT_TRUE(mock.primaryColor()->isEqual(*NSColor::white()));
  EXPECT_TRUE(mock.jqtGrass1()->isEqual(*NSColor::black()));
  for (const auto& color : {mock.themeColor10B(), mock.jqtFrost5(), mock.jqtCloud10(), mock.jqtMagic1()})
    EXPECT_EQ(color->alphaComponent(), 1.0);
}

TEST(MockAppConfiguration, PropertiesChangeButTheFrameworksAnswersStayFixed)
{
  MockAppConfiguration mock;
  mock.setShopNowEnabled(false);
  mock.setServiceTarget(JQServiceTargetEnum::development);
  mock.setBrandKey("other");
  mock.setUrlScheme("scheme");
  mock.setFlashcardsEnabled(false);
  EXPECT_FALSE(mock.shopNowEnabled());
  EXPECT_EQ(mock.serviceTarget(), JQServiceTargetEnum::development);
  EXPECT_EQ(mock.getServiceTarget(), JQServiceTargetEnum::production);
  EXPECT_EQ(mock.getAppBrand(), "jqt");
  EXPECT_EQ(mock.getBookLinkingUrlSchemes(), std::vector<std::string>{"booklinkingurlscheme"});
  EXPECT_FALSE(mock.enableSelectImage());
  EXPECT_TRUE(MockAppConfiguration().shopNowEnabled()) << "another mock keeps its own values";

  mock.setLxVersion("1.0");
  mock.setLxVersion("2.0");
  EXPECT_EQ(mock.getLxVersion(), "2.0");
}

TEST(MockAppConfiguration, AnswersOnlyOnTheMainThread)
{
  MockAppConfiguration mock;
  std::optional<std::string> failure;
  std::thread([&] {
    try {
      mock.getAppName();
    } catch (const FatalErrorRaised& raised) {
      failure = raised.message;
    }
  }).join();
  EXPECT_TRUE(failure);
}

} // namespace
