#include "ui/CommonScenes.h"
#include "ui/KitWindow.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/RoundWrapperViewController.h"
#include "core/mac/ui/controllers/SingleMessageViewController.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A row of a given height, as the menus' rows are.
class Row : public NSViewController {
public:
  explicit Row(CGFloat height = 30) : height_(height) {}
  void loadView() override
  {
    auto view = make<NSView>(NSRect{0, 0, 100, height_});
    NSLayoutConstraint::activate({view->heightAnchor().constraintEqualToConstant(height_)});
    setView(view);
  }

private:
  CGFloat height_;
};

struct SmallControllers : ::testing::Test {
  SmallControllers() { registerUIKitScenes(); }

  KitWindow kit{{400, 400}};
};

TEST_F(SmallControllers, AStringIsInsetTwentyPointsAndAMessageSizesItsLabel)
{
  auto single = loaded<SingleStringViewController>();
  EXPECT_EQ(single->leadingConstraint()->constant(), 20);
  EXPECT_EQ(single->trailingConstraint()->constant(), 20);
  EXPECT_EQ(single->topConstraint()->constant(), 20);

  auto message = loaded<SingleMessageViewController>();
  message->setMessage("Moving Lexishelf to Applications...");
  const auto shown = message->messageLabel()->attributedStringValue();
  EXPECT_EQ(shown.string(), "Moving Lexishelf to Applications...");
  EXPECT_EQ(message->messageLabelWidthConstraint()->constant(), shown.size().width + 10);
  EXPECT_EQ(message->appImage()->image(), NSImage::imageNamed("AppIcon"));
  EXPECT_EQ(message->theView()->backgroundColor(), paletteDefaultBackground());
}

TEST_F(SmallControllers, ANonScrollingStackStacksItsRowsTopDownAsWideAsItself)
{
  auto stack = loaded<NoScrollStackViewController>();
  EXPECT_EQ(stack->stackViewTopConstraint()->constant(), 0);
  EXPECT_EQ(stack->stackViewBottomConstraint()->constant(), 0);
  EXPECT_EQ(stack->theView()->backgroundColor(), paletteAllOnes());
  stack->view()->setFrame({0, 0, 200, 100});
  kit.add(stack->view());

  auto first = std::make_shared<Row>(30);
  auto second = std::make_shared<Row>(40);
  stack->addItem(first);
  stack->addItem(second);
  stack->addItem(first);
  EXPECT_EQ(stack->itemVCs().size(), 3u) << "the same row twice is listed twice";
  EXPECT_EQ(stack->childViewControllers().size(), 2u) << "but a child once";
  kit.window->layoutIfNeeded();
  EXPECT_EQ(first->view()->frame().size.width, 200);
  EXPECT_EQ(second->view()->frame().size.width, 200);
  // Adding a row again moves its view to the end; rows run top down.
  EXPECT_EQ(stack->stackView()->views(), (std::vector<std::shared_ptr<NSView>>{second->view(), first->view()}));
  const NSRect top = second->view()->convertTo(second->view()->bounds(), nullptr);
  const NSRect below = first->view()->convertTo(first->view()->bounds(), nullptr);
  EXPECT_EQ(top.maxY(), 100) << "the first row starts at the top";
  EXPECT_EQ(below.maxY(), top.minY());

  stack->setVerticalInsets(8);
  EXPECT_EQ(stack->stackViewTopConstraint()->constant(), 8);
  EXPECT_EQ(stack->stackViewBottomConstraint()->constant(), 8);

  auto stray = std::make_shared<Row>();
  stack->addChild(stray);
  stack->removeAllItems();
  EXPECT_TRUE(stack->itemVCs().empty());
  EXPECT_TRUE(stack->childViewControllers().empty()) << "also a child added otherwise";
  EXPECT_TRUE(stack->stackView()->views().empty());
  stack->removeAllItems();
  EXPECT_TRUE(stack->itemVCs().empty());
}

TEST_F(SmallControllers, AScrollingStackKeepsFocusOffItsScrollViewAndScrollsToARow)
{
  auto stack = loaded<StackViewController>();
  EXPECT_FALSE(stack->scrollView()->acceptsFirstResponder());
  EXPECT_FALSE(stack->clippedView()->acceptsFirstResponder());
  stack->setup("Decks", "Your flashcard decks");
  EXPECT_EQ(stack->scrollView()->accessibilityLabel(), std::optional<std::string>("Decks"));
  EXPECT_EQ(stack->scrollView()->accessibilityHelp(), std::optional<std::string>("Your flashcard decks"));

  stack->view()->setFrame({0, 0, 200, 100});
  kit.add(stack->view());
  std::vector<std::shared_ptr<Row>> rows;
  for (int i = 0; i < 8; ++i) {
    rows.push_back(std::make_shared<Row>(40));
    stack->addItem(rows.back());
  }
  kit.window->layoutIfNeeded();
  EXPECT_GE(stack->itemsView()->frame().size.height, 320) << "the document holds every row";
  EXPECT_EQ(rows[0]->view()->frame().size.width, stack->stackView()->frame().size.width);

  const NSPoint before = stack->clippedView()->bounds().origin;
  stack->scrollToItem(std::make_shared<Row>());
  EXPECT_EQ(stack->clippedView()->bounds().origin, before) << "a row not in the stack does nothing";
  stack->scrollToItem(rows[3]);
  EXPECT_NE(stack->clippedView()->bounds().origin, before);
  const auto items = stack->itemsView();
  const NSRect row = items->convertFrom(rows[3]->view()->bounds(), rows[3]->view().get());
  EXPECT_NEAR(stack->clippedView()->bounds().origin.y, row.minY(), 0.5) << "the row's top at the top";
  EXPECT_NEAR(row.minY(), 3 * 40, 0.5) << "the fourth row from the top";
  stack->scrollToItem(rows[7]);
  EXPECT_NEAR(stack->clippedView()->bounds().origin.y, 320 - 100, 0.5) << "the last row: the document's end";

  stack->removeAllItems();
  EXPECT_TRUE(stack->itemVCs().empty());
  EXPECT_TRUE(stack->childViewControllers().empty());
}

TEST_F(SmallControllers, AScrollingStackShownAListMeasuresItOnceAndLeavesAnUnchangedListInPlace)
{
  auto stack = loaded<StackViewController>();
  stack->view()->setFrame({0, 0, 200, 100});
  kit.add(stack->view());
  std::vector<std::shared_ptr<NSViewController>> rows;
  for (int i = 0; i < 8; ++i)
    rows.push_back(std::make_shared<Row>(40));
  stack->setItems(rows);
  kit.window->layoutIfNeeded();
  EXPECT_EQ(stack->itemVCs(), rows);
  EXPECT_EQ(stack->childViewControllers().size(), 8u);
  EXPECT_EQ(stack->itemsView()->frame().size.height, 320) << "the document holds every row, as addItem makes it";
  EXPECT_EQ(rows[0]->view()->frame().size.width, stack->stackView()->frame().size.width);

  // The same list again: the rows stay where they are, and so does the scrolling.
  stack->scrollToItem(rows[5]);
  const NSPoint scrolled = stack->clippedView()->bounds().origin;
  ASSERT_GT(scrolled.y, 0);
  stack->setItems(rows);
  kit.window->layoutIfNeeded();
  EXPECT_EQ(stack->clippedView()->bounds().origin, scrolled) << "not taken out and put back";
  EXPECT_EQ(stack->itemVCs(), rows);

  // A row that grew is measured again with the same list.
  auto tall = std::make_shared<Row>(40);
  rows[7] = tall;
  stack->setItems(rows);
  for (const auto& constraint : tall->view()->constraints())
    constraint->setConstant(140);
  stack->setItems(rows);
  EXPECT_EQ(stack->itemsView()->frame().size.height, 420);

  // Another list: the rows left go, the order is the new one.
  const std::vector<std::shared_ptr<NSViewController>> fewer{rows[2], rows[0]};
  stack->setItems(fewer);
  kit.window->layoutIfNeeded();
  EXPECT_EQ(stack->itemVCs(), fewer);
  EXPECT_EQ(stack->childViewControllers().size(), 2u);
  EXPECT_FALSE(rows[1]->view()->superview());
  EXPECT_FALSE(rows[1]->parent());
  EXPECT_EQ(stack->itemsView()->frame().size.height, 80);
  const auto items = stack->itemsView();
  EXPECT_LT(items->convertFrom(rows[2]->view()->bounds(), rows[2]->view().get()).minY(),
            items->convertFrom(rows[0]->view()->bounds(), rows[0]->view().get()).minY())
      << "the new order, top down";
}

// A page whose sections come and go (a banner, the recent books once they are known):
// the sections that stay are not taken out and put back, and the page stays scrolled.
TEST_F(SmallControllers, AScrollingStackPutsInAndTakesOutOnlyTheRowsThatComeAndGo)
{
  auto stack = loaded<StackViewController>();
  stack->view()->setFrame({0, 0, 200, 100});
  kit.add(stack->view());
  std::vector<std::shared_ptr<NSViewController>> rows;
  for (int i = 0; i < 8; ++i)
    rows.push_back(std::make_shared<Row>(40));
  stack->setItems(rows);
  kit.window->layoutIfNeeded();
  stack->scrollToItem(rows[3]);
  const NSPoint scrolled = stack->clippedView()->bounds().origin;
  ASSERT_GT(scrolled.y, 0);
  const auto keptView = rows[2]->view();
  const auto keptConstraints = keptView->constraints();

  auto added = std::make_shared<Row>(60);
  const std::vector<std::shared_ptr<NSViewController>> changed{rows[0], rows[1], rows[2], rows[3], rows[4],
                                                               added,   rows[5], rows[6]};
  stack->setItems(changed);
  kit.window->layoutIfNeeded();
  EXPECT_EQ(stack->itemVCs(), changed);
  EXPECT_EQ(stack->clippedView()->bounds().origin, scrolled) << "the rows above stayed where they were";
  EXPECT_EQ(keptView->constraints(), keptConstraints) << "a row kept keeps its own constraints";
  EXPECT_FALSE(rows[7]->view()->superview());
  EXPECT_FALSE(rows[7]->parent());
  EXPECT_EQ(added->parent().get(), stack.get());
  EXPECT_EQ(stack->childViewControllers().size(), 8u);
  EXPECT_EQ(stack->itemsView()->frame().size.height, 7 * 40 + 60);
  EXPECT_EQ(added->view()->frame().size.width, stack->stackView()->frame().size.width);
  const auto items = stack->itemsView();
  const auto top = [&](const std::shared_ptr<NSViewController>& row) {
    return items->convertFrom(row->view()->bounds(), row->view().get()).minY();
  };
  EXPECT_EQ(top(added), 5 * 40) << "under the fifth row";
  EXPECT_EQ(top(rows[5]), 5 * 40 + 60);
}

TEST_F(SmallControllers, AWrapperHostsItsContentOnceAtTheSizeGiven)
{
  auto wrapper = loaded<RoundWrapperViewController>();
  EXPECT_EQ(wrapper->contentView()->cornerRadius(), 4);
  ASSERT_NE(wrapper->view()->shadow(), nullptr);
  EXPECT_EQ(wrapper->view()->shadow()->shadowOffset(), (NSSize{4, -4}));
  EXPECT_EQ(wrapper->view()->shadow()->shadowBlurRadius(), 4);

  auto menu = std::make_shared<Row>();
  wrapper->setContent(menu, 180, 120);
  EXPECT_EQ(wrapper->contentVC(), menu);
  EXPECT_EQ(wrapper->contentViewWidthConstraint()->constant(), 180);
  EXPECT_EQ(wrapper->contentViewHeightConstraint()->constant(), 120);
  EXPECT_EQ(menu->view()->superview(), wrapper->contentView());
  EXPECT_EQ(menu->view()->frame(), (NSRect{0, 0, 180, 120}));
  EXPECT_EQ(wrapper->childViewControllers().size(), 1u);

  wrapper->setContent(menu, 300, 300);
  EXPECT_EQ(wrapper->contentViewWidthConstraint()->constant(), 180) << "the same content keeps its size";

  auto decks = std::make_shared<Row>();
  wrapper->setContent(decks, 200, 150);
  EXPECT_EQ(wrapper->contentView()->subviews(), (std::vector<std::shared_ptr<NSView>>{decks->view()}));
  EXPECT_EQ(wrapper->childViewControllers().size(), 2u) << "the replaced one stays a child";

  wrapper->setContent(nullptr, 10, 10);
  EXPECT_EQ(wrapper->contentVC(), nullptr);
  EXPECT_EQ(decks->view()->superview(), wrapper->contentView()) << "what was shown stays";
  EXPECT_EQ(wrapper->contentViewWidthConstraint()->constant(), 200);
}

} // namespace
