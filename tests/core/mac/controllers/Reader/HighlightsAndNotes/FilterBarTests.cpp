// The filter bar of the Highlights & Notes tab and its more-highlighters popup: which
// swatches fit, the filter transitions with their texts and announcements, the list
// they narrow, hover feedback, and the popup's grid.
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsHighlightFilterNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/FilterOverflowViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/FiltersViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/HighlighterButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/AnnotationsFilterViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightListSection.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/reactive/CurrentValueSubject.h"

#include "HighlightsListFixtures.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/HighlighterUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace filter_bar_tests {

using namespace highlights;

namespace {

void settle() { VirtualScheduler::current().runUntilIdle(); }

// A highlighter of the list; choosing an active one is recorded by the framework only.
class Listed : public JQHighlighter {
public:
  Listed(std::string guid, std::string label, bool subscribed = false)
      : JQHighlighter(Fields{std::move(guid), std::move(label), {}, true, false, subscribed}, {})
  {
  }
  void makeActive() override {}
  std::string getHexColor() const override { return "#f4ed75"; }
  std::string getDarkHexColor() const override { return "#c9b800"; }
};

HighlighterList listed(int count)
{
  HighlighterList list;
  for (int i = 1; i <= count; ++i)
    list.push_back(std::make_shared<Listed>("h" + std::to_string(i), "Topic " + std::to_string(i)));
  return list;
}

bool announced(const std::string& text)
{
  const auto all = AnnouncementLog::announcements();
  return !all.empty() && all.back() == text;
}

// The tab with its bar in a window of the given width, over a book whose highlights
// carry the highlighters h1 and h2, one with a note.
struct Bar {
  explicit Bar(CGFloat width = 340, int highlighters = 5)
      : book(std::make_shared<HighlightsBook>(chapters({"One", "Two"}))), delivered(listed(highlighters))
  {
    registerUIKitScenes();
    registerWorkbookScenes();
    AnnouncementLog::clear();
    book->highlights.send(collection({{7, 1, "h1"}, {8, 1, "h2", "a note"}, {9, 2, "h1"}}));
    bookViewModel = std::make_shared<BookViewModel>(book);
    toc = TableOfContentsViewModel2::make(book);
    model = make<WorkbookAnnotationsViewModel_V2>(book, toc, nullptr, nullptr);
    user = userWithHighlighters(delivered);
    tab = instantiateControllerOrFail<WorkbookAnnotationsViewController>(*make<NSStoryboard>("Workbook"));
    tab->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{0, 0, width, 700});
    tab->view()->setFrame({0, 0, width, 700});
    window->contentView()->addSubview(tab->view());
    window->makeKeyAndOrderFront({});
    tab->populate(bookViewModel, model, nullptr, user, nullptr);
    settle();
    window->layoutIfNeeded();
  }
  FiltersViewController& bar() const { return *tab->filtersVC(); }
  std::string text() const { return bar().selectedHighlightTextField()->stringValue(); }
  std::vector<std::int32_t> listedIds() const
  {
    std::vector<std::int32_t> ids;
    for (const auto& section : tab->contentData())
      for (const auto& item : section->items)
        ids.push_back(item->id);
    return ids;
  }
  void press(std::size_t swatch) const
  {
    bar().buttons().at(swatch)->performClick({});
    settle();
  }

  std::shared_ptr<HighlightsBook> book;
  CurrentValueSubject<HighlighterList> delivered;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<TableOfContentsViewModel2> toc;
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> model;
  std::shared_ptr<UserViewModel> user;
  std::shared_ptr<WorkbookAnnotationsViewController> tab;
  std::shared_ptr<NSWindow> window;
};

} // namespace

TEST(FilterBar, StartsWithoutAFilterAndShowsTheSwatchesThatFit)
{
  struct Case {
    CGFloat width;
    int highlighters;
    int shown;
    CGFloat groupWidth;
    bool overflow;
  };
  // The swatches get the view's width less 207 points, 46 points each.
  for (const Case& c : {Case{337, 5, 2, 138, true}, Case{337, 2, 2, 92, false}, Case{600, 5, 4, 184, true},
                        Case{600, 4, 4, 184, false}, Case{240, 3, 0, 46, true}, Case{600, 0, 0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.highlighters << " highlighters");
    Bar bar(c.width, c.highlighters);
    EXPECT_EQ(bar.bar().shownCount(), c.shown);
    EXPECT_EQ(bar.bar().colorsGroupWidthConstraint()->constant(), c.groupWidth);
    EXPECT_EQ(!bar.bar().overflowButton()->isHidden(), c.overflow);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(!bar.bar().buttons()[i]->isHidden(), i < c.shown) << "swatch " << i;
    EXPECT_FALSE(bar.bar().notesButton()->isHidden());
    EXPECT_TRUE(bar.bar().clearFiltersButton()->isHidden());
    EXPECT_EQ(bar.text(), "Filter by highlighter");
    EXPECT_TRUE(announced("Showing all highlights"));
    if (c.shown > 0) {
      EXPECT_EQ(bar.bar().buttons()[0]->toolTip(), "Show only the “Topic 1” highlights");
      EXPECT_EQ(bar.bar().buttons()[0]->highlighter()->getGUID(), "h1");
    }
  }
}

TEST(FilterBar, WithAFilterOnNoControlOfTheBarLiesOverAnother)
{
  // Widths where the swatches stop short of four and where four fit; a filter on shows Clear.
  for (const CGFloat width : {CGFloat(240), CGFloat(300), CGFloat(337), CGFloat(360), CGFloat(400), CGFloat(600)}) {
    for (const bool byNotes : {true, false}) {
      SCOPED_TRACE(testing::Message() << width << " wide, filtered by " << (byNotes ? "notes" : "a highlighter"));
      Bar bar(width, 6);
      if (byNotes) {
        bar.bar().notesButton()->performClick({});
        settle();
      } else if (bar.bar().shownCount() > 0) {
        bar.press(0);
      } else {
        continue;
      }
      bar.window->layoutIfNeeded();
      ASSERT_FALSE(bar.bar().clearFiltersButton()->isHidden());
      std::vector<std::pair<std::string, NSRect>> shown;
      const auto add = [&](const std::string& name, const std::shared_ptr<NSView>& view) {
        if (!view->isHidden())
          shown.push_back({name, view->convertTo(view->bounds(), nullptr)});
      };
      for (std::size_t i = 0; i < bar.bar().buttons().size(); ++i)
        add("swatch " + std::to_string(i), bar.bar().buttons()[i]);
      add("more", bar.bar().overflowButton());
      add("notes", bar.bar().notesButton());
      add("Clear", bar.bar().clearFiltersButton());
      add("add", bar.bar().addHighlighterButton());
      const NSRect whole = bar.bar().view()->convertTo(bar.bar().view()->bounds(), nullptr);
      for (std::size_t a = 0; a < shown.size(); ++a) {
        const NSRect& r = shown[a].second;
        EXPECT_TRUE(r.minX() >= whole.minX() && r.maxX() <= whole.maxX()) << shown[a].first << " inside the bar";
        for (std::size_t b = a + 1; b < shown.size(); ++b)
          EXPECT_FALSE(shown[a].second.intersects(shown[b].second)) << shown[a].first << " over " << shown[b].first;
      }
    }
  }
}

TEST(FilterBar, EachChoiceNarrowsTheListAndTheBarNamesIt)
{
  Bar bar(600, 5);
  EXPECT_EQ(bar.listedIds(), (std::vector<std::int32_t>{7, 8, 9}));

  bar.bar().notesButton()->performClick({});
  settle();
  EXPECT_TRUE(bar.bar().isFilteredByNotes());
  EXPECT_EQ(bar.listedIds(), (std::vector<std::int32_t>{8}));
  EXPECT_EQ(bar.text(), "Filter by: Highlights with notes");
  EXPECT_EQ(bar.bar().notesButton()->toolTip(), "Show highlights with and without notes");
  EXPECT_EQ(bar.bar().notesButton()->image(), bar.bar().selectedNoteImage());
  EXPECT_FALSE(bar.bar().clearFiltersButton()->isHidden());
  EXPECT_TRUE(announced("Showing only highlights with notes"));

  // From the notes filter to a highlighter: the notes button returns, the swatch is ringed.
  const auto plain = bar.bar().buttons()[0]->image();
  bar.press(0);
  EXPECT_FALSE(bar.bar().isFilteredByNotes());
  ASSERT_TRUE(bar.bar().filteredByHighlighter());
  EXPECT_EQ(bar.bar().filteredByHighlighter()->getGUID(), "h1");
  EXPECT_EQ(bar.listedIds(), (std::vector<std::int32_t>{7, 9}));
  EXPECT_EQ(bar.text(), "Filter by: Topic 1");
  EXPECT_EQ(bar.bar().notesButton()->toolTip(), "Show only highlights with notes");
  EXPECT_EQ(bar.bar().notesButton()->image(), bar.bar().unSelectedNoteImage());
  EXPECT_NE(bar.bar().buttons()[0]->image(), plain) << "the filtered swatch is drawn with its ring";
  EXPECT_TRUE(announced("Showing only the “Topic 1” highlights"));

  bar.press(1);
  EXPECT_EQ(bar.bar().filteredByHighlighter()->getGUID(), "h2");
  EXPECT_EQ(bar.listedIds(), (std::vector<std::int32_t>{8}));

  // The filtered swatch again removes the filter.
  bar.press(1);
  EXPECT_FALSE(bar.bar().filteredByHighlighter());
  EXPECT_EQ(bar.listedIds(), (std::vector<std::int32_t>{7, 8, 9}));
  EXPECT_EQ(bar.text(), "Filter by highlighter");
  EXPECT_TRUE(bar.bar().clearFiltersButton()->isHidden());
  EXPECT_TRUE(announced("Showing all highlights"));

  // Highlighter, then notes: the ring goes and the notes filter is on; Clear ends it.
  bar.press(0);
  bar.bar().notesButton()->performClick({});
  settle();
  EXPECT_TRUE(bar.bar().isFilteredByNotes());
  EXPECT_FALSE(bar.bar().filteredByHighlighter());
  bar.bar().clearFiltersButton()->performClick({});
  settle();
  EXPECT_FALSE(bar.bar().isFilteredByNotes());
  EXPECT_FALSE(bar.tab->isFilteredByNotes());
  EXPECT_EQ(bar.listedIds(), (std::vector<std::int32_t>{7, 8, 9}));
}

TEST(FilterBar, TheEmptyScreensClearFilterResetsTheBar)
{
  Bar bar(600, 5);
  bar.press(2); // Topic 3 marks nothing
  EXPECT_FALSE(bar.tab->filteredNullView()->isHidden());
  EXPECT_FALSE(bar.tab->filtersView()->isHidden()) << "the bar stays above the empty screen";
  bar.tab->annotationsHighlightNullVC()->clearFiltersButton()->performClick({});
  settle();
  EXPECT_FALSE(bar.bar().filteredByHighlighter());
  EXPECT_EQ(bar.text(), "Filter by highlighter");
  EXPECT_TRUE(bar.bar().clearFiltersButton()->isHidden());
  EXPECT_EQ(bar.listedIds(), (std::vector<std::int32_t>{7, 8, 9}));
}

TEST(FilterBar, HoveringASwatchShowsItsLabelUntilThePointerLeaves)
{
  Bar bar(600, 5);
  bar.press(0);
  auto& swatch = *bar.bar().buttons()[1];
  bar.bar().highlighterButtonEntered(swatch);
  EXPECT_EQ(bar.text(), "Topic 2");
  EXPECT_EQ(swatch.borderWidth(), 3);
  bar.bar().highlighterButtonExited(swatch);
  EXPECT_EQ(bar.text(), "Filter by: Topic 1");
  EXPECT_EQ(swatch.borderWidth(), 0);

  // A swatch without a highlighter changes nothing on entry; leaving restores the text.
  auto empty = make<HighlighterButton>(NSRect{0, 0, 36, 36});
  bar.bar().highlighterButtonEntered(*empty);
  EXPECT_EQ(bar.text(), "Filter by: Topic 1");
}

TEST(FilterBar, ANewListKeepsTheFilterAndAPressGoesByTheIndexAtThatTime)
{
  Bar bar(600, 5);
  bar.press(0);
  bar.delivered.send({listed(5)[3], listed(5)[0]}); // Topic 4, Topic 1
  settle();
  EXPECT_EQ(bar.bar().filteredByHighlighter()->getGUID(), "h1") << "the filter stays";
  EXPECT_EQ(bar.bar().shownCount(), 2);
  EXPECT_TRUE(bar.bar().buttons()[2]->isHidden());
  bar.press(0);
  EXPECT_EQ(bar.bar().filteredByHighlighter()->getGUID(), "h4");
}

TEST(FilterBar, ThePopupListsTheRestAndAChoiceFiltersAndClosesIt)
{
  Bar bar(337, 5);
  ASSERT_EQ(bar.bar().shownCount(), 2);
  bar.bar().overflowButton()->performClick({});
  settle();
  auto popup = bar.bar().currentPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->title(), "More highlighters Menu");
  const auto& overflow = bar.bar().filterOverflowVC();
  ASSERT_EQ(overflow->highlightButtons().size(), 3u);
  EXPECT_EQ(overflow->highlightButtons()[0]->highlighter()->getGUID(), "h3");
  EXPECT_EQ(overflow->selectedHighlightTextField()->stringValue(), "Filter by highlighter");
  auto shown = popup->windowController() ? popup->windowController()->window() : nullptr;
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isVisible());

  // Hover in the popup shows the label in both fields.
  bar.bar().highlighterButtonEntered(*overflow->highlightButtons()[1]);
  EXPECT_EQ(bar.text(), "Topic 4");
  EXPECT_EQ(overflow->selectedHighlightTextField()->stringValue(), "Topic 4");
  bar.bar().highlighterButtonExited(*overflow->highlightButtons()[1]);

  overflow->highlightButtons()[2]->performClick({});
  settle();
  EXPECT_EQ(bar.bar().filteredByHighlighter()->getGUID(), "h5");
  EXPECT_EQ(overflow->selectedHighlightTextField()->stringValue(), "Filter by: Topic 5");
  EXPECT_FALSE(shown->isVisible()) << "a choice closes the popup";

  // Opened again: the filtered one is ringed, and choosing it removes the filter.
  bar.bar().showOverflowPopup();
  settle();
  ASSERT_EQ(overflow->highlightButtons().size(), 3u) << "replaced, not added to";
  EXPECT_EQ(overflow->highlightersView()->subviews().size(), 3u);
  overflow->highlightButtons()[2]->performClick({});
  settle();
  EXPECT_FALSE(bar.bar().filteredByHighlighter());
  EXPECT_TRUE(announced("Showing all highlights"));
}

TEST(FilterBar, AFilteredHighlighterDeletedKeepsTheFilterAndItsHighlights)
{
  Bar bar(600, 5);
  bar.press(0);
  bar.delivered.send({listed(5)[1], listed(5)[2]}); // Topic 1 is gone
  settle();
  ASSERT_TRUE(bar.bar().filteredByHighlighter());
  EXPECT_EQ(bar.bar().filteredByHighlighter()->getGUID(), "h1");
  EXPECT_EQ(bar.text(), "Filter by: Topic 1");
  EXPECT_EQ(bar.listedIds(), (std::vector<std::int32_t>{7, 9}));
  EXPECT_FALSE(bar.bar().clearFiltersButton()->isHidden());
  EXPECT_EQ(bar.bar().shownCount(), 2);
  EXPECT_EQ(bar.bar().buttons()[0]->highlighter()->getGUID(), "h2");
  bar.bar().clearFiltersButton()->performClick({});
  settle();
  EXPECT_FALSE(bar.bar().filteredByHighlighter());
  EXPECT_EQ(bar.listedIds(), (std::vector<std::int32_t>{7, 8, 9}));
}

namespace {

class FilterBarPictures : public testing::TestWithParam<int> {
protected:
  FilterBarPictures() : dark(GetParam() == 1)
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  }
  ~FilterBarPictures() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  std::string file(const std::string& what) const
  {
    std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
    return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/filter-bar-" + what + (dark ? "-dark.png" : "-light.png");
  }
  bool dark;
};

bool near(const CGColor& a, const CGColor& b)
{
  const double tolerance = 40.0 / 255;
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

// The pixel at a point of a view, in a capture of its window.
CGColor pixelAt(const FrameCapture& picture, const NSView& view, NSPoint point)
{
  const NSPoint inWindow = view.convertTo(NSRect{point, {0, 0}}, nullptr).origin;
  return picture.pixel(int(inWindow.x), int(picture.height() - inWindow.y));
}

} // namespace

TEST_P(FilterBarPictures, TheRingedSwatchAndThePopup)
{
  Bar bar(337, 5);
  bar.press(0);
  bar.window->layoutIfNeeded();
  const auto picture = FrameCapture::of(*bar.window);
  ASSERT_TRUE(picture.savePNG(file("ringed").c_str()));
  // The ring, antialiased, is drawn one point in from the swatch's edge, half way up:
  // the dark yellow shows there on the filtered swatch and the bar on the others.
  const auto& ringed = *bar.bar().buttons()[0];
  const auto& plain = *bar.bar().buttons()[1];
  const CGFloat middle = ringed.bounds().height() / 2;
  const auto yellowish = [](const CGColor& c) { return c.red - c.blue > 0.3 && c.green - c.blue > 0.3; };
  EXPECT_TRUE(yellowish(pixelAt(picture, ringed, {1, middle}))) << "the filtered swatch's ring";
  EXPECT_FALSE(yellowish(pixelAt(picture, plain, {1, middle}))) << "no ring on the others";
  EXPECT_TRUE(near(pixelAt(picture, ringed, {ringed.bounds().width() / 2, ringed.bounds().height() - 6}),
                   CGColor{0xf4 / 255.0, 0xed / 255.0, 0x75 / 255.0, 1.0}))
      << "the swatch is whole, its top not cut off";
  EXPECT_TRUE(near(pixelAt(picture, ringed, {ringed.bounds().width() / 2, middle}),
                   CGColor{0xf4 / 255.0, 0xed / 255.0, 0x75 / 255.0, 1.0}))
      << "the light colour inside";

  bar.bar().overflowButton()->performClick({});
  settle();
  auto popup = bar.bar().currentPopup();
  ASSERT_TRUE(popup && popup->windowController());
  auto shown = popup->windowController()->window();
  ASSERT_TRUE(shown);
  shown->layoutIfNeeded();
  const auto menu = FrameCapture::of(*shown);
  ASSERT_TRUE(menu.savePNG(file("popup").c_str()));
  const auto& overflow = bar.bar().filterOverflowVC();
  ASSERT_EQ(overflow->highlightButtons().size(), 3u);
  const auto& first = *overflow->highlightButtons()[0];
  EXPECT_TRUE(near(pixelAt(menu, first, {first.bounds().width() / 2, first.bounds().height() / 2}),
                   CGColor{0xf4 / 255.0, 0xed / 255.0, 0x75 / 255.0, 1.0}))
      << "the popup's swatches are drawn";
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, FilterBarPictures, testing::Values(0, 1));

// The popup is wider than its grid where its text needs it: the filter text, and the
// label each listed swatch shows while under the pointer; never past the widest popup.
TEST(FilterOverflow, WidensToShowItsTextsWhole)
{
  registerUIKitScenes();
  registerWorkbookScenes();
  auto overflow = instantiateControllerOrFail<FilterOverflowViewController>(*make<NSStoryboard>("Workbook"));
  overflow->loadViewIfNeeded();
  auto field = overflow->selectedHighlightTextField();
  const auto shows = [&](const std::string& text) {
    field->setStringValue(text);
    overflow->view()->layoutSubtreeIfNeeded();
    return field->frame().width() >= field->intrinsicContentSize().width;
  };
  struct Case {
    HighlighterList list;
    std::size_t start;
    std::string text;
    std::vector<std::string> shown;
  };
  const HighlighterList wide = {std::make_shared<Listed>("h1", "Topic 1"),
                                std::make_shared<Listed>("h2", "Chapter summaries and review")};
  for (const Case& c : {Case{listed(1), 0, "Filter by highlighter", {"Filter by highlighter", "Topic 1"}},
                        Case{listed(2), 0, "Filter by: Highlights with notes", {"Filter by: Highlights with notes"}},
                        Case{wide, 0, "Filter by highlighter", {"Chapter summaries and review"}},
                        Case{wide, 1, "", {"Chapter summaries and review"}}}) {
    SCOPED_TRACE(c.text);
    const auto size = overflow->configure(c.list, c.start, nullptr, nullptr, c.text);
    EXPECT_GT(size.width, 50) << "wider than one swatch's grid";
    EXPECT_EQ(overflow->view()->frame().size, size);
    for (const auto& text : c.shown)
      EXPECT_TRUE(shows(text)) << text;
  }
  const HighlighterList endless = {std::make_shared<Listed>("h1", std::string(80, 'w'))};
  EXPECT_EQ(overflow->configure(endless, 0, nullptr, nullptr, "").width, FilterOverflowViewController::maxWidth)
      << "no wider than the widest popup";
}

TEST(FilterOverflow, SizesTheGridByRows)
{
  registerUIKitScenes();
  registerWorkbookScenes();
  auto overflow = instantiateControllerOrFail<FilterOverflowViewController>(*make<NSStoryboard>("Workbook"));
  struct Case {
    int count;
    NSSize size;
    bool scrollersHide;
  };
  for (const Case& c : {Case{1, {50, 52}, true}, Case{5, {234, 52}, true}, Case{6, {266, 52}, true},
                        Case{7, {266, 98}, true}, Case{12, {266, 98}, true}, Case{13, {266, 144}, true},
                        Case{18, {266, 144}, true}, Case{21, {266, 144}, false}}) {
    SCOPED_TRACE(c.count);
    // Unlabelled swatches and no text: the grid alone sets the size.
    HighlighterList unlabelled;
    for (int i = 1; i <= c.count; ++i)
      unlabelled.push_back(std::make_shared<Listed>("h" + std::to_string(i), ""));
    const auto size = overflow->configure(unlabelled, 0, nullptr, nullptr, "");
    EXPECT_EQ(size.width, c.size.width);
    EXPECT_EQ(size.height, c.size.height);
    EXPECT_EQ(overflow->highlightButtons().size(), std::size_t(c.count));
    EXPECT_EQ(overflow->highlightersScrollView()->autohidesScrollers(), c.scrollersHide);
    EXPECT_EQ(overflow->scrollViewHeightConstraint()->constant(), c.size.height - 16);
    EXPECT_EQ(overflow->view()->frame().size, c.size) << "the popup window takes this size";
  }
  // Sixteen from the fifth on: rows of 6, 6 and 4, the first on top.
  overflow->configure(listed(20), 4, nullptr, nullptr, "");
  const auto& buttons = overflow->highlightButtons();
  ASSERT_EQ(buttons.size(), 16u);
  EXPECT_EQ(buttons[0]->frame(), (NSRect{0, 92, 36, 36}));
  EXPECT_EQ(buttons[5]->frame(), (NSRect{230, 92, 36, 36}));
  EXPECT_EQ(buttons[6]->frame(), (NSRect{0, 46, 36, 36}));
  EXPECT_EQ(buttons[15]->frame(), (NSRect{138, 0, 36, 36}));
  // Twenty-five from the fifth: four rows, 174 points of content, scrolled to the top row.
  overflow->configure(listed(25), 4, nullptr, nullptr, "");
  EXPECT_EQ(overflow->highlightersView()->frame().height(), 174);
  EXPECT_EQ(overflow->highlightButtons()[0]->frame().minY(), 138);
  // A sender that is no swatch, or one without a highlighter, is ignored.
  overflow->highlightSelected(make<BasicButton>(NSRect{}));
  overflow->highlightSelected(make<HighlighterButton>(NSRect{}));
}

}  // namespace filter_bar_tests
