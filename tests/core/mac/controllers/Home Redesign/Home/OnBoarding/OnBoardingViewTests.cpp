// The declarative welcome card: its texts, its close button remembered on this device,
// and its help page with the fallback.
#include "../HomeSections.h"

#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingView.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/mac/util/UserState.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

namespace {

using namespace HomeSections;

struct OnboardingCard {
  explicit OnboardingCard(LocationsClient client = helpPages()) : host(std::move(client))
  {
    hosting->setFrame({0, 0, 1000, 300});
    host.kit.add(hosting);
    settle();
  }
  void press(const std::shared_ptr<PlainButton>& button)
  {
    TestEvents::click(*button, {button->bounds().midX(), button->bounds().midY()});
    settle();
  }

  Host host;
  std::shared_ptr<UserState> userState = std::make_shared<UserState>();
  std::shared_ptr<NSHostingView> hosting =
      make<NSHostingView>(std::make_shared<OnBoardingView>(userState, "Lexishelf"));
};

TEST(OnBoardingView, ShowsTheHomeTextsWithTheBrand)
{
  OnboardingCard card;
  std::vector<std::string> texts;
  for (const auto& field : viewsOf<NSTextField>(card.hosting))
    texts.push_back(field->stringValue());
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Welcome to Lexishelf!");
  EXPECT_EQ(texts[1], "Use your dashboard to quickly access your content, add new items to your library, jump back "
                      "into your last study session, and more!");
  EXPECT_EQ(viewsOf<BorderedButton>(card.hosting).at(0)->title(), "View FAQs");
}

TEST(OnBoardingView, TheFaqButtonsOutlineGrowsWithTheTextSize)
{
  for (const double factor : {1.0, 1.5}) {
    NSPlatformSettings::shared().setTextSizeFactor(factor);
    OnboardingCard card;
    const auto faq = viewsOf<BorderedButton>(card.hosting).at(0);
    const auto& outline = *faq->button()->layer()->sublayers().at(0);
    EXPECT_EQ(outline.borderWidth(), 2 * factor) << factor;
  }
  NSPlatformSettings::shared().setTextSizeFactor(1);
}

TEST(OnBoardingView, ClosingSetsTheHomeFlagAtOnceAndTheDeviceKeepsIt)
{
  OnboardingCard card;
  ASSERT_FALSE(card.userState->hasUserSeen11_0_HomeOnBoarding.value());
  const auto close = viewsOf<MouseCircleButton>(card.hosting).at(0);
  EXPECT_EQ(close->button()->toolTip(), "dismiss banner");
  card.press(close->button());
  EXPECT_TRUE(card.userState->hasUserSeen11_0_HomeOnBoarding.value());
  EXPECT_TRUE(UserState().hasUserSeen11_0_HomeOnBoarding.value()) << "a new start reads it back";
  EXPECT_TRUE(opened().empty());
}

TEST(OnBoardingView, TheButtonOpensTheFeaturesHelpOrElseTheFallbackPage)
{
  struct Case {
    std::optional<std::string> address;
    const char* opens;
  } cases[] = {
      {"https://help.example.org/features", "https://help.example.org/features"},
      {std::nullopt, OnBoardingView::featuresSupportFallback},
      {"", OnBoardingView::featuresSupportFallback},
      {"no address", OnBoardingView::featuresSupportFallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.value_or("none"));
    auto client = helpPages();
    client.getLibravoFeaturesSupportUrl = answering(c.address);
    OnboardingCard card(client);
    card.press(viewsOf<BorderedButton>(card.hosting).at(0)->button());
    EXPECT_EQ(opened(), std::vector<std::string>{c.opens});
    EXPECT_FALSE(card.userState->hasUserSeen11_0_HomeOnBoarding.value());
  }
}

} // namespace
