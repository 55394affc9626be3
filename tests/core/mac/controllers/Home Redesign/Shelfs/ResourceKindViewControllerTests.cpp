#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace resource_kind_view_controller_tests {

namespace {

CGFloat chipWidth()
{
  return NSAttributedString("eBook", {{NSAttributedString::Key::font, NSFont::systemFont(14)}}).size().width + 18;
}

struct Row {
  Row()
  {
    controller = make<ResourceKindViewController>(NSCoder{});
    controller->loadViewIfNeeded();
    container = make<BasicView>(NSRect{0, 0, 200, 40});
    width = container->widthAnchor().constraintEqualToConstant(99);
    height = container->heightAnchor().constraintEqualToConstant(99);
  }
  std::shared_ptr<ResourceKindViewController> controller;
  std::shared_ptr<BasicView> container;
  std::shared_ptr<NSLayoutConstraint> width;
  std::shared_ptr<NSLayoutConstraint> height;
};

} // namespace

TEST(ResourceKindViewController, ChipRowsFollowTheNumberOfKinds)
{
  const auto e = ResourceKind::eBook;
  struct Case {
    std::vector<ResourceKind> kinds;
    int shown;
    CGFloat rowWidth;
  };
  const Case cases[] = {
      {{e}, 1, chipWidth()},
      {{e, e}, 2, 2 * chipWidth()},
      {{}, 0, 10},
      {{e, e, e}, 0, 10},
  };
  for (const auto& c : cases) {
    Row row;
    row.controller->configureButtons(row.container, c.kinds, row.width, row.height);
    const auto first = row.controller->button1();
    const auto second = row.controller->button2();
    SCOPED_TRACE(c.kinds.size());
    EXPECT_EQ(row.container->isHidden(), c.shown == 0);
    EXPECT_EQ(!first->isHidden(), c.shown >= 1);
    EXPECT_EQ(!second->isHidden(), c.shown == 2);
    EXPECT_EQ(first->resourceKind.has_value(), c.shown >= 1);
    EXPECT_EQ(second->resourceKind.has_value(), c.shown == 2);
    EXPECT_NEAR(row.width->constant(), c.rowWidth, 1e-6);
    EXPECT_EQ(row.height->constant(), row.controller->button1HeightConstraint()->constant())
        << "the row's height also when it is hidden";
    if (c.shown >= 1) {
      EXPECT_EQ(first->title(), "eBook");
      EXPECT_EQ(first->toolTip(), "eBook");
      EXPECT_EQ(first->accessibilityLabel(), "eBook");
      EXPECT_EQ(first->cornerRadius(), 15);
      EXPECT_NEAR(first->borderWidth(), 1.15, 1e-9);
      EXPECT_FALSE(first->acceptsFirstResponder());
    }
  }
}

TEST(ResourceKindViewController, AMissingConstraintLeavesBothAlone)
{
  for (bool giveWidth : {true, false}) {
    Row row;
    row.controller->configureButtons(row.container, {ResourceKind::eBook}, giveWidth ? row.width : nullptr,
                                     giveWidth ? nullptr : row.height);
    EXPECT_EQ(row.width->constant(), 99);
    EXPECT_EQ(row.height->constant(), 99);
    EXPECT_FALSE(row.controller->button1()->isHidden()) << "the chips are configured all the same";
  }
}

TEST(ResourceKindViewController, AReusedRowIsPinnedOnceAndResetsTheChipItHides)
{
  Row row;
  row.controller->configureButtons(row.container, {ResourceKind::eBook, ResourceKind::eBook}, row.width, row.height);
  const auto pinned = row.container->constraints().size();
  row.controller->configureButtons(row.container, {ResourceKind::eBook}, row.width, row.height);
  row.controller->configureButtons(row.container, {ResourceKind::eBook}, row.width, row.height);
  EXPECT_EQ(row.container->constraints().size(), pinned);
  EXPECT_EQ(row.controller->view()->superview(), row.container);
  EXPECT_TRUE(row.controller->button2()->isHidden());
  EXPECT_FALSE(row.controller->button2()->resourceKind.has_value());
}

}  // namespace resource_kind_view_controller_tests
