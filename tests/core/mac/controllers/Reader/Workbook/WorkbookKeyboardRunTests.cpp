// The keyboard's way through the workbook panel under full keyboard access: from the
// close button into the tabs and the bookmark list, through a row's title and delete
// buttons, out of the list both ways, and Return on a row.
#include "WorkbookFixture.h"

#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"

namespace {

struct WorkbookKeyboardAccess {
  WorkbookKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true); }
  ~WorkbookKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false); }
};

// Where the keyboard focus is, in the workbook's terms.
std::string workbookPlace(const WorkbookReader& reader)
{
  auto& workbook = reader.workbook();
  auto view = std::dynamic_pointer_cast<NSView>(reader.window()->firstResponder());
  if (!view)
    return "window";
  if (view == workbook.workbookViewController()->closePanelButton())
    return "close";
  const auto& tab = reader.tab();
  if (view == tab.headerButton())
    return "add";
  if (view == tab.scrollView()->verticalScroller())
    return "scroller";
  for (auto each = view; each; each = each->superview()) {
    if (const auto row = std::dynamic_pointer_cast<BookmarkItemCellView>(each)) {
      const auto index = std::to_string(reader.table().row(row.get()));
      if (view == row->titleButton())
        return "title " + index;
      if (view == row->deleteButton())
        return "delete " + index;
      return "row " + index;
    }
    if (each == tab.table())
      return "table";
    if (each == workbook.tabbedViewController()->view())
      return "tabs";
  }
  if (const auto book = reader.coordinator->bookViewController.lock(); book && view == book->bottomBox())
    return "bottom tools";
  return "other";
}

std::vector<std::string> walk(const WorkbookReader& reader, int steps, NSEventModifierFlags modifiers = {})
{
  std::vector<std::string> places{workbookPlace(reader)};
  for (int i = 0; i < steps; ++i) {
    TestEvents::pressKey(*reader.window(), NSKeyCode::tab, modifiers);
    places.push_back(workbookPlace(reader));
  }
  return places;
}

std::string joined(const std::vector<std::string>& places)
{
  std::string text;
  for (const auto& each : places)
    text += (text.empty() ? "" : ", ") + each;
  return text;
}

} // namespace

TEST(WorkbookKeyboardRun, TabWalksFromTheCloseButtonThroughTheTabsIntoTheList)
{
  WorkbookKeyboardAccess access;
  WorkbookReader reader;
  reader.openPanel();
  reader.workbook().tabbedViewController()->selectTab(2);
  reader.bookmarkPages({1, 2});
  ApplicationRun::advance(1.0);
  ASSERT_EQ(workbookPlace(reader), "close");
  const auto forward = walk(reader, 12);
  SCOPED_TRACE(joined(forward));
  const auto at = [&](const std::string& name) { return std::find(forward.begin(), forward.end(), name); };
  ASSERT_NE(at("tabs"), forward.end());
  ASSERT_NE(at("title 0"), forward.end());
  EXPECT_LT(at("tabs"), at("title 0"));
  ASSERT_NE(at("title 0") + 1, forward.end());
  EXPECT_EQ(*(at("title 0") + 1), "delete 0") << "the title, then the delete button";
  reader.table().cellView(0, true);
  TestEvents::pressKey(*reader.window(), NSKeyCode::tab);
  ASSERT_EQ(workbookPlace(reader), "delete 0");
  EXPECT_EQ(reader.row(0)->deleteButton()->image(), reader.row(0)->deleteImage()) << "its icon shows on focus";
}

TEST(WorkbookKeyboardRun, ReturnVisitsTheFocusedRow)
{
  WorkbookKeyboardAccess access;
  WorkbookReader reader;
  reader.openPanel();
  reader.workbook().tabbedViewController()->selectTab(2);
  reader.bookmarkPages({1, 2});
  ApplicationRun::advance(1.0);
  reader.table().cellView(1, true);
  ASSERT_EQ(workbookPlace(reader), "title 1");
  TestEvents::pressKey(*reader.window(), NSKeyCode::returnKey);
  EXPECT_EQ(reader.tab().currentSelectedRow(), std::optional<long>(1)) << "Return visits the row";
}

TEST(WorkbookKeyboardRun, TabLeavesTheListPastADisabledScrollerAndShiftTabLeavesBeforeIt)
{
  WorkbookKeyboardAccess access;
  WorkbookReader reader;
  reader.openPanel();
  reader.bookmarkPages({1, 2});
  ApplicationRun::advance(1.0);
  const auto scroller = reader.tab().scrollView()->verticalScroller();
  ASSERT_TRUE(scroller);
  ASSERT_FALSE(scroller->isEnabled()) << "two rows fit";

  // Past the list, the panel and the split view, the reader's bottom tools come next.
  reader.table().cellView(0, true);
  EXPECT_EQ(joined(walk(reader, 2)), "title 0, delete 0, bottom tools");
  // Before the list, the tab's add button.
  reader.table().cellView(0, true);
  EXPECT_EQ(joined(walk(reader, 1, NSEventModifierFlags::shift)), "title 0, add");
}
