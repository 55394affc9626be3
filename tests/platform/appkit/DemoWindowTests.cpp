#include "KitTestSupport.h"
#include "demo/DemoWindow.h"

#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGradient.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace demo_window_tests {

namespace {

bool near(const CGColor& a, const CGColor& b, double tolerance = 0.05)
{
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

int darkPixels(const FrameCapture& frame, NSRect area)
{
  int count = 0;
  for (int x = int(area.minX()); x < int(area.maxX()); ++x)
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
      count += frame.pixel(x, y).red < 0.35;
  return count;
}

TEST(DemoWindow, IsLaidOutAsBuiltAndLooksTheWayItShould)
{
  Demo demo = makeDemo();
  auto frame = FrameCapture::of(*demo.window);
  const auto picture = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "demo-window.png";
  ASSERT_TRUE(frame.savePNG(picture.c_str())) << picture;
  ASSERT_EQ(frame.width(), 480);
  ASSERT_EQ(frame.height(), 524);

  // Geometry in window coordinates (origin bottom left).
  EXPECT_EQ(demo.scrollView->convertTo(demo.scrollView->bounds(), nullptr), NSMakeRect(20, 68, 440, 260));
  EXPECT_EQ(demo.table->numberOfRows(), demoBookCount);
  const NSRect clip = demo.scrollView->contentView()->frame();
  EXPECT_EQ(clip, NSMakeRect(1, 1, 423, 258)) << "inside the border, beside the scroller";
  EXPECT_EQ(demo.scrollView->documentVisibleRect(), NSMakeRect(0, 0, 423, 258)) << "the list starts at its top";
  auto firstRow = demo.table->view(0, 0, false)->superview();
  EXPECT_EQ(firstRow->convertTo(firstRow->bounds(), nullptr), NSMakeRect(21, 301, 423, 26));
  EXPECT_TRUE(demo.scrollView->verticalScroller()->isEnabled());
  EXPECT_FALSE(demo.scrollView->verticalScroller()->isHidden());
  EXPECT_EQ(demo.open->convertTo(demo.open->bounds(), nullptr), NSMakeRect(384, 14, 76, 24));
  EXPECT_EQ(demo.search->currentEditor()->superview(), demo.search) << "the field edits in place";
  EXPECT_GT(demo.heading->frame().width(), 50);
  EXPECT_LT(demo.heading->frame().width(), 120);

  // A few pixels (top-left origin).
  const CGColor accent = NSColor::controlAccentColor()->cgColor();
  EXPECT_TRUE(near(frame.pixel(388, 490), accent)) << "the default button";
  EXPECT_FALSE(near(frame.pixel(304, 490), accent)) << "Cancel is a plain button";
  EXPECT_TRUE(near(frame.pixel(300, 152), accent)) << "the bar up to 60 percent";
  EXPECT_FALSE(near(frame.pixel(400, 152), accent));
  EXPECT_TRUE(near(frame.pixel(25, 178), {0.55, 0.12, 0.15, 1}, 0.08)) << "the cover's dark foot";
  EXPECT_TRUE(near(frame.pixel(25, 56), {0.85, 0.35, 0.2, 1}, 0.08)) << "the cover's light head";
  EXPECT_TRUE(near(frame.pixel(130, 95), accent)) << "the check box is on";
  EXPECT_GT(darkPixels(frame, {20, 16, 80, 20}), 40) << "the heading";
  EXPECT_GT(darkPixels(frame, {28, 200, 120, 22}), 20) << "the first row's title";
  const CGColor selected = frame.pixel(300, 196 + 2 * 26 + 13);
  const CGColor plain = frame.pixel(300, 196 + 4 * 26 + 13);
  EXPECT_LT(selected.red, plain.red - 0.03) << "the selected row is shaded";
  EXPECT_TRUE(near(frame.pixel(200, 50), {0.5 + accent.red / 2, 0.5 + accent.green / 2, 0.5 + accent.blue / 2, 1},
                   0.08))
      << "the focus ring around the search field";
  const CGColor knob = frame.pixel(452, 210);
  const CGColor slot = frame.pixel(452, 420);
  EXPECT_LT(knob.red, slot.red - 0.1) << "the scroller's short knob at the top";

  // The wheel moves down the long list; the last row can be reached.
  TestEvents::scroll(*demo.table, {100, 100}, NSEventPhase::changed, 0, -3, false);
  EXPECT_EQ(demo.scrollView->documentVisibleRect().minY(), 30);
  demo.table->scrollRowToVisible(demoBookCount - 1);
  EXPECT_EQ(demo.scrollView->documentVisibleRect().maxY(), demo.table->rect(demoBookCount - 1).maxY());
  auto scrolled = FrameCapture::of(*demo.window);
  const auto scrolledPicture = picture.parent_path() / "demo-window-scrolled.png";
  EXPECT_TRUE(scrolled.savePNG(scrolledPicture.c_str()));
  EXPECT_GT(darkPixels(scrolled, {28, 196 + 258 - 24, 120, 22}), 20) << "the last row's title at the bottom";
}

// What a screen reader finds: each element below the window with its role and name.
struct Found {
  QAccessible::Role role;
  std::string name;
  int depth;
  QAccessibleInterface* element;
};

void walk(QAccessibleInterface* parent, int depth, std::vector<Found>& found)
{
  for (int i = 0; i < parent->childCount(); ++i) {
    QAccessibleInterface* child = parent->child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent(), parent) << "every child knows its parent";
    found.push_back({child->role(), child->text(QAccessible::Name).toStdString(), depth, child});
    walk(child, depth + 1, found);
  }
}

TEST(DemoWindow, TheScreenReaderFindsEveryControlWithItsRoleAndLabel)
{
  Demo demo = makeDemo();
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&demo.window->host());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Library");
  EXPECT_TRUE(window->state().active);
  std::vector<Found> found;
  walk(window, 0, found);

  std::vector<std::pair<QAccessible::Role, std::string>> controls;
  for (const auto& element : found)
    if (element.depth == 0)
      controls.emplace_back(element.role, element.name);
  using P = std::pair<QAccessible::Role, std::string>;
  EXPECT_EQ(controls, (std::vector<P>{{QAccessible::StaticText, "Library"},
                                      {QAccessible::Graphic, "Cover of Middlemarch"},
                                      {QAccessible::StaticText, "Search:"},
                                      {QAccessible::EditableText, "Search"},
                                      {QAccessible::CheckBox, "Open books in a new window"},
                                      {QAccessible::StaticText, "Downloading 3 of 5"},
                                      {QAccessible::ProgressBar, ""},
                                      {QAccessible::Pane, ""},
                                      {QAccessible::Grouping, ""},
                                      {QAccessible::Button, "Cancel"},
                                      {QAccessible::Button, "Open"}}));

  auto at = [&](QAccessible::Role role, const std::string& name) {
    for (const auto& element : found)
      if (element.role == role && element.name == name)
        return element.element;
    ADD_FAILURE() << "no element " << name;
    return found.front().element;
  };
  EXPECT_TRUE(at(QAccessible::CheckBox, "Open books in a new window")->state().checked);
  EXPECT_TRUE(at(QAccessible::EditableText, "Search")->state().focused) << "the search field has the keyboard";
  EXPECT_EQ(at(QAccessible::ProgressBar, "")->text(QAccessible::Value), "60");
  // The rows of the table, each with its title; the third is selected.
  QAccessibleInterface* table = at(QAccessible::Table, "");
  // The rows made: those in and near the visible rectangle of the scroll view.
  ASSERT_EQ(table->childCount(), demo.table->numberOfMadeRows());
  ASSERT_GE(table->childCount(), 10);
  for (int row = 0; row < 10; ++row) {
    QAccessibleInterface* rowElement = table->child(row);
    EXPECT_EQ(rowElement->role(), QAccessible::Row);
    EXPECT_EQ(rowElement->state().selected, row == 2) << row;
    ASSERT_EQ(rowElement->childCount(), 1);
    EXPECT_EQ(rowElement->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(rowElement->child(0)->text(QAccessible::Name).toStdString(), demoTitles[std::size_t(row)]);
  }
  // Frames on the screen agree with where the widgets are.
  QWidget& open = demo.open->widget();
  EXPECT_EQ(at(QAccessible::Button, "Open")->rect(), QRect(open.mapToGlobal(QPoint(0, 0)), open.size()));
}

} // namespace

}  // namespace demo_window_tests
