#include "KitTestSupport.h"

#include "platform/appkit/app/DeclarativeFonts.h"
#include "platform/appkit/graphics/NSFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(DeclarativeFonts, TextStylesHaveTheirSizeAndWeightAndGrowWithTheTextSize)
{
  struct Case {
    const char* name;
    std::function<std::shared_ptr<NSFont>(const EnvironmentValues&)> style;
    CGFloat standardSize;
    bool bold;
  };
  const Case cases[] = {
      {"body", Declarative::body, 13, false},
      {"headline", Declarative::headline, 13, true},
      {"subheadline", Declarative::subheadline, 11, false},
  };
  for (const auto& c : cases) {
    for (CGFloat factor : {1.0, 21.0 / 17, 14.0 / 17}) {
      EnvironmentValues environment;
      environment.textSizeFactor = factor;
      const auto font = c.style(environment);
      ASSERT_TRUE(font) << c.name;
      EXPECT_NEAR(font->pointSize(), c.standardSize * factor, 1e-9) << c.name << " at " << factor;
      if (c.bold)
        EXPECT_GE(font->cssWeight(), 600) << c.name;
      else
        EXPECT_LT(font->cssWeight(), 600) << c.name;
    }
  }
}
