#include "ColorTestSupport.h"
#include "ui/KitWindow.h"
#include "support/TemporaryDirectory.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/DragAndDropRelayView.h"
#include "core/mac/ui/views/ArrowColorBackgroundView.h"
#include "core/mac/ui/views/ArrowView.h"
#include "core/mac/ui/views/BackgroundImageView.h"
#include "core/mac/ui/views/DragAndDropView.h"
#include "core/mac/ui/views/DragAndDropViewProtocol.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/GradientView.h"
#include "core/mac/ui/views/SlantedGradientView.h"
#include "core/mac/ui/views/PreventInteractionView.h"
#include "core/mac/ui/views/ScrollWheelView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestDrag.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Opener : public DragAndDropViewProtocol, public NSObject {
public:
  void processURLs(const std::vector<URL>& urls) override
  {
    for (const auto& url : urls)
      opened.push_back(url.path());
  }
  std::vector<std::string> opened;
};

class DropFixture : public testing::Test {
protected:
  void SetUp() override
  {
    fs::copy_file(fs::path(LEXISHELF_SOURCE_DIR) / "tests/platform/appkit/fixtures/pasteboard/minimal.epub",
                  directory.path() / "book.epub");
    std::ofstream(directory.path() / "paper.pdf") << "%PDF-1.4\n%%EOF\n";
    // A drop view as interface files make it: registered a turn after it awoke.
    dropView = make<DragAndDropView>(NSCoder{});
    dropView->setFrame({0, 0, 400, 300});
    dropView->awakeFromNib();
    VirtualScheduler::current().runUntilIdle();
    kit.window->setContentView(dropView);
    opener = make<Opener>();
    dropView->setDragAndDropDelegate(opener);
  }

  std::shared_ptr<NSPasteboard> pasteboardWith(const std::string& file)
  {
    auto pasteboard = std::make_shared<NSPasteboard>();
    pasteboard->writeURLs({(directory.path() / file).string()});
    return pasteboard;
  }

  TemporaryDirectory directory;
  KitWindow kit;
  std::shared_ptr<DragAndDropView> dropView;
  std::shared_ptr<Opener> opener;
};

TEST_F(DropFixture, AnEpubDragDimsAndOutlinesTheViewAndTheDropReachesTheDelegate)
{
  TestDrag drag(*kit.window, pasteboardWith("book.epub"));
  EXPECT_EQ(drag.moveTo(*dropView, {200, 150}), NSDragOperation::copy);
  EXPECT_TRUE(dropView->isReceivingDrag());
  EXPECT_DOUBLE_EQ(dropView->alphaValue(), 0.3);
  EXPECT_TRUE(drag.drop());
  EXPECT_EQ(opener->opened, std::vector<std::string>{(directory.path() / "book.epub").string()});
  EXPECT_FALSE(dropView->isReceivingDrag());
  EXPECT_DOUBLE_EQ(dropView->alphaValue(), 1.0);
}

TEST_F(DropFixture, OtherFilesADisabledViewAndAViewWithoutDelegateRefuseTheDrag)
{
  {
    TestDrag drag(*kit.window, pasteboardWith("paper.pdf"));
    EXPECT_EQ(drag.moveTo(*dropView, {200, 150}), NSDragOperation::none);
    EXPECT_DOUBLE_EQ(dropView->alphaValue(), 1.0);
    EXPECT_FALSE(drag.drop());
  }
  dropView->setDragAndDropDisabled(true);
  {
    TestDrag drag(*kit.window, pasteboardWith("book.epub"));
    EXPECT_EQ(drag.moveTo(*dropView, {200, 150}), NSDragOperation::none);
    EXPECT_FALSE(drag.drop());
  }
  dropView->setDragAndDropDisabled(false);
  opener.reset();
  {
    TestDrag drag(*kit.window, pasteboardWith("book.epub"));
    EXPECT_EQ(drag.moveTo(*dropView, {200, 150}), NSDragOperation::none);
    EXPECT_FALSE(dropView->isReceivingDrag());
  }
  EXPECT_TRUE(make<DragAndDropView>(NSRect{})->registeredDraggedTypes().empty()) << "made in code: never registered";
}

TEST_F(DropFixture, ALeavingDragRestoresTheView)
{
  TestDrag drag(*kit.window, pasteboardWith("book.epub"));
  drag.moveTo(*dropView, {10, 10});
  drag.leave();
  EXPECT_FALSE(dropView->isReceivingDrag());
  EXPECT_DOUBLE_EQ(dropView->alphaValue(), 1.0);
}

TEST_F(DropFixture, ImageViewsRelayDropsToTheirDropView)
{
  // Inside a controller whose view is the drop view: drops relay through the controller.
  auto controller = make<NSViewController>();
  controller->setView(dropView);
  auto cover = make<BasicImageView>(NSRect{10, 10, 100, 100});
  dropView->addSubview(cover);
  NSDraggingInfo info(pasteboardWith("book.epub"), {50, 50});
  EXPECT_TRUE(cover->relayDropToParent(info));
  EXPECT_EQ(cover->draggingEntered(info), NSDragOperation::copy);
  EXPECT_TRUE(dropView->isReceivingDrag());
  cover->draggingExited(&info);
  EXPECT_FALSE(dropView->isReceivingDrag());
  EXPECT_TRUE(cover->prepareForDragOperation(info));
  EXPECT_TRUE(cover->performDragOperation(info));
  EXPECT_EQ(opener->opened.size(), 1u);

  // Without a drop view above, or with a plain controller view, drops are refused.
  auto plainController = make<NSViewController>();
  plainController->setView(make<NSView>(NSRect{0, 0, 100, 100}));
  auto stray = make<BasicImageView>(NSRect{0, 0, 10, 10});
  plainController->view()->addSubview(stray);
  EXPECT_FALSE(stray->relayDropToParent(info));
  EXPECT_EQ(stray->draggingEntered(info), NSDragOperation::none);
  EXPECT_FALSE(stray->performDragOperation(info));

  // The relay view uses the target it was given instead.
  auto relay = make<DragAndDropRelayView>(NSRect{0, 0, 10, 10});
  EXPECT_FALSE(relay->prepareForDragOperation(info));
  EXPECT_EQ(relay->draggingEntered(info), NSDragOperation::none);
  relay->draggingExited(&info);
  relay->setViewForDragAndDrop(dropView);
  EXPECT_TRUE(relay->prepareForDragOperation(info));
  EXPECT_EQ(relay->draggingEntered(info), NSDragOperation::copy);
  EXPECT_TRUE(relay->performDragOperation(info));
  EXPECT_EQ(opener->opened.size(), 2u);
}

TEST(PreventInteractionView, TakesTheFirstClickOfAnInactiveWindowAndSwallowsEveryClick)
{
  KitWindow kit;
  auto below = kit.add(make<BasicView>(NSRect{0, 0, 100, 100}));
  auto blocker = kit.add(make<PreventInteractionView>(NSRect{0, 0, 100, 100}));
  int presses = 0;
  below->pressed().subscribe([&] { ++presses; });
  blocker->pressed().subscribe([&] { ++presses; });
  EXPECT_TRUE(blocker->acceptsFirstMouse(nullptr));
  TestEvents::click(*blocker, {50, 50});
  TestEvents::scroll(*blocker, {50, 50}, NSEventPhase::began, 0, -3);
  advanceClock(1);
  EXPECT_EQ(presses, 0);
}

TEST(ScrollWheelView, OnlyTheStartOfAGestureTurnsIntoLeftOrRight)
{
  KitWindow kit;
  auto view = kit.add(make<ScrollWheelView>(NSRect{0, 0, 200, 200}));
  std::vector<std::string> log;
  view->onScrollRight().subscribe([&] { log.push_back("right"); });
  view->onScrollLeft().subscribe([&] { log.push_back("left"); });
  struct Gesture {
    NSEventPhase phase;
    CGFloat dx, dy;
  };
  const Gesture gestures[] = {{NSEventPhase::began, -3, 0}, {NSEventPhase::changed, -3, 0},
                              {NSEventPhase::began, 2, -1}, {NSEventPhase::ended, 2, -1},
                              {NSEventPhase::began, 2, 0},  {NSEventPhase::none, -5, 0}};
  for (const auto& g : gestures)
    TestEvents::scroll(*view, {100, 100}, g.phase, g.dx, g.dy);
  EXPECT_EQ(log, (std::vector<std::string>{"right", "right", "left"}));
  EXPECT_TRUE(view->wantsScrollEventsForSwipeTracking(NSEventGestureAxis::horizontal));
  EXPECT_FALSE(view->wantsScrollEventsForSwipeTracking(NSEventGestureAxis::vertical));
  EXPECT_FALSE(make<NSView>(NSRect{})->wantsScrollEventsForSwipeTracking(NSEventGestureAxis::horizontal));
}

TEST(BackgroundImageView, AnImageThatFitsKeepsItsSizeOtherwiseItsLongerSideDecides)
{
  auto view = make<BackgroundImageView>(NSRect{0, 0, 100, 50});
  struct Case {
    NSSize image, drawn;
  };
  const Case cases[] = {{{80, 40}, {80, 40}},   {{200, 50}, {100, 25}}, {{40, 80}, {25, 50}},
                        {{120, 30}, {100, 25}}, {{60, 60}, {50, 50}},   {{300, 290}, {100, 96.6667}}};
  for (const auto& c : cases) {
    NSImage image(c.image);
    const NSSize drawn = view->imageDrawingSize(image);
    EXPECT_NEAR(drawn.width, c.drawn.width, 1e-3) << c.image.width << "x" << c.image.height;
    EXPECT_NEAR(drawn.height, c.drawn.height, 1e-3) << c.image.width << "x" << c.image.height;
  }
}

TEST(ArrowView, EachMoveIntoAWindowLaysOneMoreColouredBackgroundBehindEverything)
{
  auto countBackgrounds = [](NSView& frameView) {
    int count = 0;
    for (const auto& subview : frameView.subviews())
      count += std::dynamic_pointer_cast<ArrowColorBackgroundView>(subview) != nullptr;
    return count;
  };
  KitWindow kit;
  auto frameView = kit.window->contentView()->superview();
  ASSERT_TRUE(frameView);
  auto plain = make<ArrowView>(NSRect{0, 0, 50, 50});
  kit.add(plain);
  EXPECT_EQ(countBackgrounds(*frameView), 0);

  auto arrow = make<ArrowView>(NSRect{0, 0, 50, 50});
  arrow->setColorArrow(true);
  arrow->setArrowColor(paletteHexE65E15());
  kit.add(arrow);
  arrow->removeFromSuperview();
  kit.add(arrow);
  EXPECT_EQ(countBackgrounds(*frameView), 2);
  auto background = std::dynamic_pointer_cast<ArrowColorBackgroundView>(frameView->subviews().front());
  ASSERT_TRUE(background) << "behind all the frame view's other subviews";
  EXPECT_EQ(background->bgColor(), paletteHexE65E15());
  EXPECT_EQ(background->frame(), frameView->bounds());
  EXPECT_TRUE(background->autoresizingMask().contains(NSAutoresizingMaskOptions::width));
  EXPECT_TRUE(background->autoresizingMask().contains(NSAutoresizingMaskOptions::height));
}

} // namespace

namespace {

TEST(GradientViews, TheSlantedGradientRunsDiagonallyAboveARisingBottomEdge)
{
  KitWindow kit;
  auto slanted = kit.add(make<SlantedGradientView>(NSRect{10, 10, 200, 100}));
  const auto picture = FrameCapture::of(*slanted);
  // Rows run top down: the bottom edge is row 99 on the left and row 87 on the right.
  const CGColor bottomLeft = picture.pixel(2, 97);
  const CGColor topRight = picture.pixel(197, 2);
  EXPECT_GT(bottomLeft.blue, bottomLeft.red) << "starts in the blue";
  EXPECT_GT(topRight.red, topRight.blue) << "ends in the pink";
  EXPECT_GT(picture.pixel(197, 84).alpha, 0.9) << "inside, above the rise";
  EXPECT_LT(picture.pixel(197, 95).alpha, 0.1) << "below the risen right end: nothing drawn";
  EXPECT_GT(picture.pixel(3, 97).alpha, 0.9) << "the left end reaches the bottom";

  auto vertical = kit.add(make<GradientView>(NSRect{220, 10, 50, 100}));
  vertical->setStartingColor(fromHex("#FF0000"));
  vertical->setEndingColor(fromHex("#0000FF"));
  const auto bands = FrameCapture::of(*vertical);
  EXPECT_GT(bands.pixel(25, 2).red, 0.9) << "the starting colour at the top";
  EXPECT_GT(bands.pixel(25, 97).blue, 0.9) << "the ending colour at the bottom";
}

} // namespace
