#include "KitTestSupport.h"

#include "platform/appkit/views/NSDraggingInfo.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/testing/TestDrag.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A drop target that writes each destination call into a shared log.
class DropTarget : public NSView {
public:
  DropTarget(NSRect frame, std::string name, Log& log) : NSView(frame), name_(std::move(name)), log_(log) {}

  NSDragOperation draggingEntered(NSDraggingInfo& info) override
  {
    record("entered", info);
    return entered;
  }
  NSDragOperation draggingUpdated(NSDraggingInfo& info) override
  {
    record("updated", info);
    return updated ? *updated : NSView::draggingUpdated(info);
  }
  void draggingExited(NSDraggingInfo*) override { log_.push_back(name_ + " exited"); }
  bool prepareForDragOperation(NSDraggingInfo& info) override
  {
    record("prepare", info);
    return prepare;
  }
  bool performDragOperation(NSDraggingInfo& info) override
  {
    record("perform", info);
    return perform;
  }
  void concludeDragOperation(NSDraggingInfo*) override { log_.push_back(name_ + " conclude"); }

  NSDragOperation entered = NSDragOperation::copy;
  std::optional<NSDragOperation> updated; // none: the kit's default
  bool prepare = true;
  bool perform = true;

private:
  void record(const char* call, const NSDraggingInfo& info)
  {
    const NSPoint local = convertFrom(info.draggingLocation(), nullptr);
    log_.push_back(name_ + " " + call + " @" + std::to_string(int(local.x)) + "," + std::to_string(int(local.y)));
  }

  std::string name_;
  Log& log_;
};

std::shared_ptr<NSPasteboard> urlPasteboard()
{
  auto pasteboard = std::make_shared<NSPasteboard>();
  pasteboard->writeURLs({"https://example.org/book.epub"});
  return pasteboard;
}

// Two registered targets side by side; the left one holds a registered inner target
// and an unregistered label; the flipped content keeps the frames easy to read.
class DropFixture : public ::testing::Test {
public:
  void SetUp() override
  {
    window->setContentView(make<FlippedView>(NSRect{0, 0, 400, 300}));
    window->contentView()->addSubview(left);
    window->contentView()->addSubview(right);
    left->addSubview(inner);
    left->addSubview(label);
    for (auto* target : {left.get(), right.get(), inner.get()})
      target->registerForDraggedTypes({NSPasteboardType::URL});
  }

  NSView& view(const std::string& name)
  {
    const std::map<std::string, NSView*> views = {
        {"left", left.get()}, {"right", right.get()}, {"inner", inner.get()}, {"label", label.get()},
        {"content", window->contentView().get()}};
    return *views.at(name);
  }

  Log log;
  std::shared_ptr<NSWindow> window = makeTestWindow({400, 300});
  std::shared_ptr<DropTarget> left = make<DropTarget>(NSRect{0, 0, 100, 100}, "left", log);
  std::shared_ptr<DropTarget> right = make<DropTarget>(NSRect{200, 0, 100, 100}, "right", log);
  std::shared_ptr<DropTarget> inner = make<DropTarget>(NSRect{60, 60, 30, 30}, "inner", log);
  std::shared_ptr<NSView> label = make<NSView>(NSRect{0, 0, 50, 50});
};

struct Step {
  std::string action; // "move", "leave", "drop"
  std::string view;
  NSPoint at;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  Log expected;
  long lastResult; // the last step's answer: an operation's raw value, or a drop's success
  std::function<void(DropFixture&)> setUp = {};
};

class DropSequence : public DropFixture, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(DropSequence, DeliversTheDestinationCallsInOrder)
{
  const SequenceCase& c = GetParam();
  if (c.setUp)
    c.setUp(*this);
  TestDrag drag(*window, urlPasteboard());
  long result = -1;
  for (const Step& step : c.steps) {
    if (step.action == "move")
      result = long(drag.moveTo(view(step.view), step.at));
    else if (step.action == "leave")
      drag.leave(), result = -1;
    else
      result = drag.drop();
  }
  EXPECT_EQ(log, c.expected);
  EXPECT_EQ(result, c.lastResult);
}

constexpr long copy = long(NSDragOperation::copy), none = 0;

INSTANTIATE_TEST_SUITE_P(
    Drops, DropSequence,
    ::testing::Values(
        SequenceCase{"Enter", {{"move", "right", {10, 20}}}, {"right entered @10,20"}, copy},
        SequenceCase{"MoveWithinKeepsTheEnteredAnswer",
                     {{"move", "right", {10, 20}}, {"move", "right", {30, 40}}},
                     {"right entered @10,20", "right updated @30,40"},
                     copy},
        SequenceCase{"MoveToAnotherTarget",
                     {{"move", "left", {10, 20}}, {"move", "right", {5, 5}}},
                     {"left entered @10,20", "left exited", "right entered @5,5"},
                     copy},
        SequenceCase{"MoveOffEveryTarget",
                     {{"move", "right", {10, 20}}, {"move", "content", {150, 150}}},
                     {"right entered @10,20", "right exited"},
                     none},
        SequenceCase{"Leave", {{"move", "right", {10, 20}}, {"leave", "", {}}}, {"right entered @10,20", "right exited"},
                     -1},
        SequenceCase{"DeepestTargetWins", {{"move", "inner", {5, 5}}}, {"inner entered @5,5"}, copy},
        SequenceCase{"UnregisteredViewsOnTopDoNotBlock", {{"move", "label", {5, 5}}}, {"left entered @5,5"}, copy},
        SequenceCase{"DropAccepted",
                     {{"move", "right", {10, 20}}, {"drop", "", {}}},
                     {"right entered @10,20", "right prepare @10,20", "right perform @10,20", "right conclude"},
                     1},
        SequenceCase{"DropRefusedByPrepare",
                     {{"move", "right", {10, 20}}, {"drop", "", {}}},
                     {"right entered @10,20", "right prepare @10,20"},
                     0,
                     [](DropFixture& f) { f.right->prepare = false; }},
        SequenceCase{"DropRefusedByPerform",
                     {{"move", "right", {10, 20}}, {"drop", "", {}}},
                     {"right entered @10,20", "right prepare @10,20", "right perform @10,20"},
                     0,
                     [](DropFixture& f) { f.right->perform = false; }},
        SequenceCase{"DropAfterNoOperationIsAnExit",
                     {{"move", "right", {10, 20}}, {"drop", "", {}}},
                     {"right entered @10,20", "right exited"},
                     0,
                     [](DropFixture& f) { f.right->entered = NSDragOperation::none; }},
        SequenceCase{"DropAfterUpdateTurnedToNone",
                     {{"move", "right", {10, 20}}, {"move", "right", {11, 20}}, {"drop", "", {}}},
                     {"right entered @10,20", "right updated @11,20", "right exited"},
                     0,
                     [](DropFixture& f) { f.right->updated = NSDragOperation::none; }},
        SequenceCase{"DropOverNothing", {{"move", "content", {150, 150}}, {"drop", "", {}}}, {}, 0},
        SequenceCase{"NextDragStartsAfresh",
                     {{"move", "right", {10, 20}}, {"drop", "", {}}, {"move", "right", {10, 20}}},
                     {"right entered @10,20", "right prepare @10,20", "right perform @10,20", "right conclude",
                      "right entered @10,20"},
                     copy}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropFixture, TypesTheViewDidNotRegisterAreIgnored)
{
  right->unregisterDraggedTypes();
  right->registerForDraggedTypes({NSPasteboardType::png});
  TestDrag drag(*window, urlPasteboard());
  EXPECT_EQ(drag.moveTo(*right, {10, 20}), NSDragOperation::none);
  EXPECT_FALSE(drag.drop());

  auto images = std::make_shared<NSPasteboard>();
  images->setData("\x89PNG", NSPasteboardType::png);
  TestDrag imageDrag(*window, images);
  EXPECT_EQ(imageDrag.moveTo(*right, {10, 20}), NSDragOperation::copy);
  EXPECT_EQ(log, (Log{"right entered @10,20"}));
}

TEST_F(DropFixture, AFileDragReachesViewsRegisteredForURLs)
{
  auto files = std::make_shared<NSPasteboard>();
  files->writeURLs({"/tmp/a book.epub"});
  TestDrag drag(*window, files);
  EXPECT_EQ(drag.moveTo(*right, {10, 20}), NSDragOperation::copy);
}

TEST_F(DropFixture, HiddenViewsNeverReceiveDrags)
{
  TestDrag drag(*window, urlPasteboard());
  left->setHidden(true);
  EXPECT_EQ(drag.moveTo(*inner, {5, 5}), NSDragOperation::none); // inside a hidden ancestor

  drag.moveTo(*right, {10, 20});
  right->setHidden(true);
  EXPECT_EQ(drag.moveTo(*right, {11, 20}), NSDragOperation::none);
  EXPECT_FALSE(drag.drop());
  EXPECT_EQ(log, (Log{"right entered @10,20", "right exited"}));
}

TEST_F(DropFixture, AViewGoneMidDragIsForgotten)
{
  TestDrag drag(*window, urlPasteboard());
  drag.moveTo(*right, {10, 20});
  right->removeFromSuperview();
  right.reset();
  EXPECT_EQ(drag.moveTo(*left, {10, 20}), NSDragOperation::copy);
  EXPECT_EQ(log, (Log{"right entered @10,20", "left entered @10,20"}));
}

} // namespace
