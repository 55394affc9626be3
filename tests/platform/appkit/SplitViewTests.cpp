#include "KitTestSupport.h"

#include "platform/appkit/accessibility/NSAccessibilityElement.h"
#include "platform/appkit/controls/NSSplitView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/appkit/layers/NSAnimationContext.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace split_view_tests {

namespace {

// Records every positioning, as 12.115's override does, and can change its thickness.
class RecordingSplitView : public NSSplitView {
public:
  using NSSplitView::NSSplitView;
  CGFloat dividerThickness() const override { return thickness; }
  void setPosition(CGFloat position, long ofDividerAt) override
  {
    positions.push_back({position, ofDividerAt});
    NSSplitView::setPosition(position, ofDividerAt);
  }
  void drawDivider(NSRect in) override
  {
    drawn.push_back(in);
    NSSplitView::drawDivider(in);
  }
  std::shared_ptr<NSColor> dividerColor() const override { return color ? color : NSSplitView::dividerColor(); }
  CGFloat thickness = 3;
  std::shared_ptr<NSColor> color;
  std::vector<std::pair<CGFloat, long>> positions;
  std::vector<NSRect> drawn;
};

class Delegate : public NSSplitViewDelegate {
public:
  CGFloat splitViewConstrainMinCoordinate(NSSplitView& splitView, CGFloat proposed, long divider) override
  {
    log.push_back("min " + std::to_string(divider));
    if (onConstrain)
      onConstrain(splitView);
    return minimum.value_or(proposed);
  }
  CGFloat splitViewConstrainMaxCoordinate(NSSplitView&, CGFloat proposed, long divider) override
  {
    log.push_back("max " + std::to_string(divider));
    return maximum.value_or(proposed);
  }
  void splitViewResizeSubviewsWithOldSize(NSSplitView& splitView, NSSize oldSize) override
  {
    log.push_back("resize " + std::to_string(int(oldSize.width)));
    if (ownResize)
      ownResize(splitView);
    else
      NSSplitViewDelegate::splitViewResizeSubviewsWithOldSize(splitView, oldSize);
  }
  NSRect splitViewEffectiveRect(NSSplitView&, NSRect proposed, NSRect, long divider) override
  {
    return divider == unreachable ? NSZeroRect : proposed;
  }
  bool splitViewCanCollapseSubview(NSSplitView&, NSView&) override { return canCollapse; }
  void splitViewWillResizeSubviews(const Notification&) override
  {
    log.push_back("will");
    if (onWill)
      onWill();
  }
  void splitViewDidResizeSubviews(const Notification&) override { log.push_back("did"); }

  std::vector<std::string> log;
  std::optional<CGFloat> minimum, maximum;
  long unreachable = -1;
  bool canCollapse = false;
  std::function<void(NSSplitView&)> onConstrain;
  std::function<void(NSSplitView&)> ownResize;
  std::function<void()> onWill;
};

struct SplitViewFixture : ::testing::Test {
  // Three panes side by side in a 1,000 by 400 split view: 200, 594 and 200 points wide.
  void SetUp() override
  {
    window = makeTestWindow({1000, 400});
    window->makeKeyAndOrderFront({});
    split = make<RecordingSplitView>(NSRect{0, 0, 1000, 400});
    split->setVertical(true);
    for (CGFloat width : {200.0, 594.0, 200.0}) {
      panes.push_back(make<NSView>(NSRect{0, 0, width, 400}));
      split->addSubview(panes.back());
    }
    split->adjustSubviews();
    window->contentView()->addSubview(split);
    split->positions.clear();
  }

  std::vector<CGFloat> widths() const
  {
    std::vector<CGFloat> result;
    for (auto& pane : panes)
      result.push_back(pane->frame().width());
    return result;
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<RecordingSplitView> split;
  std::vector<std::shared_ptr<NSView>> panes;
};

TEST_F(SplitViewFixture, AdjustSubviewsPlacesPanesWithDividersBetweenAndSharesByExtent)
{
  EXPECT_EQ(panes[0]->frame(), (NSRect{0, 0, 200, 400}));
  EXPECT_EQ(panes[1]->frame(), (NSRect{203, 0, 594, 400}));
  EXPECT_EQ(panes[2]->frame(), (NSRect{800, 0, 200, 400}));
  EXPECT_EQ(split->arrangedSubviews().size(), 3u);

  // Panes added without an extent share the room equally; the last takes the rounding.
  auto fresh = make<NSSplitView>(NSRect{0, 0, 300, 100});
  fresh->setVertical(true);
  fresh->setDividerStyle(NSSplitViewDividerStyle::thin);
  std::vector<std::shared_ptr<NSView>> empty{make<NSView>(), make<NSView>(), make<NSView>()};
  for (auto& pane : empty)
    fresh->addSubview(pane);
  fresh->adjustSubviews();
  EXPECT_EQ(empty[0]->frame(), (NSRect{0, 0, 99, 100}));
  EXPECT_EQ(empty[1]->frame(), (NSRect{100, 0, 99, 100}));
  EXPECT_EQ(empty[2]->frame(), (NSRect{200, 0, 100, 100}));
}

TEST_F(SplitViewFixture, SetPositionMovesOnlyTheNeighboursWithinThePossiblePositions)
{
  struct Case {
    CGFloat position;
    long divider;
    std::vector<CGFloat> widths;
  };
  const Case cases[] = {
      {300, 0, {300, 494, 200}},
      {-50, 0, {0, 794, 200}},  // the first pane empties, never goes negative
      {990, 0, {794, 0, 200}},  // the pane after it empties; the third stays
      {997, 1, {200, 594 + 200, 0}},
      {400, 5, {200, 594, 200}}, // no such divider: nothing moves
  };
  for (const auto& c : cases) {
    split->adjustSubviews();
    split->setPosition(200, 0);
    split->setPosition(797, 1);
    split->setPosition(c.position, c.divider);
    EXPECT_EQ(widths(), c.widths) << c.position << " at " << c.divider;
  }
  // 12.110's example: setting the right pane to 0 on a 1,000-point view puts the
  // second divider at 997, and the right pane counts as collapsed.
  split->setPosition(1000 - 0 - split->dividerThickness(), 1);
  EXPECT_EQ(panes[2]->frame().minX(), 1000);
  EXPECT_TRUE(split->isSubviewCollapsed(*panes[2]));
  EXPECT_FALSE(split->isSubviewCollapsed(*panes[1]));
  EXPECT_EQ(split->minPossiblePositionOfDivider(1), 203);
  EXPECT_EQ(split->maxPossiblePositionOfDivider(1), 997);
}

TEST_F(SplitViewFixture, StackedPanesCountFromTheTop)
{
  auto stacked = make<NSSplitView>(NSRect{0, 0, 300, 309});
  auto top = make<NSView>(NSRect{0, 0, 300, 100});
  auto bottom = make<NSView>(NSRect{0, 0, 300, 200});
  stacked->addSubview(top);
  stacked->addSubview(bottom);
  stacked->adjustSubviews();
  EXPECT_TRUE(stacked->isFlipped());
  EXPECT_EQ(top->frame(), (NSRect{0, 0, 300, 100}));
  EXPECT_EQ(bottom->frame(), (NSRect{0, 109, 300, 200}));
  stacked->setPosition(150, 0);
  EXPECT_EQ(top->frame(), (NSRect{0, 0, 300, 150}));
  EXPECT_EQ(bottom->frame(), (NSRect{0, 159, 300, 150}));
}

TEST_F(SplitViewFixture, ASizeChangeKeepsProportionsOrRunsTheDelegatesResize)
{
  split->setFrameSize({1497, 400}); // 1,491 points for the panes instead of 994
  EXPECT_EQ(widths(), (std::vector<CGFloat>{300, 891, 300}));

  auto delegate = std::make_shared<Delegate>();
  delegate->ownResize = [&](NSSplitView& view) { view.setPosition(100, 0); };
  split->setDelegate(delegate);
  split->setFrameSize({1200, 400});
  EXPECT_EQ(delegate->log.front(), "resize 1497");
  EXPECT_EQ(panes[0]->frame().width(), 100);
  // Only the moved divider changed: the third pane did not follow the new width.
  EXPECT_EQ(panes[2]->frame().width(), 300);
}

TEST_F(SplitViewFixture, ResizesAreAnnouncedToTheDelegateAndTheCentreWithTheSplitView)
{
  auto delegate = std::make_shared<Delegate>();
  split->setDelegate(delegate);
  std::vector<std::string> posted;
  auto will = NotificationCenter::defaultCenter().addObserver(
      NSSplitViewWillResizeSubviewsNotification, split, [&](const Notification& note) {
        posted.push_back("will");
        EXPECT_EQ(std::any_cast<std::shared_ptr<NSObject>>(note.object).get(), static_cast<NSObject*>(split.get()));
      });
  auto did = NotificationCenter::defaultCenter().addObserver(NSSplitViewDidResizeSubviewsNotification, split,
                                                             [&](const Notification&) { posted.push_back("did"); });
  split->setPosition(250, 0);
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"will", "did"}));
  EXPECT_EQ(posted, (std::vector<std::string>{"will", "did"}));
  NotificationCenter::defaultCenter().removeObserver(will);
  NotificationCenter::defaultCenter().removeObserver(did);
}

TEST_F(SplitViewFixture, TheDelegateMayMoveDividersFromInsideItsCallsWithoutEndlessReentry)
{
  // 12.115 lays the pane contents out in will-resize, which sets divider positions
  // again; those apply at once and are not announced a second time.
  auto delegate = std::make_shared<Delegate>();
  int calls = 0;
  delegate->onWill = [&] {
    ++calls;
    split->setPosition(150, 1 - 1); // moves the same divider somewhere else first
    split->setPosition(600, 1);
  };
  split->setDelegate(delegate);
  split->setPosition(300, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"will", "did"}));
  // The outer call applies last, on the panes as the delegate left them.
  EXPECT_EQ(widths(), (std::vector<CGFloat>{300, 297, 397}));
}

TEST_F(SplitViewFixture, DraggingADividerAsksTheLimitsAtEveryStepAndPositionsThroughTheOverride)
{
  auto delegate = std::make_shared<Delegate>();
  delegate->minimum = 150;
  delegate->maximum = 260;
  // The limits are asked while the delegate lays pane contents out: it may touch the
  // panes it is asked about.
  delegate->onConstrain = [&](NSSplitView&) { panes[0]->setNeedsLayout(true); };
  split->setDelegate(delegate);
  TestEvents::drag(*split, {201, 200}, {400, 200}, 4);
  EXPECT_EQ(split->positions.size(), 4u);
  for (const auto& [position, divider] : split->positions)
    EXPECT_EQ(divider, 0);
  // The grab point stays under the pointer: 199 points right, clamped to the maximum.
  EXPECT_EQ(panes[0]->frame().width(), 260);
  EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "min 0"), 4);
  EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "max 0"), 4);

  TestEvents::drag(*split, {261, 200}, {10, 200}, 2);
  EXPECT_EQ(panes[0]->frame().width(), 150);
}

TEST_F(SplitViewFixture, FarPastALimitACollapsiblePaneCollapses)
{
  auto delegate = std::make_shared<Delegate>();
  delegate->minimum = 150;
  delegate->canCollapse = true;
  split->setDelegate(delegate);
  TestEvents::drag(*split, {201, 200}, {40, 200}, 1);
  EXPECT_EQ(panes[0]->frame().width(), 0);
  EXPECT_TRUE(split->isSubviewCollapsed(*panes[0]));
}

TEST_F(SplitViewFixture, AnEmptyEffectiveRectangleMakesADividerUnreachable)
{
  auto delegate = std::make_shared<Delegate>();
  delegate->unreachable = 0;
  split->setDelegate(delegate);
  const NSPoint onFirst{201, 200};
  EXPECT_EQ(window->contentView()->hitTest(split->convertTo(onFirst, window->contentView().get())), split.get());
  TestEvents::drag(*split, onFirst, {300, 200}, 2);
  EXPECT_TRUE(split->positions.empty());
  // The second divider still moves.
  TestEvents::drag(*split, {798, 200}, {700, 200}, 2);
  EXPECT_EQ(panes[1]->frame().width(), 594 - 98);
}

TEST_F(SplitViewFixture, DividersAreAccessibilityElementsBetweenThePanes)
{
  panes[1]->setAccessibilityElement(true);
  auto label = make<NSView>(NSRect{10, 10, 50, 20});
  label->setAccessibilityElement(true);
  panes[0]->addSubview(label); // pane 0 is no element: its child is lifted
  const auto children = split->accessibilityChildren();
  ASSERT_EQ(children.size(), 4u); // label, divider, pane 1, divider (pane 2 has nothing)
  EXPECT_EQ(children[0].get(), static_cast<NSObject*>(label.get()));
  EXPECT_EQ(children[2].get(), static_cast<NSObject*>(panes[1].get()));
  EXPECT_EQ(split->accessibilityRole(), NSAccessibilitySplitGroupRole);

  for (std::size_t i : {1u, 3u}) {
    auto divider = asAccessibilityElement(children[i].get());
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->accessibilityRole(), NSAccessibilitySplitterRole);
    EXPECT_TRUE(divider->isAccessibilityElement());
    EXPECT_EQ(divider->accessibilityParent().get(), static_cast<NSObject*>(split.get()));
  }
  // 12.112 and 12.117 title the dividers and change their role; the elements keep it.
  asAccessibilityElement(children[1].get())->setAccessibilityTitle("Contents");
  asAccessibilityElement(children[3].get())->setAccessibilityRole("");
  const auto again = split->accessibilityChildren();
  EXPECT_EQ(again[1], children[1]);
  EXPECT_EQ(asAccessibilityElement(again[1].get())->accessibilityTitle(), "Contents");
  EXPECT_EQ(asAccessibilityElement(again[3].get())->accessibilityRole(), "");

  // The frame and value follow the divider.
  split->setPosition(300, 0);
  auto divider = asAccessibilityElement(again[1].get());
  const NSRect onScreen = divider->accessibilityFrame();
  const NSRect windowFrame = window->frame();
  EXPECT_EQ(onScreen, (NSRect{windowFrame.minX() + 300, windowFrame.minY(), 3, 400}));
  EXPECT_EQ(std::any_cast<CGFloat>(divider->accessibilityValue()), 300);

  // A divider outliving its split view answers without it.
  split->removeFromSuperview();
  split.reset();
  EXPECT_EQ(divider->accessibilityParent(), nullptr);
  EXPECT_EQ(divider->accessibilityFrame(), NSZeroRect);
}

TEST_F(SplitViewFixture, ScreenReadersFindTheDividersAsSplittersBetweenThePanes)
{
  panes[0]->setAccessibilityElement(true);
  panes[0]->setAccessibilityLabel("Contents");
  split->setAccessibilityLabel("Reader");
  QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&split->widget());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  ASSERT_EQ(group->childCount(), 3); // pane 0, divider, divider (panes 1 and 2 are no elements)
  EXPECT_EQ(group->child(0)->text(QAccessible::Name), "Contents");
  QAccessibleInterface* divider = group->child(1);
  ASSERT_NE(divider, nullptr);
  EXPECT_EQ(divider->role(), QAccessible::Splitter);
  EXPECT_EQ(divider->parent(), group);
  EXPECT_EQ(group->indexOfChild(divider), 1);
  EXPECT_EQ(group->child(1), divider) << "the same interface at every question";
  EXPECT_EQ(divider->text(QAccessible::Value), "200");
  EXPECT_FALSE(divider->state().invisible);
  asAccessibilityElement(split->accessibilityChildren()[1].get())->setAccessibilityTitle("Table of contents");
  EXPECT_EQ(divider->text(QAccessible::Name), "Table of contents");
  // On the screen where the divider is drawn.
  QWidget& widget = split->widget();
  EXPECT_EQ(divider->rect(), QRect(widget.mapToGlobal(QPoint(200, 0)), QSize(3, 400)));
  EXPECT_EQ(group->childAt(divider->rect().center().x(), divider->rect().center().y()), divider);

  // The interface goes with its divider.
  const QAccessible::Id id = QAccessible::uniqueId(divider);
  split->removeFromSuperview();
  split.reset();
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

TEST_F(SplitViewFixture, DividersAreDrawnBetweenThePanesInTheDividerColour)
{
  split->color = NSColor::colorWithSRGBRed(1, 0, 0, 1);
  split->drawn.clear();
  const auto capture = FrameCapture::of(*split);
  ASSERT_EQ(split->drawn.size(), 2u);
  EXPECT_EQ(split->drawn[0], (NSRect{200, 0, 3, 400}));
  EXPECT_EQ(split->drawn[1], (NSRect{797, 0, 3, 400}));
  const CGColor red{1, 0, 0, 1};
  EXPECT_EQ(capture.pixel(201, 200), red);
  EXPECT_EQ(capture.pixel(798, 10), red);
  EXPECT_NE(capture.pixel(100, 200), red);
  EXPECT_NE(capture.pixel(204, 200), red);
}

} // namespace

TEST_F(SplitViewFixture, TheAnimatorStepsADividerThroughSetPositionInsideAGroupAndMovesItAtOnceOutside)
{
  bool completed = false;
  CGFloat atCompletion = 0;
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(0.3);
        context.setTimingFunction(CAMediaTimingFunction(CAMediaTimingFunction::Name::linear));
        split->animator().setPosition(500, 0);
      },
      [&] {
        completed = true;
        atCompletion = widths()[0];
      });
  EXPECT_EQ(widths()[0], 200) << "nothing moves before the first step";
  VirtualScheduler::current().advance(0.15);
  EXPECT_NEAR(widths()[0], 350, 17) << "half way through a linear group, within one 60 Hz step";
  ASSERT_FALSE(split->positions.empty());
  EXPECT_EQ(split->positions.back().second, 0) << "each step goes through the override";
  VirtualScheduler::current().advance(0.2);
  EXPECT_TRUE(completed);
  EXPECT_EQ(atCompletion, 500) << "the target is reached by the completion";

  split->positions.clear();
  split->animator().setPosition(700, 1);
  EXPECT_EQ(split->positions, (std::vector<std::pair<CGFloat, long>>{{700, 1}})) << "outside a group: at once";
  EXPECT_EQ(panes[1]->frame().maxX(), 700);
}

}  // namespace split_view_tests
