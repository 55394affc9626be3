#include "NavBarFixture.h"

#include "core/mac/controllers/Reader/NavBar/SliderTooltipViewController.h"
#include "core/mac/ui/popups/Popovers.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSPopover.h"

#include <gtest/gtest.h>

namespace {

enum KeyCode : std::uint16_t { leftArrow = 123, rightArrow = 124 };

class NavBarSliderTest : public NavBarTest {
protected:
  void openReady(const std::filesystem::path& file = labelledDemoBook())
  {
    open(file);
    deliverBookLabels();
    advance(NavBarSlider::enableDelay);
    settle();
    slider = bar->bookLocationSlider();
    values.clear();
    watch = slider->scrubberValue.asObservable().subscribe([this](float value) { values.push_back(value); });
  }
  void TearDown() override
  {
    watch.dispose();
    NavBarTest::TearDown();
  }

  // The window point over the slider's track at a fraction of its width.
  NSPoint at(double fraction) const
  {
    const auto bounds = slider->bounds();
    return slider->convertTo(NSPoint{bounds.origin.x + bounds.size.width * fraction,
                                     bounds.origin.y + bounds.size.height / 2},
                             nullptr);
  }
  void mouse(NSEventType type, double fraction)
  {
    detail::dispatchEvent(*window, NSEvent::mouseEvent(type, at(fraction), {}, 0, window, 1));
  }
  void key(std::uint16_t code)
  {
    detail::dispatchEvent(*window, NSEvent::keyEvent(NSEventType::keyDown, {}, 0, window, "", "", false, code));
  }
  std::string bubble() const { return slider->currentlyShowingTooltip(); }

  std::shared_ptr<NavBarSlider> slider;
  std::vector<float> values;
  Disposable watch;
};

} // namespace

TEST_F(NavBarSliderTest, NothingHappensInTheFirstTwoSeconds)
{
  open();
  const auto slider = bar->bookLocationSlider();
  // As the bar configures it when a book opens.
  slider->configure(readerViewModel, viewer, delegate, container);
  EXPECT_FALSE(slider->isEnabled());
  advance(NavBarSlider::enableDelay - 0.1);
  EXPECT_FALSE(slider->isEnabled());
  advance(0.1);
  EXPECT_TRUE(slider->isEnabled());
}

TEST_F(NavBarSliderTest, ADragPublishesEveryStepNamesThePlaceAndMovesTheViewerOnReleaseOnly)
{
  openReady();
  const auto before = viewer->currentLocation()->getCFI();
  mouse(NSEventType::leftMouseDown, 0.2);
  EXPECT_TRUE(slider->scrubbing.value());
  for (const double step : {0.3, 0.4, 0.5})
    mouse(NSEventType::leftMouseDragged, step);
  settle();
  EXPECT_GE(values.size(), 3u);
  EXPECT_EQ(viewer->currentLocation()->getCFI(), before) << "the viewer waits for the release";
  EXPECT_NE(bubble().find(" | Page "), std::string::npos) << bubble();
  const auto labels = bookPageLabels();
  const auto n = labels.size();
  const auto expected = labels[std::min(n - 1, std::size_t(double(n) * double(values.back())))];
  EXPECT_NE(bubble().find("Page " + expected.first), std::string::npos) << bubble();

  mouse(NSEventType::leftMouseUp, 0.5);
  settle();
  EXPECT_FALSE(slider->scrubbing.value());
  EXPECT_TRUE(slider->scrubberReleased.value());
  EXPECT_EQ(viewer->currentLocation()->getCFI(), expected.second->getCFI());
}

TEST_F(NavBarSliderTest, AClickOnTheTrackMovesTheViewerOnMouseUp)
{
  openReady();
  mouse(NSEventType::leftMouseDown, 0.75);
  mouse(NSEventType::leftMouseUp, 0.75);
  settle();
  const auto labels = bookPageLabels();
  const auto index = std::min(labels.size() - 1, std::size_t(double(labels.size()) * double(values.back())));
  EXPECT_GT(values.back(), 0.5F);
  EXPECT_EQ(viewer->currentLocation()->getCFI(), labels[index].second->getCFI());
}

TEST_F(NavBarSliderTest, ArrowKeysMoveTheViewerAtOnceAndTheSliderIsFocusedAgainASecondLater)
{
  openReady();
  ASSERT_TRUE(window->makeFirstResponder(slider));
  const auto before = viewer->currentLocation()->getCFI();
  // A twentieth of the range a press: three reach the second of the book's ten labels.
  for (int press = 0; press < 3; ++press)
    key(rightArrow);
  advance(0.3);
  EXPECT_FLOAT_EQ(values.back(), 0.15F);
  EXPECT_NE(viewer->currentLocation()->getCFI(), before);
  window->makeFirstResponder(viewer->view());
  advance(NavBarSlider::refocusDelay);
  settle();
  EXPECT_EQ(window->firstResponder(), std::static_pointer_cast<NSResponder>(slider));
}

TEST_F(NavBarSliderTest, RightToLeftTheBookStartsAtTheMaximum)
{
  openReady();
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  bar->goToBookStart();
  EXPECT_EQ(slider->doubleValue(), slider->maxValue());
  EXPECT_TRUE(bar->isAtBookStart());
  EXPECT_EQ(values.back(), 0.0F);
  slider->setDoubleValue(0.25);
  slider->handleAction();
  EXPECT_FLOAT_EQ(values.back(), 0.75F);
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
}

TEST_F(NavBarSliderTest, TheHoverBubbleShowsOnTheKnobOnlyAfterTheFirstPage)
{
  open();
  const auto slider = bar->bookLocationSlider();
  slider->setLocationTooltip("4", "Chapter One");
  const auto knob = slider->sliderCell()->knobRect(false);
  const auto overKnob = slider->convertTo(NSPoint{knob.origin.x + knob.size.width / 2, knob.origin.y + 2}, nullptr);
  const auto away = slider->convertTo(NSPoint{knob.origin.x + knob.size.width + 60, knob.origin.y + 2}, nullptr);
  // The slider lies well right of the window's left edge: the test is in its own coordinates.
  ASSERT_GT(overKnob.x - knob.origin.x, 100);
  const auto moved = [&](NSPoint point) { return NSEvent::mouseEvent(NSEventType::mouseMoved, point, {}, 0, window, 0); };
  EXPECT_TRUE(slider->isMouseOverKnob(moved(overKnob)));
  EXPECT_FALSE(slider->isMouseOverKnob(moved(away)));

  // Before a page has loaded, nothing.
  auto fresh = make<NavBarSlider>(NSRect{0, 0, 200, 24});
  fresh->setLocationTooltip("4", "Chapter One");
  fresh->showTooltip();
  EXPECT_TRUE(fresh->currentlyShowingTooltip().empty());

  ASSERT_TRUE(slider->shouldShowToolTip());
  slider->mouseMoved(moved(overKnob));
  EXPECT_EQ(slider->currentlyShowingTooltip(), "Chapter One | Page 4");
  ASSERT_TRUE(slider->currentPopup()->popover());
  EXPECT_TRUE(slider->currentPopup()->popover()->isShown());
  slider->mouseMoved(moved(away));
  EXPECT_TRUE(slider->currentlyShowingTooltip().empty());
  EXPECT_FALSE(slider->currentPopup()->popover()->isShown());
  EXPECT_EQ(slider->currentMinWidth(), NavBarSlider::startMinWidth);

  // A jump elsewhere while the bubble shows (from the contents, by the keys): the bubble
  // no longer names the old place; on the knob again it names the new one.
  slider->mouseMoved(moved(overKnob));
  ASSERT_EQ(slider->currentlyShowingTooltip(), "Chapter One | Page 4");
  slider->setLocationTooltip("90", "Part Three");
  EXPECT_TRUE(slider->currentlyShowingTooltip().empty());
  EXPECT_FALSE(slider->currentPopup()->popover()->isShown());
  slider->mouseMoved(moved(overKnob));
  EXPECT_EQ(slider->currentlyShowingTooltip(), "Part Three | Page 90");
  slider->setLocationTooltip("90", "Part Three");
  EXPECT_EQ(slider->currentlyShowingTooltip(), "Part Three | Page 90") << "the same place keeps it";
}

TEST_F(NavBarSliderTest, TheBubbleGoesHalfASecondAfterAContentDragEnds)
{
  openReady();
  slider->setLocationTooltip("", "Chapter One");
  slider->showTooltip();
  ASSERT_TRUE(slider->currentPopup()->popover()->isShown());
  bool began = false;
  auto watchBegin = container->willBeginScrollDragging.sink([&](const NSPoint&) { began = true; });
  delegate->userWillBeginScrollDragging(NSPoint{10, 10});
  EXPECT_TRUE(began);
  EXPECT_TRUE(container->didBeginScrollDrag);
  delegate->userDidEndScrollDragging(NSPoint{10, 30}, NSSize{400, 300});
  EXPECT_FALSE(container->didBeginScrollDrag);
  advance(NavBarSlider::hideDelay - 0.1);
  EXPECT_TRUE(slider->currentPopup()->popover()->isShown());
  advance(0.1);
  settle();
  EXPECT_FALSE(slider->currentPopup()->popover()->isShown());
}
