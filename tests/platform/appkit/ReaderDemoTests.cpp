#include "KitTestSupport.h"
#include "demo/ReaderDemo.h"

#include "platform/appkit/controls/NSSlider.h"
#include "platform/appkit/controls/NSSplitView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include <filesystem>
#include <string>
#include <vector>

namespace {

int darkPixels(const FrameCapture& frame, NSRect area)
{
  int count = 0;
  for (int x = int(area.minX()); x < int(area.maxX()); ++x)
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
      count += frame.pixel(x, y).red < 0.35;
  return count;
}

TEST(ReaderDemo, ShowsContentsBesideThePageWithAPageSliderThatTurnsIt)
{
  ReaderDemo demo = makeReaderDemo("Middlemarch");
  demo.window->makeKeyAndOrderFront({});
  auto frame = FrameCapture::of(*demo.window);
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(frame.savePNG((dir / "demo-reader.png").c_str()));

  // The contents pane, a one-point divider, the page.
  EXPECT_EQ(demo.contents->frame(), (NSRect{0, 0, 150, 524}));
  EXPECT_EQ(demo.page->frame(), (NSRect{151, 0, 329, 524}));
  const CGColor contents = frame.pixel(100, 300);
  const CGColor divider = frame.pixel(150, 300);
  const CGColor page = frame.pixel(300, 300);
  EXPECT_NE(divider, contents);
  EXPECT_NE(divider, page);
  EXPECT_GT(contents.blue, contents.red) << "the contents pane is tinted";
  EXPECT_GT(darkPixels(frame, {14, 16, 80, 18}), 20) << "the contents heading";
  EXPECT_GT(darkPixels(frame, {175, 16, 120, 22}), 30) << "the book's title";
  EXPECT_GT(darkPixels(frame, {175, 52, 280, 60}), 100) << "the page's text";

  // Dragging the slider's knob turns the page while it moves.
  const NSRect knob = demo.slider->sliderCell()->knobRect(demo.slider->isFlipped());
  const NSPoint grab{knob.midX(), knob.midY()};
  TestEvents::drag(*demo.slider, grab, {grab.x + 130, grab.y}, 3);
  EXPECT_GT(demo.slider->doubleValue(), 96 + 100);
  EXPECT_EQ(demo.pageLabel->stringValue(),
            "Page " + std::to_string(long(demo.slider->doubleValue())) + " of 320");

  // Dragging the divider widens the contents and narrows the page.
  TestEvents::drag(*demo.split, {150, 300}, {200, 300}, 2);
  EXPECT_EQ(demo.contents->frame().width(), 200);
  EXPECT_EQ(demo.page->frame().minX(), 201);
  EXPECT_EQ(demo.page->frame().width(), 279);
}

TEST(ReaderDemo, TheScreenReaderFindsTheContentsTheDividerAndThePageSlider)
{
  ReaderDemo demo = makeReaderDemo("Middlemarch");
  demo.window->makeKeyAndOrderFront({});
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&demo.window->host());
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->childCount(), 1);
  QAccessibleInterface* group = window->child(0);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  std::vector<QAccessible::Role> roles;
  for (int i = 0; i < group->childCount(); ++i)
    roles.push_back(group->child(i)->role());
  // The contents group, the divider, then the page's elements lifted into the split view.
  ASSERT_GE(roles.size(), 4u);
  EXPECT_EQ(roles[0], QAccessible::Grouping);
  EXPECT_EQ(group->child(0)->text(QAccessible::Name), "Contents");
  EXPECT_EQ(roles[1], QAccessible::Splitter);
  EXPECT_EQ(group->child(1)->text(QAccessible::Value), "150");
  QAccessibleInterface* slider = nullptr;
  for (int i = 2; i < group->childCount(); ++i)
    if (group->child(i)->role() == QAccessible::Slider)
      slider = group->child(i);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->text(QAccessible::Name), "Page");
  EXPECT_EQ(slider->text(QAccessible::Value), "96");
}

} // namespace
