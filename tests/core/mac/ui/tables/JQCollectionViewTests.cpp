#include "ui/KitWindow.h"

#include "core/mac/ui/tables/JQCollectionView.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes down its focus calls and its actions.
class CollectionItem : public JQCollectionViewItem {
public:
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 50, 50})); }
  void showFocus(bool focused) override
  {
    this->focused = focused;
    ++focusCalls;
  }
  bool performAction() override
  {
    ++actions;
    return true;
  }
  bool focused = false;
  int focusCalls = 0;
  int actions = 0;
};

// A plain item: no focus, no action.
class PlainItem : public NSCollectionViewItem {
public:
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 50, 50})); }
};

class Sections : public NSCollectionViewDataSource {
public:
  explicit Sections(std::vector<long> counts) : counts(std::move(counts)) {}
  long numberOfSections(NSCollectionView&) override { return long(counts.size()); }
  long collectionViewNumberOfItemsInSection(NSCollectionView&, long section) override
  {
    return counts[std::size_t(section)];
  }
  std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(NSCollectionView& view,
                                                                                 const IndexPath& at) override
  {
    return view.makeItem(plain ? "PlainItem" : "Item", at);
  }
  std::vector<long> counts;
  bool plain = false;
};

std::string text(const std::optional<IndexPath>& p)
{
  return p ? "(" + std::to_string(p->item()) + "," + std::to_string(p->section()) + ")" : "none";
}

// A collection view of 50-point items, 10 points apart, 5 to a row, in a key window
// whose content view writes down the keys passed on to it.
struct Grid {
  explicit Grid(std::vector<long> counts, bool plain = false) : kit({400, 900})
  {
    view = make<JQCollectionView>(NSRect{0, 0, 300, 900});
    auto layout = std::make_shared<NSCollectionViewFlowLayout>();
    layout->setItemSize({50, 50});
    layout->setMinimumInteritemSpacing(10);
    layout->setMinimumLineSpacing(10);
    view->setCollectionViewLayout(layout);
    view->register_([] { return make<CollectionItem>(); }, "Item");
    view->register_([] { return make<PlainItem>(); }, "PlainItem");
    source = std::make_shared<Sections>(std::move(counts));
    source->plain = plain;
    view->setDataSource(source);
    kit.add(view);
    view->reloadData();
    kit.window->makeFirstResponder(view);
    view->unhandledTab().subscribe([this](bool forward) { tabbedOut.push_back(forward); });
  }

  // Only this item selected.
  void start(const IndexPath& from)
  {
    view->deselectAllItems();
    view->selectAndScroll({from});
  }
  std::shared_ptr<CollectionItem> at(long item, long section) const
  {
    return std::dynamic_pointer_cast<CollectionItem>(view->item(IndexPath(std::size_t(item), std::size_t(section))));
  }
  std::optional<IndexPath> current() const
  {
    const auto& selection = view->selectionIndexPaths();
    return selection.empty() ? std::nullopt : std::optional<IndexPath>(*selection.begin());
  }
  // Where the focus shows, "none" or "(item,section)" joined by spaces.
  std::string focus() const
  {
    std::string shown;
    for (long section = 0; section < long(source->counts.size()); ++section)
      for (long item = 0; item < source->counts[std::size_t(section)]; ++item)
        if (auto made = at(item, section); made && made->focused)
          shown += (shown.empty() ? "" : " ") + text(IndexPath(std::size_t(item), std::size_t(section)));
    return shown.empty() ? "none" : shown;
  }
  std::string actions() const
  {
    std::string acted;
    for (long section = 0; section < long(source->counts.size()); ++section)
      for (long item = 0; item < source->counts[std::size_t(section)]; ++item)
        if (auto made = at(item, section); made && made->actions)
          acted += text(IndexPath(std::size_t(item), std::size_t(section)));
    return acted;
  }

  KitWindow kit;
  std::shared_ptr<JQCollectionView> view;
  std::shared_ptr<Sections> source;
  std::vector<bool> tabbedOut;
};

const auto shiftFlag = NSEventModifierFlags::shift;
constexpr std::uint16_t kReturn = NSKeyCode::returnKey, kSpace = NSKeyCode::space, kTab = NSKeyCode::tab,
                        kLeft = NSKeyCode::leftArrow, kRight = NSKeyCode::rightArrow, kUp = NSKeyCode::upArrow,
                        kDown = NSKeyCode::downArrow;
const std::optional<IndexPath> none;
IndexPath ip(std::size_t item, std::size_t section = 0) { return IndexPath(item, section); }

struct KeyCase {
  const char* name;
  std::vector<long> sections;
  std::optional<IndexPath> from;
  std::uint16_t key;
  bool shift;
  std::optional<IndexPath> to;
  int beeps = 0;
  std::vector<bool> tabbedOut = {};
  std::string acted = "";
};

TEST(JQCollectionViewKeys, WalksTheItemsAsAPersonPressesTheKeys)
{
  const std::vector<long> twelve{12}, twenty{20}, three{3, 4, 2}, gaps{0, 3, 0, 2, 0};
  const KeyCase cases[] = {
      // Return and Space act on the focused item, selecting the first when none is.
      {"Return with nothing selected", twelve, none, kReturn, false, ip(0), 0, {}, "(0,0)"},
      {"Space on an item", twelve, ip(4), kSpace, false, ip(4), 0, {}, "(4,0)"},
      {"Return with nothing selected, first section empty", gaps, none, kReturn, false, ip(0, 1), 0, {}, "(0,1)"},
      {"Return in an empty view", {}, none, kReturn, false, none},
      {"Space in a view of one empty section", {0}, none, kSpace, false, none},
      // With nothing selected the sideways keys start at the first item.
      {"Right with nothing selected", twelve, none, kRight, false, ip(0)},
      {"Tab with nothing selected", twelve, none, kTab, false, ip(0)},
      {"Left with nothing selected", twelve, none, kLeft, false, ip(0)},
      {"Shift-Tab with nothing selected", twelve, none, kTab, true, ip(0)},
      {"Right", twelve, ip(3), kRight, false, ip(4)},
      {"Shift-Right ignores Shift", twelve, ip(3), kRight, true, ip(4)},
      {"Left", twelve, ip(4), kLeft, false, ip(3)},
      {"Shift-Left ignores Shift", twelve, ip(4), kLeft, true, ip(3)},
      {"Tab", twelve, ip(4), kTab, false, ip(5)},
      {"Shift-Tab", twelve, ip(4), kTab, true, ip(3)},
      // Tab and the sideways keys leave at either end.
      {"Tab on the last item", twelve, ip(11), kTab, false, none, 0, {true}},
      {"Right on the last item", twelve, ip(11), kRight, false, none, 0, {true}},
      {"Shift-Tab on the first item", twelve, ip(0), kTab, true, none, 0, {false}},
      {"Left on the first item", twelve, ip(0), kLeft, false, none, 0, {false}},
      {"Tab in an empty view", {}, none, kTab, false, none, 0, {true}},
      {"Shift-Tab in an empty view", {0}, none, kTab, true, none, 0, {false}},
      // Up and down go by rows and stop at the ends with a beep.
      {"Down", twelve, ip(2), kDown, false, ip(7)},
      {"Down into the short last row", twelve, ip(9), kDown, false, ip(11)},
      {"Down on the last item", twelve, ip(11), kDown, false, ip(11), 1},
      {"Up", twelve, ip(7), kUp, false, ip(2)},
      {"Up from the first row", twelve, ip(3), kUp, false, ip(0)},
      {"Up on the first item", twelve, ip(0), kUp, false, ip(0), 1},
      {"Down with nothing selected", twelve, none, kDown, false, ip(11), 1},
      {"Up with nothing selected", twelve, none, kUp, false, ip(0), 1},
      {"Shift-Up goes two rows", twenty, ip(12), kUp, true, ip(2)},
      {"Shift-Down goes two rows", twenty, ip(1), kDown, true, ip(11)},
      {"Shift-Down stops at the last item", twenty, ip(15), kDown, true, ip(19)},
      {"Down in an empty view", {}, none, kDown, false, none, 1},
      {"Up in an empty view", {0, 0}, none, kUp, false, none, 1},
      // Several sections.
      {"Right from a section's last item", three, ip(2, 0), kRight, false, ip(0, 1)},
      {"Left from a section's first item", three, ip(0, 1), kLeft, false, ip(2, 0)},
      {"Tab on the last item of the last section", three, ip(1, 2), kTab, false, none, 0, {true}},
      {"Down from a section's last item", three, ip(2, 0), kDown, false, ip(0, 1)},
      {"Up from a section's first item", three, ip(0, 2), kUp, false, ip(0, 1)},
      {"Up on the first item of the first section", three, ip(0, 0), kUp, false, ip(0, 0), 1},
      {"Shift-Down goes to the next section", three, ip(1, 0), kDown, true, ip(0, 1)},
      {"Shift-Up goes to the previous section", three, ip(2, 1), kUp, true, ip(0, 0)},
      {"Shift-Up in the first section", three, ip(2, 0), kUp, true, ip(0, 0), 1},
      {"Shift-Down in the last section", three, ip(0, 2), kDown, true, ip(1, 2), 1},
      {"Down on the last item of the last section", three, ip(1, 2), kDown, false, ip(1, 2), 1},
      // Empty sections are passed over.
      {"Tab with nothing selected and section 0 empty", gaps, none, kTab, false, ip(0, 1)},
      {"Right over an empty section", gaps, ip(2, 1), kRight, false, ip(0, 3)},
      {"Left over an empty section", gaps, ip(0, 3), kLeft, false, ip(2, 1)},
      {"Tab before a last empty section", gaps, ip(1, 3), kTab, false, none, 0, {true}},
      {"Shift-Tab after a first empty section", gaps, ip(0, 1), kTab, true, none, 0, {false}},
      {"Down over an empty section", gaps, ip(2, 1), kDown, false, ip(0, 3)},
      {"Up over an empty section", gaps, ip(0, 3), kUp, false, ip(0, 1)},
      {"Up after a first empty section", gaps, ip(0, 1), kUp, false, ip(0, 1), 1},
      {"Down with nothing selected and the last section empty", gaps, none, kDown, false, ip(1, 3), 1},
      {"Shift-Down before a last empty section", gaps, ip(0, 3), kDown, true, ip(1, 3), 1},
  };
  for (const auto& c : cases) {
    Grid grid(c.sections);
    grid.view->deselectAllItems();
    if (c.from)
      grid.view->selectAndScroll({*c.from});
    const int beeps = AppRecords::beeps();
    TestEvents::keyDown(*grid.kit.window, c.key, c.shift ? shiftFlag : NSEventModifierFlags{});
    EXPECT_EQ(text(grid.current()), text(c.to)) << c.name;
    EXPECT_EQ(grid.view->selectionIndexPaths().size(), c.to ? 1u : 0u) << c.name;
    EXPECT_EQ(grid.focus(), text(c.to)) << c.name << ": the focus shows on the selected item only";
    EXPECT_EQ(AppRecords::beeps() - beeps, c.beeps) << c.name;
    EXPECT_EQ(grid.tabbedOut, c.tabbedOut) << c.name;
    EXPECT_EQ(grid.actions(), c.acted) << c.name;
    EXPECT_TRUE(grid.kit.content->passed.empty()) << c.name << ": the key is not passed on";
  }
}

TEST(JQCollectionViewKeys, WithoutTabHandlingTabTakesTheStandardPathAndTheArrowsStillWalk)
{
  Grid grid({12});
  grid.view->overrideTabHandling = false;
  grid.start(ip(4));
  TestEvents::keyDown(*grid.kit.window, kTab);
  TestEvents::keyDown(*grid.kit.window, kTab, shiftFlag);
  EXPECT_EQ(grid.kit.content->passed, (std::vector<std::string>{"down 48", "down 48"}));
  EXPECT_EQ(text(grid.current()), "(4,0)");
  TestEvents::keyDown(*grid.kit.window, kRight);
  EXPECT_EQ(text(grid.current()), "(5,0)");
  EXPECT_TRUE(grid.tabbedOut.empty());
}

TEST(JQCollectionViewKeys, OtherKeysArePassedOn)
{
  Grid grid({12});
  grid.start(ip(4));
  TestEvents::keyDown(*grid.kit.window, NSKeyCode::escape);
  TestEvents::keyDown(*grid.kit.window, NSKeyCode::deleteKey);
  EXPECT_EQ(grid.kit.content->passed, (std::vector<std::string>{"down 53", "down 51"}));
  EXPECT_EQ(text(grid.current()), "(4,0)");
}

TEST(JQCollectionViewKeys, ItemsOfAnotherClassGetNoFocusAndNoAction)
{
  Grid grid({3}, true);
  TestEvents::keyDown(*grid.kit.window, kReturn);
  EXPECT_EQ(text(grid.current()), "(0,0)") << "selected all the same";
  EXPECT_TRUE(grid.kit.content->passed.empty()) << "Return is consumed";
  TestEvents::keyDown(*grid.kit.window, kRight);
  EXPECT_EQ(text(grid.current()), "(1,0)");
}

TEST(JQCollectionView, SelectionByCodeIsRangeTested)
{
  struct Case {
    const char* name;
    std::vector<long> sections;
    std::function<void(JQCollectionView&)> call;
  };
  const Case cases[] = {
      {"selectItem with none", {12}, [](JQCollectionView& v) { v.selectItem(std::nullopt); }},
      {"an empty set", {12}, [](JQCollectionView& v) { v.selectAndScroll({}); }},
      {"an item past the end", {12}, [](JQCollectionView& v) { v.selectAndScroll({ip(12)}); }},
      {"a section past the end", {12}, [](JQCollectionView& v) { v.selectItem(ip(0, 1)); }},
      {"an empty section", {12, 0}, [](JQCollectionView& v) { v.selectItem(ip(0, 1)); }},
      {"a view without sections", {}, [](JQCollectionView& v) { v.selectItem(ip(0, 0)); }},
      {"an index path of one index", {12}, [](JQCollectionView& v) { v.selectAndScroll({IndexPath{3}}); }},
  };
  for (const auto& c : cases) {
    Grid grid(c.sections);
    if (!c.sections.empty() && c.sections[0] > 4)
      grid.start(ip(4));
    const auto before = text(grid.current());
    const auto focusBefore = grid.focus();
    c.call(*grid.view);
    EXPECT_EQ(text(grid.current()), before) << c.name;
    EXPECT_EQ(grid.focus(), focusBefore) << c.name;
  }
}

TEST(JQCollectionView, HasItemBringsTheFocusedItemIntoTheSelection)
{
  Grid grid({12});
  grid.view->deselectAllItems();
  auto six = grid.at(6, 0);
  EXPECT_TRUE(grid.view->hasItem(*six)) << "empty selection";
  EXPECT_EQ(text(grid.current()), "(6,0)");
  EXPECT_EQ(grid.focus(), "(6,0)");

  const int calls = six->focusCalls;
  EXPECT_TRUE(grid.view->hasItem(*six)) << "already the current one";
  EXPECT_EQ(six->focusCalls, calls) << "the focus is not redrawn";
  EXPECT_EQ(text(grid.current()), "(6,0)");

  EXPECT_TRUE(grid.view->hasItem(*grid.at(2, 0)));
  EXPECT_EQ(grid.view->selectionIndexPaths(), (std::set<IndexPath>{ip(2), ip(6)}))
      << "added without clearing the selection first";
  EXPECT_TRUE(grid.at(2, 0)->focused);

  auto stranger = make<CollectionItem>();
  EXPECT_FALSE(grid.view->hasItem(*stranger));
}

TEST(JQCollectionView, TakingTheKeyboardFocusRestoresTheSelectedItemOrTheFirst)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  {
    Grid grid({12});
    grid.kit.window->makeFirstResponder(nullptr);
    EXPECT_EQ(grid.focus(), "none") << "resigning hides the focus";
    EXPECT_EQ(text(grid.current()), "(0,0)") << "and keeps the selection";
    grid.start(ip(7));
    grid.kit.window->makeFirstResponder(nullptr);
    grid.kit.window->makeFirstResponder(grid.view);
    EXPECT_EQ(text(grid.current()), "(7,0)");
    EXPECT_EQ(grid.view->selectionIndexPaths().size(), 1u);
  }
  {
    Grid grid({0, 2});
    EXPECT_EQ(text(grid.current()), "(0,1)") << "the first item there is";
    EXPECT_EQ(grid.focus(), "(0,1)");
  }
  {
    Grid grid({});
    EXPECT_EQ(grid.kit.window->firstResponder(), std::static_pointer_cast<NSResponder>(grid.view))
        << "an empty view takes the focus all the same";
    EXPECT_EQ(text(grid.current()), "none");
  }
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  {
    Grid grid({12});
    EXPECT_EQ(text(grid.current()), "none") << "without full keyboard access nothing is selected";
  }
}

TEST(JQCollectionView, DeselectingAllHidesTheFocus)
{
  Grid grid({12});
  grid.start(ip(3));
  grid.view->deselectAllItems();
  EXPECT_TRUE(grid.view->selectionIndexPaths().empty());
  EXPECT_EQ(grid.focus(), "none");
}

TEST(JQCollectionView, AcceptsTheFocusAsItsOwnerSays)
{
  auto view = make<JQCollectionView>(NSRect{0, 0, 100, 100});
  EXPECT_TRUE(view->acceptsFirstResponder());
  view->acceptsFirst = false;
  EXPECT_FALSE(view->acceptsFirstResponder());
}

// A layout that is no flow layout: rows of three 80-point items.
class RowsOfThree : public NSCollectionViewLayout {
public:
  std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> layoutAttributesForElements(NSRect) override
  {
    std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> all;
    for (long i = 0; i < collectionView()->numberOfItems(0); ++i)
      all.push_back(layoutAttributesForItem(IndexPath(std::size_t(i), 0)));
    return all;
  }
  std::shared_ptr<NSCollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& at) override
  {
    auto attributes = NSCollectionViewLayoutAttributes::forItem(at);
    attributes->setFrame({CGFloat(at.item() % 3) * 90, CGFloat(at.item() / 3) * 90, 80, 80});
    return attributes;
  }
  NSSize collectionViewContentSize() const override { return {270, 900}; }
};

TEST(JQCollectionView, ItemsPerRowIsAtLeastOne)
{
  struct Case {
    const char* name;
    CGFloat width, itemWidth, spacing;
    long expected;
  };
  const Case cases[] = {
      {"five of 50 with 10 between in 300", 300, 50, 10, 5},
      {"the spacing after the last item is not needed", 290, 50, 10, 5},
      {"one point short of five", 289, 50, 10, 4},
      {"narrower than one item", 30, 50, 10, 1},
      {"items and spacing of no width", 300, 0, 0, 1},
  };
  for (const auto& c : cases) {
    auto view = make<JQCollectionView>(NSRect{0, 0, c.width, 400});
    auto layout = std::make_shared<NSCollectionViewFlowLayout>();
    layout->setItemSize({c.itemWidth, 50});
    layout->setMinimumInteritemSpacing(c.spacing);
    view->setCollectionViewLayout(layout);
    EXPECT_EQ(view->itemsPerRow(), c.expected) << c.name;
  }

  KitWindow kit({400, 900});
  auto view = kit.add(make<JQCollectionView>(NSRect{0, 0, 300, 900}));
  view->register_([] { return make<CollectionItem>(); }, "Item");
  view->setCollectionViewLayout(std::make_shared<RowsOfThree>());
  auto source = std::make_shared<Sections>(std::vector<long>{0});
  view->setDataSource(source);
  view->reloadData();
  EXPECT_EQ(view->itemsPerRow(), 1) << "another layout without visible items";
  source->counts = {7};
  view->reloadData();
  EXPECT_EQ(view->itemsPerRow(), 3) << "another layout: the items of the first visible row";
  kit.window->makeFirstResponder(view);
  view->deselectAllItems();
  view->selectItem(ip(1));
  TestEvents::keyDown(*kit.window, kDown);
  EXPECT_EQ(text(*view->selectionIndexPaths().begin()), "(4,0)");
}

// Two sections in a scroll view 200 points high; section 1 starts 520 points down.
struct Scrolled {
  explicit Scrolled(std::shared_ptr<NSCollectionView> view) : kit({300, 200}), view(std::move(view))
  {
    auto scroll = kit.add(make<NSScrollView>(NSRect{0, 0, 300, 200}));
    auto layout = std::make_shared<NSCollectionViewFlowLayout>();
    layout->setItemSize({50, 50});
    layout->setSectionInset({0, 0, 350, 0});
    this->view->setCollectionViewLayout(layout);
    this->view->register_([] { return make<CollectionItem>(); }, "Item");
    this->view->setDataSource(source);
    scroll->setDocumentView(this->view);
    this->view->reloadData();
    clip = scroll->contentView();
  }
  CGFloat top() const { return clip->bounds().minY(); }

  KitWindow kit;
  std::shared_ptr<NSCollectionView> view;
  std::shared_ptr<Sections> source = std::make_shared<Sections>(std::vector<long>{12, 12});
  std::shared_ptr<NSClipView> clip;
};

TEST(JQCollectionView, ScrollingToAnItemNumberedZeroLeaves25PointsMoreAboveIt)
{
  const NSCollectionViewScrollPosition top{NSCollectionViewScrollPosition::top};
  struct Case {
    IndexPath to;
    CGFloat extra;
  };
  for (const Case& c : {Case{ip(0, 1), 25}, Case{ip(5, 1), 0}, Case{ip(11, 1), 0}}) {
    Scrolled plain(make<NSCollectionView>());
    Scrolled ours(make<JQCollectionView>());
    plain.view->scrollToItems({c.to}, top);
    ours.view->scrollToItems({c.to}, top);
    EXPECT_GT(plain.top(), 100) << text(c.to);
    EXPECT_EQ(plain.top() - ours.top(), c.extra) << text(c.to);
  }
  Scrolled ours(make<JQCollectionView>());
  std::static_pointer_cast<JQCollectionView>(ours.view)->selectItem(ip(0, 1));
  Scrolled plain(make<NSCollectionView>());
  plain.view->scrollToItems({ip(0, 1)}, top);
  EXPECT_EQ(plain.top() - ours.top(), 25) << "selecting the first item of a section";
}

} // namespace
