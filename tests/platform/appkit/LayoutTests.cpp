#include "KitTestSupport.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/LayOutOnItsOwn.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/detail/LayoutEngine.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/logging/LogCapture.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

using C = NSLayoutConstraint;
using A = NSLayoutAttribute;
using R = NSLayoutRelation;

std::shared_ptr<NSView> constrained(const std::shared_ptr<NSView>& superview)
{
  auto view = make<NSView>(NSRect{0, 0, 10, 10});
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  superview->addSubview(view);
  return view;
}

// The four constraints of a child pinned to its container's edges, as the kit's
// helper makes them: installed on the container.
void pin(const std::shared_ptr<NSView>& child, const std::shared_ptr<NSView>& container, NSEdgeInsets insets = {})
{
  container->addConstraints({
      std::make_shared<C>(child, A::leading, R::equal, container, A::leading, 1, insets.left),
      std::make_shared<C>(child, A::trailing, R::equal, container, A::trailing, 1, -insets.right),
      std::make_shared<C>(child, A::top, R::equal, container, A::top, 1, insets.top),
      std::make_shared<C>(child, A::bottom, R::equal, container, A::bottom, 1, -insets.bottom),
  });
}

std::vector<std::string> layoutLogLines(const LogCapture& capture)
{
  std::vector<std::string> lines;
  for (const auto& line : capture.lines())
    if (line.logger.find("appkit.layout") != std::string::npos)
      lines.push_back(line.message);
  return lines;
}

class IntrinsicView : public NSView {
public:
  using NSView::NSView;
  NSSize intrinsicContentSize() const override { return size; }
  void setSize(NSSize s)
  {
    size = s;
    invalidateIntrinsicContentSize();
  }
  NSSize size{NSView::noIntrinsicMetric, NSView::noIntrinsicMetric};
};

TEST(Layout, PinningToAContainerInEitherFlip)
{
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped" : "unflipped");
    auto window = makeTestWindow({400, 300});
    std::shared_ptr<NSView> container = flipped ? std::static_pointer_cast<NSView>(make<FlippedView>(NSRect{50, 40, 200, 100}))
                                                : make<NSView>(NSRect{50, 40, 200, 100});
    window->contentView()->addSubview(container);
    auto child = constrained(container);
    pin(child, container, {10, 20, 30, 40});
    EXPECT_EQ(container->constraints().size(), 4u);
    EXPECT_TRUE(container->constraints()[0]->isActive());

    window->contentView()->layoutSubtreeIfNeeded();
    // 10 below the top edge and 30 above the bottom, in the container's own sense of y.
    EXPECT_EQ(child->frame(), (flipped ? NSRect{20, 10, 140, 60} : NSRect{20, 30, 140, 60}));
    EXPECT_EQ(child->convertTo(child->bounds(), nullptr), (NSRect{70, 70, 140, 60}));

    // A frame set from code on the container (its mask is translated) carries the child.
    container->setFrameSize({300, 200});
    clock().runUntilIdle();
    EXPECT_EQ(child->frame(), (flipped ? NSRect{20, 10, 240, 160} : NSRect{20, 30, 240, 160}));
  }
}

TEST(Layout, WindowResizeReachesConstrainedViewsAndMasks)
{
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto filling = constrained(content);
  pin(filling, content);
  // A view placed by frame with a flexible width keeps its margins.
  auto strip = make<NSView>(NSRect{10, 10, 380, 20});
  strip->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  content->addSubview(strip);
  // And a constrained view that hangs under the strip.
  auto under = constrained(content);
  content->addConstraints({std::make_shared<C>(under, A::leading, R::equal, strip, A::leading, 1, 0),
                           std::make_shared<C>(under, A::trailing, R::equal, strip, A::trailing, 1, 0),
                           std::make_shared<C>(under, A::top, R::equal, strip, A::bottom, 1, 5),
                           std::make_shared<C>(under, A::height, R::equal, nullptr, A::notAnAttribute, 1, 15)});
  clock().runUntilIdle();
  EXPECT_EQ(filling->frame(), (NSRect{0, 0, 400, 300}));
  EXPECT_EQ(under->frame(), (NSRect{10, -10, 380, 15})) << "5 below the strip, in unflipped coordinates";

  window->setContentSize({500, 350});
  clock().runUntilIdle();
  EXPECT_EQ(filling->frame(), (NSRect{0, 0, 500, 350}));
  EXPECT_EQ(strip->frame(), (NSRect{10, 10, 480, 20}));
  EXPECT_EQ(under->frame(), (NSRect{10, -10, 480, 15}));
}

TEST(Layout, MutableConstantsTakeEffectAtTheNextPass)
{
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto box = constrained(content);
  auto width = box->widthAnchor().constraintEqualToConstant(120);
  auto height = box->heightAnchor().constraintEqualToConstant(30);
  NSLayoutConstraint::activate({width, height, box->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 8),
                                box->topAnchor().constraintEqualTo(content->topAnchor(), 12)});
  EXPECT_EQ(width->installedOn(), box.get()) << "a constraint on one item lives on that item";
  clock().runUntilIdle();
  EXPECT_EQ(box->frame(), (NSRect{8, 258, 120, 30}));

  int layouts = 0;
  box->setLayoutCallbacks({[&] { ++layouts; }, {}});
  for (double w : {200.0, 64.0, 310.0}) {
    const NSRect before = box->frame();
    width->setConstant(w);
    EXPECT_EQ(box->frame(), before) << "the old frame until the pass";
    box->layoutSubtreeIfNeeded();
    EXPECT_EQ(box->frame(), (NSRect{8, 258, w, 30}));
  }
  height->setConstant(50);
  clock().runUntilIdle();
  EXPECT_EQ(box->frame(), (NSRect{8, 238, 310, 50}));

  // Setting the current value marks nothing.
  layouts = 0;
  width->setConstant(310);
  clock().runUntilIdle();
  EXPECT_EQ(layouts, 0);
}

TEST(Layout, CentringAndMultipliedSizes)
{
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto centred = constrained(content);
  NSLayoutConstraint::activate({centred->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
                                centred->centerYAnchor().constraintEqualTo(content->centerYAnchor(), 10),
                                centred->widthAnchor().constraintEqualTo(content->widthAnchor(), 0.5, 0),
                                centred->heightAnchor().constraintEqualToConstant(60)});
  clock().runUntilIdle();
  EXPECT_EQ(centred->frame(), (NSRect{100, 110, 200, 60})) << "centre 10 below the middle";
  window->setContentSize({300, 300});
  clock().runUntilIdle();
  EXPECT_EQ(centred->frame(), (NSRect{75, 110, 150, 60}));
}

TEST(Layout, GreaterOrEqualVisualFormats)
{
  // The kit's "fill the superview, at least 100 points" helper.
  auto window = makeTestWindow({300, 200});
  auto content = window->contentView();
  auto view = constrained(content);
  NSLayoutConstraint::Views views{{"toView", view}};
  NSLayoutFormatOptions top{NSLayoutFormatOptions::alignAllTop};
  for (const char* format : {"H:|[toView(>=100)]|", "V:|[toView(>=100)]|"}) {
    auto made = NSLayoutConstraint::constraints(format, top, {}, views);
    EXPECT_EQ(made.size(), 3u) << format;
    NSLayoutConstraint::activate(made);
  }
  EXPECT_EQ(content->constraints().size(), 4u) << "edges on the superview";
  EXPECT_EQ(view->constraints().size(), 2u) << "the two minimum sizes on the view";
  clock().runUntilIdle();
  EXPECT_EQ(view->frame(), (NSRect{0, 0, 300, 200}));

  // Narrower than the minimum: the required constraints cannot all hold. The conflict
  // is reported once and layout goes on, breaking the constraint that came last.
  LogCapture capture;
  window->setContentSize({80, 200});
  clock().runUntilIdle();
  EXPECT_EQ(view->frame().height(), 200);
  window->setContentSize({70, 200});
  clock().runUntilIdle();
  auto lines = layoutLogLines(capture);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("width >= 100"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("width (the root's frame)"), std::string::npos) << lines[0];
  window->setContentSize({250, 200});
  clock().runUntilIdle();
  EXPECT_EQ(view->frame(), (NSRect{0, 0, 250, 200})) << "whole again once it fits";
}

TEST(Layout, VisualFormatSpacingPrioritiesAndMetrics)
{
  auto window = makeTestWindow({400, 100});
  auto content = window->contentView();
  auto a = constrained(content), b = constrained(content), c = constrained(content);
  NSLayoutConstraint::Views views{{"a", a}, {"b", b}, {"c", c}};
  NSLayoutConstraint::Metrics metrics{{"gap", 12}};
  struct Case {
    const char* format;
    NSRect a, b, c;
  };
  // Heights come from "V:|-[a(==20)]"-style lines below; the cases vary the row.
  const Case cases[] = {
      // Standard spacing: 20 to the edges, 8 between views; b takes the rest.
      {"H:|-[a(==50)]-[b]-[c(==a)]-|", {20, 0, 50, 20}, {78, 0, 244, 20}, {330, 0, 50, 20}},
      // A wish of 300 for b at priority 500 gives way to the required gaps.
      {"H:|-gap-[a(==50)]-gap-[b(==300@500)]-(>=gap)-[c(==40)]-gap-|", {12, 0, 50, 20}, {74, 0, 262, 20}, {348, 0, 40, 20}},
      // The same wish fits when the gaps may shrink to their minimum.
      {"H:|[a(==20)][b(==300@500)]-(>=10@750)-[c(==40)]|", {0, 0, 20, 20}, {20, 0, 300, 20}, {360, 0, 40, 20}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.format);
    for (auto& view : {a, b, c}) {
      view->removeFromSuperview();
      view->removeConstraints(view->constraints());
      content->addSubview(view);
    }
    EXPECT_TRUE(content->constraints().empty()) << "removal took the constraints naming the views";
    NSLayoutConstraint::activate(NSLayoutConstraint::constraints(testCase.format, {}, metrics, views));
    NSLayoutConstraint::activate(NSLayoutConstraint::constraints(
        "V:|-80-[a(==20)]", {NSLayoutFormatOptions::alignAllTop}, metrics, views));
    for (auto& view : {b, c})
      NSLayoutConstraint::activate({view->topAnchor().constraintEqualTo(a->topAnchor()),
                                    view->heightAnchor().constraintEqualTo(a->heightAnchor())});
    clock().runUntilIdle();
    EXPECT_EQ(a->frame(), testCase.a);
    EXPECT_EQ(b->frame(), testCase.b);
    EXPECT_EQ(c->frame(), testCase.c);
  }
}

TEST(Layout, MalformedVisualFormatsNameTheirFault)
{
  auto container = make<NSView>(NSRect{0, 0, 100, 100});
  auto view = constrained(container);
  NSLayoutConstraint::Views views{{"v", view}};
  for (const char* format : {"H:|[w]|", "H:|[v(>=wide)]|", "H:|-[v]-|x", "H:|[v(>=10@2000)]", "[v"}) {
    SCOPED_TRACE(format);
    try {
      NSLayoutConstraint::constraints(format, {}, {}, views);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find("Unable to parse constraint format"), std::string::npos);
    }
  }
  auto orphan = make<NSView>(NSRect{});
  EXPECT_THROW(NSLayoutConstraint::constraints("H:|[o]|", {}, {}, {{"o", orphan}}), std::invalid_argument)
      << "| needs a superview";
  EXPECT_THROW(std::make_shared<C>(view, A::width, R::equal, container, A::leading, 1, 0), std::invalid_argument);
  EXPECT_THROW(std::make_shared<C>(view, A::leading, R::equal, nullptr, A::notAnAttribute, 1, 5), std::invalid_argument);
  EXPECT_THROW(NSLayoutConstraint::activate({view->widthAnchor().constraintEqualTo(orphan->widthAnchor())}),
               std::invalid_argument)
      << "no common ancestor";
}

TEST(Layout, IntrinsicSizesHuggingAndCompression)
{
  auto window = makeTestWindow({300, 100});
  auto content = window->contentView();
  auto label = make<IntrinsicView>(NSRect{});
  auto field = make<IntrinsicView>(NSRect{});
  for (auto& view : {label, field}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(view);
  }
  label->size = {80, 17};
  field->size = {60, 22};
  field->setContentHuggingPriority(200, NSLayoutConstraintOrientation::horizontal);
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|-[label]-[field]-|", {}, {},
                                                               {{"label", label}, {"field", field}}));
  NSLayoutConstraint::activate({label->topAnchor().constraintEqualTo(content->topAnchor()),
                                field->topAnchor().constraintEqualTo(content->topAnchor())});
  clock().runUntilIdle();
  // The field hugs less, so it takes the slack; heights are the intrinsic ones.
  EXPECT_EQ(label->frame(), (NSRect{20, 83, 80, 17}));
  EXPECT_EQ(field->frame(), (NSRect{108, 78, 172, 22}));

  // Too narrow for both: the one that resists compression less gives way.
  label->setContentCompressionResistancePriority(700, NSLayoutConstraintOrientation::horizontal);
  window->setContentSize({150, 100});
  clock().runUntilIdle();
  EXPECT_EQ(field->frame().width(), 60);
  EXPECT_EQ(label->frame().width(), 150 - 40 - 8 - 60);

  // A new intrinsic size reaches the layout at the next pass.
  window->setContentSize({300, 100});
  field->setContentHuggingPriority(NSLayoutPriorityDefaultLow, NSLayoutConstraintOrientation::horizontal);
  label->setContentHuggingPriority(100, NSLayoutConstraintOrientation::horizontal);
  field->setSize({90, 30});
  clock().runUntilIdle();
  EXPECT_EQ(field->frame(), (NSRect{190, 70, 90, 30}));
  EXPECT_EQ(label->frame().width(), 162);
}

TEST(Layout, FittingSizeOfATreeAndOfAnIntrinsicView)
{
  auto card = make<NSView>(NSRect{0, 0, 500, 500});
  auto title = make<IntrinsicView>(NSRect{});
  auto body = make<IntrinsicView>(NSRect{});
  title->size = {120, 20};
  body->size = {200, 60};
  for (auto& view : {title, body}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    card->addSubview(view);
  }
  body->setContentHuggingPriority(200, NSLayoutConstraintOrientation::vertical);
  NSLayoutConstraint::Views views{{"title", title}, {"body", body}};
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("V:|-10-[title]-8-[body]-10-|", {}, {}, views));
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|-16-[title]-(>=16)-|", {}, {}, views));
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|-16-[body]-16-|", {}, {}, views));
  EXPECT_EQ(card->fittingSize(), (NSSize{232, 108}));
  EXPECT_EQ(title->fittingSize(), (NSSize{120, 20}));
  EXPECT_EQ(make<NSView>(NSRect{0, 0, 40, 40})->fittingSize(), (NSSize{0, 0}));
  EXPECT_EQ(card->frame().size, (NSSize{500, 500})) << "measuring moves nothing";

  // A windowless tree lays out on request.
  card->layoutSubtreeIfNeeded();
  EXPECT_EQ(body->frame(), (NSRect{16, 10, 468, 452}));
}

// A view that lays out on its own (a table's cell) is measured from its own engine's
// solver; the answers are those of a fresh measurement, follow every change, and leave
// the view at its frame once the window lays out again.
TEST(Layout, AViewLaidOutOnItsOwnMeasuresAsAFreshTreeAndKeepsItsFrame)
{
  auto window = makeTestWindow({600, 600});
  auto card = make<NSView>(NSRect{0, 0, 500, 500});
  auto title = make<IntrinsicView>(NSRect{});
  auto body = make<IntrinsicView>(NSRect{});
  title->size = {120, 20};
  body->size = {200, 60};
  for (auto& view : {title, body}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    card->addSubview(view);
  }
  body->setContentHuggingPriority(200, NSLayoutConstraintOrientation::vertical);
  NSLayoutConstraint::Views views{{"title", title}, {"body", body}};
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("V:|-10-[title]-8-[body]-10-|", {}, {}, views));
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|-16-[title]-(>=16)-|", {}, {}, views));
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|-16-[body]-16-|", {}, {}, views));
  auto lone = make<IntrinsicView>(NSRect{0, 0, 40, 40});
  lone->size = {70, 30};
  const NSSize freshCard = card->fittingSize(), freshLone = lone->fittingSize();
  ASSERT_EQ(freshCard, (NSSize{232, 108}));
  ASSERT_EQ(freshLone, (NSSize{70, 30}));

  LogCapture capture;
  for (auto& view : std::vector<std::shared_ptr<NSView>>{card, lone}) {
    window->contentView()->addSubview(view);
    detail::LayoutEngine::layOutOnItsOwn(*view);
  }
  window->layoutIfNeeded();
  EXPECT_EQ(card->fittingSize(), freshCard);
  EXPECT_EQ(lone->fittingSize(), freshLone) << "the root's own content size counts";

  // At a width, as a table fits its cells.
  EXPECT_EQ(detail::LayoutEngine::fittingSize(*card, 300), (NSSize{300, 108}));
  body->setSize({200, 90});
  EXPECT_EQ(detail::LayoutEngine::fittingSize(*card, 300), (NSSize{300, 138})) << "a content change counts at once";
  EXPECT_EQ(card->fittingSize(), (NSSize{232, 138}));

  window->layoutIfNeeded();
  EXPECT_EQ(card->frame(), (NSRect{0, 0, 500, 500})) << "measuring moves nothing";
  EXPECT_EQ(body->frame(), (NSRect{16, 10, 468, 452})) << "laid out at the view's own size";
  card->setFrameSize({400, 300});
  window->layoutIfNeeded();
  EXPECT_EQ(body->frame(), (NSRect{16, 10, 368, 252}));
  EXPECT_EQ(card->fittingSize(), (NSSize{232, 138}));
  EXPECT_EQ(layoutLogLines(capture), std::vector<std::string>{});

  // A constraint on the view's own size, refused against its frame, counts when
  // measured, as in a fresh measurement; the frame still wins when laid out.
  auto tall = card->heightAnchor().constraintEqualToConstant(200);
  tall->setActive(true);
  window->layoutIfNeeded();
  EXPECT_EQ(card->fittingSize(), (NSSize{232, 200}));
  window->layoutIfNeeded();
  EXPECT_EQ(body->frame(), (NSRect{16, 10, 368, 252}));
}

// A page that a container swaps in and out keeps its layout with it: the window's engine
// holds only what places the page, the page comes back at the container's size of the
// moment with what changed while it was out, and it lays out on its own out of a window.
TEST(Layout, APageLaidOutOnItsOwnKeepsItsLayoutOutOfTheWindow)
{
  LogCapture capture;
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto page = make<FlippedView>(NSRect{0, 0, 100, 100});
  page->setTranslatesAutoresizingMaskIntoConstraints(false);
  layOutOnItsOwn(*page);
  auto header = constrained(page), body = constrained(page);
  auto headerHeight = header->heightAnchor().constraintEqualToConstant(40);
  NSLayoutConstraint::Views views{{"header", header}, {"body", body}};
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("V:|-10-[header]-8-[body]-10-|", {}, {}, views));
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|-16-[header]-16-|", {}, {}, views));
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|-16-[body]-16-|", {}, {}, views));
  headerHeight->setActive(true);

  content->addSubview(page);
  pin(page, content);
  clock().runUntilIdle();
  EXPECT_EQ(header->frame(), (NSRect{16, 10, 368, 40}));
  EXPECT_EQ(body->frame(), (NSRect{16, 58, 368, 232}));
  EXPECT_EQ(window->layoutEngine().constraintCount(), 4u) << "the window holds only the page's four pins";

  page->removeFromSuperview();
  EXPECT_EQ(window->layoutEngine().constraintCount(), 0u);
  headerHeight->setConstant(60);
  page->layoutSubtreeIfNeeded();
  EXPECT_EQ(body->frame(), (NSRect{16, 78, 368, 212})) << "out of the window, at the page's own frame";

  window->setContentSize({500, 400});
  content->addSubview(page);
  pin(page, content);
  clock().runUntilIdle();
  EXPECT_EQ(page->frame(), (NSRect{0, 0, 500, 400}));
  EXPECT_EQ(body->frame(), (NSRect{16, 78, 468, 312}));

  // A view already placed in the window keeps its place when it turns to lay out on its own.
  auto card = constrained(content);
  pin(card, content, {20, 30, 40, 50});
  auto title = constrained(card);
  pin(title, card, {5, 5, 5, 5});
  clock().runUntilIdle();
  ASSERT_EQ(title->frame(), (NSRect{5, 5, 410, 330}));
  layOutOnItsOwn(*card);
  clock().runUntilIdle();
  EXPECT_EQ(card->frame(), (NSRect{30, 40, 420, 340}));
  EXPECT_EQ(window->layoutEngine().constraintCount(), 8u) << "the pins of the page and of the card";
  window->setContentSize({600, 400});
  clock().runUntilIdle();
  EXPECT_EQ(card->frame(), (NSRect{30, 40, 520, 340}));
  EXPECT_EQ(title->frame(), (NSRect{5, 5, 510, 330}));

  // As a window's content view it is laid out by its own engine alone.
  page->removeFromSuperview();
  auto other = makeTestWindow({300, 200});
  other->setContentView(page);
  clock().runUntilIdle();
  EXPECT_EQ(other->layoutEngine().constraintCount(), 0u);
  EXPECT_EQ(body->frame(), (NSRect{16, 78, 268, 112}));
  other->setContentSize({300, 250});
  clock().runUntilIdle();
  EXPECT_EQ(body->frame(), (NSRect{16, 78, 268, 162}));
  EXPECT_EQ(layoutLogLines(capture), std::vector<std::string>{});
}

TEST(Layout, PassCallbacksAndLoopLimit)
{
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto panel = constrained(content);
  pin(panel, content);
  auto bar = constrained(panel);
  auto barHeight = bar->heightAnchor().constraintEqualToConstant(10);
  panel->addConstraint(barHeight); // a change to it asks the panel to lay out again
  NSLayoutConstraint::activate({bar->topAnchor().constraintEqualTo(panel->topAnchor()),
                                bar->leadingAnchor().constraintEqualTo(panel->leadingAnchor()),
                                bar->widthAnchor().constraintEqualTo(panel->widthAnchor())});
  std::vector<std::string> calls;
  // The controller sizes the bar before the solve, so this pass already honours it.
  panel->setLayoutCallbacks({[&] {
                               calls.push_back("will");
                               barHeight->setConstant(panel->frame().height() / 10);
                             },
                             [&] { calls.push_back("did " + std::to_string(int(bar->frame().height()))); }});
  clock().runUntilIdle();
  EXPECT_EQ(panel->frame(), (NSRect{0, 0, 400, 300}));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "will");
  EXPECT_EQ(calls.back(), "did 30");

  calls.clear();
  window->setContentSize({400, 500});
  clock().runUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"will", "did 50"}), calls) << "one pass: the new height is set before the solve";

  // A view whose didLayout changes the layout every time is cut off, with a log line.
  LogCapture capture;
  int runs = 0;
  panel->setLayoutCallbacks({{}, [&] { barHeight->setConstant(++runs); }});
  panel->setNeedsLayout(true);
  clock().runUntilIdle();
  EXPECT_LE(runs, 11);
  auto lines = layoutLogLines(capture);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("did not settle"), std::string::npos);
}

TEST(Layout, ConstraintsAcrossSubtreesAndRightToLeft)
{
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto left = make<FlippedView>(NSRect{0, 0, 200, 300});
  auto right = make<NSView>(NSRect{200, 0, 200, 300});
  content->addSubview(left);
  content->addSubview(right);
  auto marker = constrained(left);
  auto follower = constrained(right);
  // The follower in the right half lines up with a view in the left half.
  NSLayoutConstraint::activate({marker->topAnchor().constraintEqualTo(left->topAnchor(), 40),
                                marker->leadingAnchor().constraintEqualTo(left->leadingAnchor(), 10),
                                marker->widthAnchor().constraintEqualToConstant(30),
                                marker->heightAnchor().constraintEqualToConstant(30),
                                follower->topAnchor().constraintEqualTo(marker->bottomAnchor(), 5),
                                follower->leadingAnchor().constraintEqualTo(right->leadingAnchor(), 10),
                                follower->widthAnchor().constraintEqualTo(marker->widthAnchor()),
                                follower->heightAnchor().constraintEqualToConstant(20)});
  EXPECT_EQ(content->constraints().size(), 2u) << "the two that cross the halves sit on their common ancestor";
  clock().runUntilIdle();
  EXPECT_EQ(marker->frame(), (NSRect{10, 40, 30, 30}));
  EXPECT_EQ(follower->frame(), (NSRect{10, 205, 30, 20}));

  // Leading runs from the right in a right-to-left layout.
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  auto rtlWindow = makeTestWindow({300, 100});
  auto row = rtlWindow->contentView();
  auto first = constrained(row), second = constrained(row);
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|-10-[first(==50)]-5-[second(==60)]", {}, {},
                                                               {{"first", first}, {"second", second}}));
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("V:|[first(==10)]", {}, {}, {{"first", first}}));
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("V:|[second(==10)]", {}, {}, {{"second", second}}));
  clock().runUntilIdle();
  EXPECT_EQ(first->frame(), (NSRect{240, 90, 50, 10}));
  EXPECT_EQ(second->frame(), (NSRect{175, 90, 60, 10}));
}

TEST(Layout, AnimatedConstantThroughTheAnimator)
{
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto panel = constrained(content);
  // A panel pushed 420 points out to the right slides in over half a second.
  auto trailing = std::make_shared<C>(panel, A::trailing, R::equal, content, A::trailing, 1, 420);
  content->addConstraints({std::make_shared<C>(panel, A::leading, R::equal, content, A::leading, 1, 0), trailing,
                           std::make_shared<C>(panel, A::top, R::equal, content, A::top, 1, 0),
                           std::make_shared<C>(panel, A::bottom, R::equal, content, A::bottom, 1, 0)});
  clock().runUntilIdle();
  EXPECT_EQ(panel->frame().width(), 820);
  bool done = false;
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(0.5);
        for (const auto& constraint : content->constraints())
          if (constraint->constant() == 420)
            constraint->animator().setConstant(0);
      },
      [&] { done = true; });
  clock().advance(0.25);
  EXPECT_GT(panel->frame().width(), 400);
  EXPECT_LT(panel->frame().width(), 820);
  clock().advance(0.3);
  EXPECT_TRUE(done);
  EXPECT_EQ(trailing->constant(), 0);
  EXPECT_EQ(panel->frame(), (NSRect{0, 0, 400, 300}));
}

TEST(Layout, MaskTranslationTurnedOffAfterTheConstraintsWereAdded)
{
  LogCapture capture;
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto view = make<NSView>(NSRect{0, 0, 10, 10});
  content->addSubview(view);
  auto wide = view->widthAnchor().constraintEqualToConstant(120);
  NSLayoutConstraint::activate({wide, view->heightAnchor().constraintEqualToConstant(40),
                                view->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
                                view->topAnchor().constraintEqualTo(content->topAnchor())});
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  clock().runUntilIdle();
  EXPECT_EQ(view->frame(), (NSRect{0, 260, 120, 40}));
  EXPECT_TRUE(layoutLogLines(capture).empty()) << "the mask counts as it stands at the pass";

  // A required constraint refused while the frame held it gets through once the view
  // is laid out.
  auto other = make<NSView>(NSRect{0, 0, 10, 10});
  content->addSubview(other);
  NSLayoutConstraint::activate({other->widthAnchor().constraintEqualTo(view->widthAnchor())});
  clock().runUntilIdle();
  EXPECT_EQ(layoutLogLines(capture).size(), 1u);
  EXPECT_EQ(other->frame().width(), 10);
  other->setTranslatesAutoresizingMaskIntoConstraints(false);
  NSLayoutConstraint::activate({other->heightAnchor().constraintEqualToConstant(5),
                                other->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
                                other->bottomAnchor().constraintEqualTo(content->bottomAnchor())});
  clock().runUntilIdle();
  EXPECT_EQ(other->frame(), (NSRect{0, 0, 120, 5}));
}

TEST(Layout, RemovingAViewTakesItsConstraintsAlong)
{
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto a = constrained(content), b = constrained(content);
  pin(a, content);
  auto tie = b->widthAnchor().constraintEqualTo(a->widthAnchor());
  tie->setActive(true);
  clock().runUntilIdle();
  b->removeFromSuperview();
  EXPECT_FALSE(tie->isActive());
  EXPECT_EQ(content->constraints().size(), 4u);
  a->removeFromSuperview();
  EXPECT_TRUE(content->constraints().empty());
  // Back in, with fresh constraints, it lays out again.
  content->addSubview(a);
  pin(a, content, {5, 5, 5, 5});
  clock().runUntilIdle();
  EXPECT_EQ(a->frame(), (NSRect{5, 5, 390, 290}));
}

// A view whose constraints leave its place open keeps the origin of its frame, as a
// cross-fade relies on: the new view gets only its container's size.
TEST(Layout, UnconstrainedPositionKeepsTheFrameOrigin)
{
  auto window = makeTestWindow({400, 276});
  auto content = window->contentView();
  auto launch = constrained(content);
  NSLayoutConstraint::Views views{{"v", launch}};
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|[v(>=100)]|", {}, {}, views));
  NSLayoutConstraint::activate(NSLayoutConstraint::constraints("V:|[v(>=100)]|", {}, {}, views));
  clock().runUntilIdle();
  ASSERT_EQ(launch->frame(), (NSRect{0, 0, 400, 276}));

  clock().advance(1.0);
  auto faded = make<NSView>(NSRect{0, 0, 10, 10});
  faded->setFrameOrigin({0, 0});
  faded->setFrame({0, 0, 400, 276});
  faded->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(faded);
  for (auto attribute : {A::width, A::height})
    content->addConstraint(std::make_shared<C>(faded, attribute, R::equal, content, attribute, 1, 0));
  launch->removeFromSuperview();
  clock().runUntilIdle();
  EXPECT_EQ(faded->frame(), (NSRect{0, 0, 400, 276}));

  window->setContentSize({520, 300});
  clock().runUntilIdle();
  EXPECT_EQ(faded->frame(), (NSRect{0, 0, 520, 300}));

  // An origin set from code holds at the next passes; a constraint of the lowest
  // priority still moves it.
  faded->setFrameOrigin({30, 40});
  clock().runUntilIdle();
  window->setContentSize({500, 300});
  clock().runUntilIdle();
  EXPECT_EQ(faded->frame(), (NSRect{30, 40, 500, 300}));
  auto weakest = faded->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 5);
  weakest->setPriority(1);
  weakest->setActive(true);
  clock().runUntilIdle();
  EXPECT_EQ(faded->frame(), (NSRect{5, 40, 500, 300}));

  // In a flipped container too, and with the size alone from constraints.
  auto flipped = make<FlippedView>(NSRect{0, 0, 200, 100});
  content->addSubview(flipped);
  for (NSPoint origin : {NSPoint{0, 0}, NSPoint{12, 7}}) {
    SCOPED_TRACE(origin.x);
    auto sized = make<NSView>(NSRect{0, 0, 10, 10});
    sized->setTranslatesAutoresizingMaskIntoConstraints(false);
    flipped->addSubview(sized);
    sized->setFrameOrigin(origin);
    NSLayoutConstraint::activate({sized->widthAnchor().constraintEqualToConstant(60),
                                  sized->heightAnchor().constraintEqualToConstant(25)});
    clock().runUntilIdle();
    EXPECT_EQ(sized->frame(), (NSRect{origin.x, origin.y, 60, 25}));
    sized->removeFromSuperview();
  }
}

} // namespace

#include "platform/appkit/views/NSStackView.h"

namespace {

std::shared_ptr<NSView> row(CGFloat height)
{
  auto view = make<NSView>(NSRect{0, 0, 50, height});
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  view->heightAnchor().constraintEqualToConstant(height)->setActive(true);
  return view;
}

TEST(StackView, HiddenViewsTakeNoSpace)
{
  auto window = makeTestWindow({300, 400});
  auto content = window->contentView();
  auto stack = make<NSStackView>(NSRect{});
  stack->setOrientation(NSUserInterfaceLayoutOrientation::vertical);
  stack->setSpacing(10);
  stack->setEdgeInsets({5, 0, 5, 0});
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(stack);
  // Pinned at the top and to both sides; its height is its content's.
  NSLayoutConstraint::activate({stack->topAnchor().constraintEqualTo(content->topAnchor()),
                                stack->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
                                stack->trailingAnchor().constraintEqualTo(content->trailingAnchor())});
  auto a = row(20), b = row(30), c = row(40);
  for (auto& view : {a, b, c}) {
    stack->addView(view, NSStackViewGravity::top);
    // Each row spans the stack, as the kit's rows do.
    NSLayoutConstraint::activate(NSLayoutConstraint::constraints("H:|[toView(>=100)]|", {}, {}, {{"toView", view}}));
  }
  EXPECT_EQ(stack->views(), (std::vector<std::shared_ptr<NSView>>{a, b, c}));
  EXPECT_EQ(stack->fittingSize(), (NSSize{100, 5 + 20 + 10 + 30 + 10 + 40 + 5}));
  clock().runUntilIdle();
  EXPECT_EQ(stack->frame(), (NSRect{0, 280, 300, 120}));
  // Unflipped stack: the first row is the highest.
  EXPECT_EQ(a->frame(), (NSRect{0, 95, 300, 20}));
  EXPECT_EQ(b->frame(), (NSRect{0, 55, 300, 30}));
  EXPECT_EQ(c->frame(), (NSRect{0, 5, 300, 40}));

  b->setHidden(true);
  clock().runUntilIdle();
  EXPECT_EQ(stack->frame(), (NSRect{0, 320, 300, 80}));
  EXPECT_EQ(a->frame(), (NSRect{0, 55, 300, 20}));
  EXPECT_EQ(c->frame(), (NSRect{0, 5, 300, 40}));

  b->setHidden(false);
  a->setHidden(true);
  stack->setCustomSpacing(2, b);
  clock().runUntilIdle();
  EXPECT_EQ(stack->frame(), (NSRect{0, 318, 300, 82}));
  EXPECT_EQ(b->frame(), (NSRect{0, 47, 300, 30}));
  EXPECT_EQ(c->frame(), (NSRect{0, 5, 300, 40}));

  // Removing every row leaves only the insets.
  stack->setViews({}, NSStackViewGravity::top);
  EXPECT_TRUE(stack->subviews().empty());
  clock().runUntilIdle();
  EXPECT_EQ(stack->frame().height(), 10);
}

TEST(StackView, GravityAreasAndAlignment)
{
  auto window = makeTestWindow({300, 100});
  auto content = window->contentView();
  auto stack = make<NSStackView>(NSRect{});
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(stack);
  pin(stack, content);
  auto box = [](CGFloat w, CGFloat h) {
    auto view = make<NSView>(NSRect{});
    NSLayoutConstraint::activate(
        {view->widthAnchor().constraintEqualToConstant(w), view->heightAnchor().constraintEqualToConstant(h)});
    return view;
  };
  auto lead = box(40, 20), mid = box(60, 30), trail = box(50, 10), extra = box(30, 10);
  stack->addView(lead, NSStackViewGravity::leading);
  stack->addView(trail, NSStackViewGravity::trailing);
  stack->addView(mid, NSStackViewGravity::center);
  stack->addArrangedSubview(extra); // the end of the last area
  EXPECT_EQ(stack->arrangedSubviews(), (std::vector<std::shared_ptr<NSView>>{lead, mid, trail, extra}));
  clock().runUntilIdle();
  // Centred across by default.
  EXPECT_EQ(lead->frame(), (NSRect{0, 40, 40, 20}));
  EXPECT_EQ(mid->frame(), (NSRect{120, 35, 60, 30}));
  EXPECT_EQ(trail->frame(), (NSRect{212, 45, 50, 10}));
  EXPECT_EQ(extra->frame(), (NSRect{270, 45, 30, 10}));

  stack->setAlignment(NSLayoutAttribute::top);
  extra->removeFromSuperview();
  EXPECT_EQ(stack->arrangedSubviews().size(), 3u) << "a removed subview leaves the arrangement";
  clock().runUntilIdle();
  EXPECT_EQ(lead->frame(), (NSRect{0, 80, 40, 20}));
  EXPECT_EQ(trail->frame(), (NSRect{250, 90, 50, 10}));
}

// A view tells of each change of its frame, also when a pass places it, once per change
// and only while it posts them.
TEST(Layout, FrameChangesArePostedAsTheyHappen)
{
  auto window = makeTestWindow({400, 300});
  auto content = window->contentView();
  auto filling = constrained(content);
  pin(filling, content, {10, 10, 10, 10});
  clock().runUntilIdle();
  std::vector<NSRect> frames;
  const auto token = NotificationCenter::defaultCenter().addObserver(
      std::string(NSView::frameDidChangeNotification), filling,
      [&](const Notification&) { frames.push_back(filling->frame()); });
  window->setContentSize({500, 300});
  clock().runUntilIdle();
  EXPECT_EQ(frames, (std::vector<NSRect>{{10, 10, 480, 280}})) << "inside the pass, with the new frame";
  filling->setFrame(filling->frame());
  EXPECT_EQ(frames.size(), 1u) << "the same frame is no change";
  filling->setPostsFrameChangedNotifications(false);
  window->setContentSize({450, 300});
  clock().runUntilIdle();
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(filling->frame(), (NSRect{10, 10, 430, 280}));
  NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
