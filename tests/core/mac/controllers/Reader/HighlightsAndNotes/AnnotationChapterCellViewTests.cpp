// The chapter row of the Highlights & Notes outline: its measures, texts, presses and keys.
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationChapterCellView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/HighlightListSection.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void settle() { VirtualScheduler::current().runUntilIdle(); }

using Calls = std::vector<std::string>;

struct ChapterRow : ::testing::Test {
  ChapterRow()
  {
    window = make<NSWindow>(NSRect{{100, 100}, {300, 60}});
    cell = AnnotationChapterCellView::makeWithViews();
    cell->setFrame({0, 0, 300, 44});
    window->contentView()->addSubview(cell);
    window->makeKeyAndOrderFront({});
  }

  void configure(std::optional<bool> expanded, const std::shared_ptr<HighlightListSection>& section,
                 const std::string& title = "Chapter One")
  {
    auto note = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
    cell->configure(
        title, section, expanded,
        [this](const std::shared_ptr<HighlightListSection>& s) {
          calls.push_back("toggle " + (s ? std::to_string(s->id) : std::string("none")));
        },
        AnnotationChapterCellView::heights(title, 300).first, note("tab"), note("backtab"), note("up"), note("down"));
    window->contentView()->layoutSubtreeIfNeeded();
  }
  Calls take() { return std::exchange(calls, {}); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<AnnotationChapterCellView> cell;
  std::shared_ptr<HighlightListSection> one = std::make_shared<HighlightListSection>("Chapter One",
                                                                                     std::vector<std::shared_ptr<HighlightItem>>{}, 1);
  std::shared_ptr<HighlightListSection> two = std::make_shared<HighlightListSection>("Chapter Two",
                                                                                     std::vector<std::shared_ptr<HighlightItem>>{}, 2);
  Calls calls;
};

} // namespace

TEST_F(ChapterRow, TitlesWrapOntoTwoLinesAtMostAndTheRowIs25PointsTaller)
{
  const auto [oneLine, oneRow] = AnnotationChapterCellView::heights("Tides", 300);
  const auto [twoLines, twoRow] = AnnotationChapterCellView::heights(std::string(60, 'w') + " " + std::string(60, 'w'), 300);
  const auto [cut, cutRow] = AnnotationChapterCellView::heights(std::string(400, 'w') + " end", 300);
  EXPECT_GT(oneLine, 10);
  EXPECT_GT(twoLines, oneLine * 1.5);
  EXPECT_EQ(cut, twoLines) << "cut after two lines";
  EXPECT_EQ(oneRow, oneLine + 25);
  EXPECT_EQ(cutRow, cut + 25);
}

TEST_F(ChapterRow, TextsFollowTheStateAndASectionWithoutHighlightsHasNoButton)
{
  configure(false, one);
  auto chevron = cell->disclosureButton();
  EXPECT_FALSE(chevron->isHidden());
  EXPECT_EQ(chevron->toolTip(), "Chapter One, Collapsed, click to expand");
  EXPECT_EQ(chevron->accessibilityLabel(), "Chapter One");
  EXPECT_EQ(std::any_cast<int>(chevron->accessibilityValue()), 0);
  EXPECT_EQ(cell->titleTextField()->toolTip(), "Chapter One");
  EXPECT_EQ(*cell->itemsResponders(), (std::vector<std::shared_ptr<NSView>>{chevron}));

  cell->setDisclosureState(true);
  EXPECT_EQ(chevron->angle(), DisclosureButton::expandedAngle);
  EXPECT_EQ(chevron->toolTip(), "Chapter One, Expanded, click to collapse");
  EXPECT_EQ(std::any_cast<int>(chevron->accessibilityValue()), 1);

  // Reused for a section listed without highlights.
  configure(std::nullopt, two, "Chapter Two");
  EXPECT_TRUE(chevron->isHidden());
  EXPECT_TRUE(cell->itemsResponders()->empty());
  cell->setDisclosureState(false);
  EXPECT_EQ(chevron->toolTip(), "Chapter One, Expanded, click to collapse") << "a hidden button is left alone";
  chevron->performClick({});
  cell->theView()->pressed().send();
  settle();
  EXPECT_EQ(take(), Calls{}) << "no press reaches the owner";
}

TEST_F(ChapterRow, EachPressTogglesTheRowsCurrentSectionOnce)
{
  configure(false, one);
  configure(true, two, "Chapter Two"); // reused: the old section and subscriptions are gone
  cell->disclosureButton()->performClick({});
  settle();
  EXPECT_EQ(take(), Calls{"toggle 2"});
  EXPECT_EQ(cell->disclosureButton()->toolTip(), "Chapter Two, Collapsed, click to expand")
      << "the button flipped before the texts were made";
  cell->theView()->pressed().send();
  cell->pressed().send();
  EXPECT_EQ(take(), (Calls{"toggle 2", "toggle 2"}));
}

TEST_F(ChapterRow, KeysFromTheFocusedButtonReachTheirCallbacks)
{
  configure(true, one);
  struct Case {
    std::uint16_t key;
    NSEventModifierFlags modifiers;
    Calls expected;
  };
  const std::vector<Case> cases{
      {NSKeyCode::tab, {}, {"tab"}},
      {NSKeyCode::tab, NSEventModifierFlags::shift, {"backtab"}},
      {NSKeyCode::upArrow, {}, {"up"}},
      {NSKeyCode::downArrow, {}, {"down"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(window->makeFirstResponder(cell->disclosureButton()));
    TestEvents::pressKey(*window, c.key, c.modifiers);
    settle();
    EXPECT_EQ(take(), c.expected) << c.key;
    EXPECT_EQ(window->firstResponder(), cell->disclosureButton()) << "the focus stays";
  }
}

TEST_F(ChapterRow, SelectionDrawsABorderAndANarrowerRowMeasuresItsTitleAgain)
{
  const std::string title = "A chapter about the tides";
  configure(true, one, title);
  cell->isSelected() = true;
  EXPECT_EQ(cell->theView()->borderWidth(), 2);
  cell->isSelected() = false;
  EXPECT_EQ(cell->theView()->borderWidth(), 0);
  EXPECT_EQ(cell->bottomLine()->frame().height(), 1);

  const CGFloat wide = cell->titleTextHeightConstraint()->constant();
  cell->setFrame({0, 10, 300, 80}); // same width: nothing measured again
  EXPECT_EQ(cell->titleTextHeightConstraint()->constant(), wide);
  cell->setFrame({0, 0, 160, 80});
  EXPECT_GT(cell->titleTextHeightConstraint()->constant(), wide);
}

// The row is sized by the title's height, the title measured again once laid out, and
// drawn in its field: all three at one width, so that no title is cut or floats in a gap.
TEST_F(ChapterRow, TheTitleIsSizedMeasuredAndDrawnAtOneWidth)
{
  std::string text;
  for (int i = 0; i < 12; ++i)
    text += "word" + std::to_string(i) + " ";
  for (std::size_t length = 20; length <= 60; ++length) {
    const std::string title = text.substr(0, length);
    configure(true, one, title);
    const auto field = cell->titleTextField();
    SCOPED_TRACE(title);
    const CGFloat drawn = height(field->attributedStringValue(), field->frame().width(), 2);
    EXPECT_EQ(AnnotationChapterCellView::heights(title, 300).first, drawn) << "the row's size";
    EXPECT_EQ(cell->titleTextHeightConstraint()->constant(), drawn) << "the title's own measure";
  }
}
