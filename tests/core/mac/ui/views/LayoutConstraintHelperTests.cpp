#include "ui/KitWindow.h"

#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

#include <gtest/gtest.h>

namespace {

struct Container {
  Container()
  {
    kit.content->addSubview(main);
    main->addSubview(first);
    main->addSubview(second);
    kit.window->layoutIfNeeded();
  }
  KitWindow kit;
  std::shared_ptr<NSView> main = make<NSView>(NSRect{10, 10, 300, 200});
  std::shared_ptr<NSView> first = make<NSView>(NSRect{0, 0, 300, 200});
  std::shared_ptr<NSView> second = make<NSView>(NSRect{0, 0, 50, 50});
};

TEST(LayoutConstraintHelpers, AChildOfTheContainerOrOfItsFirstSubviewIsPinnedAndNoOtherIs)
{
  Container c;
  auto direct = make<NSView>(NSRect{5, 5, 10, 10});
  c.main->addSubview(direct);
  auto inFirst = make<NSView>(NSRect{5, 5, 10, 10});
  c.first->addSubview(inFirst);
  auto inSecond = make<NSView>(NSRect{5, 5, 10, 10});
  c.second->addSubview(inSecond);
  auto grandchild = make<NSView>(NSRect{1, 1, 2, 2});
  inFirst->addSubview(grandchild);

  EXPECT_TRUE(mainViewContainsSubView(direct, c.main));
  EXPECT_TRUE(mainViewContainsSubView(inFirst, c.main)) << "as the content view of a box";
  EXPECT_FALSE(mainViewContainsSubView(inSecond, c.main));
  EXPECT_FALSE(mainViewContainsSubView(grandchild, c.main));

  const auto before = c.main->constraints().size();
  testing::internal::CaptureStdout();
  addFullViewConstraints(inSecond, c.main);
  addTopConstraint(grandchild, c.main);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "addFullViewConstraints - mainView doesn't contain subView\n"
                                                    "addTopConstraint - mainView doesn't contain subView\n");
  EXPECT_EQ(c.main->constraints().size(), before) << "refused";
  EXPECT_TRUE(inSecond->translatesAutoresizingMaskIntoConstraints());

  addFullViewConstraints(direct, c.main);
  EXPECT_EQ(c.main->constraints().size(), before + 4);
  EXPECT_FALSE(direct->translatesAutoresizingMaskIntoConstraints());
  addFullViewConstraints(direct, c.main);
  EXPECT_EQ(c.main->constraints().size(), before + 8) << "a second set, nothing checked or removed";
  c.kit.window->layoutIfNeeded();
  EXPECT_EQ(direct->frame(), (NSRect{0, 0, 300, 200}));

  addWidthHeightConstraints(inFirst, c.main);
  addTopConstraint(inFirst, c.main);
  EXPECT_EQ(c.main->constraints().size(), before + 11);
}

TEST(LayoutConstraintHelpers, PinningToTheSuperviewNeedsOneAndKeepsAMinimumSize)
{
  Container c;
  auto loose = make<NSView>(NSRect{0, 0, 10, 10});
  testing::internal::CaptureStdout();
  addFullWidthHeightConstraints(loose);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "addFullWidthHeightConstraints - toView doesn't have a superview\n");
  EXPECT_TRUE(loose->constraints().empty());
  EXPECT_TRUE(loose->translatesAutoresizingMaskIntoConstraints());

  auto pinned = make<NSView>(NSRect{5, 5, 10, 10});
  c.second->addSubview(pinned);
  pinned->setTranslatesAutoresizingMaskIntoConstraints(false); // as callers do; the helper leaves it
  addFullWidthHeightConstraints(pinned);
  c.kit.window->layoutIfNeeded();
  EXPECT_EQ(pinned->frame().size, (NSSize{100, 100})) << "at least 100 both ways, wider than the 50-point superview";
}

} // namespace
