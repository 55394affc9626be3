#include "core/mac/ui/declarative/ScaledFont.h"
#include "platform/appkit/app/EnvironmentValues.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaledFont, TheContentInheritsTheScaledFontUnlessAViewSetsItsOwn)
{
  EnvironmentValues environment;
  environment.textSizeFactor = 1.5;
  auto content = make<NSView>(NSRect{0, 0, 200, 100});
  auto inherits = make<NSTextField>(NSRect{0, 0, 100, 20});
  auto ownFont = make<NSTextField>(NSRect{0, 30, 100, 20});
  ownFont->setFont(NSFont::systemFont(9));
  content->addSubview(inherits);
  content->addSubview(ownFont);

  EXPECT_EQ(scaledFont(content, "Roboto", 14, environment), content);
  ASSERT_TRUE(content->environmentFont());
  EXPECT_DOUBLE_EQ(content->environmentFont()->pointSize(), 21) << "14 points scaled with the body text";
  EXPECT_EQ(inherits->font(), content->environmentFont());
  EXPECT_DOUBLE_EQ(ownFont->font()->pointSize(), 9);

  // A modifier further in wins for what it wraps.
  auto inner = make<NSView>(NSRect{0, 60, 100, 20});
  auto innerField = make<NSTextField>(NSRect{0, 0, 100, 20});
  inner->addSubview(innerField);
  content->addSubview(inner);
  scaledFont(inner, "Roboto", 20, environment);
  EXPECT_DOUBLE_EQ(innerField->font()->pointSize(), 30);
  EXPECT_DOUBLE_EQ(inherits->font()->pointSize(), 21);
}

} // namespace
