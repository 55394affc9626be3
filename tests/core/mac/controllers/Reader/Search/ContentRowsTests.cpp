// The rows of the Content tab: the hit's shortened title with its terms, the current
// mark, presses and keys after reuse; the chapter row's disclosure texts and callbacks.
#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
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

struct Hit : SearchHitViewModelProtocol {
  Hit(LocatedTerms pairs, std::optional<JQBookLocation> at = std::nullopt) : pairs(std::move(pairs)), at(std::move(at))
  {
    for (const auto& [text, term] : this->pairs)
      whole += text + term;
  }
  std::string text() const override { return whole; }
  std::optional<JQBookLocation> location() const override { return at; }
  const LocatedTerms& textWithLocatedTerms() override { return pairs; }
  LocatedTerms pairs;
  std::optional<JQBookLocation> at;
  std::string whole;
};

CGFloat lineWidth(const std::string& text) { return styled(text, systemFont13(), paletteBrightText()).size().width; }

std::string words(int count, int from = 0)
{
  std::string text;
  for (int i = from; i < from + count; ++i)
    text += (i > from ? " " : "") + std::string("w") + std::to_string(i);
  return text;
}

// The bold stretches of a title, as the text they cover.
std::vector<std::string> bold(const NSAttributedString& title)
{
  std::vector<std::string> list;
  for (std::size_t at = 0; at < title.length();) {
    NSRange run{0, 0};
    const auto font = std::any_cast<std::shared_ptr<NSFont>>(title.attribute(NSAttributedString::Key::font, at, &run));
    if (font == boldSystemFont13())
      list.push_back(title.string().substr(run.location, run.length));
    at = run.upperBound();
  }
  return list;
}

} // namespace

TEST(ContentHitTitle, ALongHitKeepsItsFirstTermInViewAndMarksEveryTerm)
{
  const CGFloat width = 100;
  // Fits in twice the width: whole; any case of any located term is marked.
  Hit fits({{"The ", "heart"}, {" and the HEART", ""}});
  auto title = makeResultTitle(fits, paletteBrandPrimary(), width);
  EXPECT_EQ(title.string(), "The heart and the HEART");
  EXPECT_EQ(bold(title), (std::vector<std::string>{"heart", "HEART"}));

  // Many words before the term: "..." and the last of them, then everything after.
  Hit far({{words(40) + " ", "heart"}, {" tail end", ""}});
  title = makeResultTitle(far, paletteBrandPrimary(), width);
  const std::string shown = title.string();
  ASSERT_EQ(shown.rfind("...", 0), 0u) << shown;
  const std::string rest = shown.substr(3);
  EXPECT_EQ(far.text().substr(far.text().size() - rest.size()), rest);
  EXPECT_GE(lineWidth(rest), 2 * width) << "widened to twice the width";
  EXPECT_LT(lineWidth(rest.substr(rest.find(' ') + 1)), 2 * width) << "by whole words, no more than needed";
  EXPECT_EQ(bold(title), std::vector<std::string>{"heart"});

  // Glued words stay glued, also those appended after the widening.
  Hit glued({{words(40) + " xx", "heart"}, {"yy " + words(3, 50), ""}});
  EXPECT_NE(makeResultTitle(glued, paletteBrandPrimary(), width).string().find("xxheartyy w50"), std::string::npos);
  Hit gluedTail({{words(3) + " xx", "heart"}, {"yy " + words(30, 50), ""}});
  ASSERT_GT(lineWidth(gluedTail.text()), 2 * width);

  // A single word wider than the button before the term is left out, without "...".
  Hit oneWord({{"Pneumonoultramicroscopicsilicovolcanoconiosis", "heart"}, {" and the rest of it", ""}});
  ASSERT_GT(lineWidth(oneWord.pairs[0].first), width);
  EXPECT_EQ(makeResultTitle(oneWord, paletteBrandPrimary(), width).string(), "heart and the rest of it");

  // One pair, or a short first text: never shortened.
  Hit onePair({{words(60), "heart"}});
  EXPECT_EQ(makeResultTitle(onePair, paletteBrandPrimary(), width).string(), onePair.text());
  Hit shortFirst({{"a ", "heart"}, {" " + words(60), ""}});
  EXPECT_EQ(makeResultTitle(shortFirst, paletteBrandPrimary(), width).string(), shortFirst.text());
}

struct HitRow : ::testing::Test {
  HitRow()
  {
    window = make<NSWindow>(NSRect{{100, 100}, {340, 80}});
    cell = ContentMatchItemCellView::makeWithViews();
    cell->setFrame({0, 0, 340, 45});
    window->contentView()->addSubview(cell);
    window->makeKeyAndOrderFront({});
  }
  void configure(const std::shared_ptr<Hit>& hit, const std::string& page, bool current, const std::string& name)
  {
    auto note = [this, name](std::string what) { return [this, what, name] { calls.push_back(what + " " + name); }; };
    cell->configure(hit, page, true, current, 45, note("action"), note("tab"), note("backtab"), note("resized"));
    window->contentView()->layoutSubtreeIfNeeded();
  }
  Calls take() { return std::exchange(calls, {}); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<ContentMatchItemCellView> cell;
  Calls calls;
};

TEST_F(HitRow, TheCurrentMarkTheLabelsAndTheToolTip)
{
  const auto hit = std::make_shared<Hit>(Hit::LocatedTerms{{"The ", "heart"}, {" beats", ""}});
  configure(hit, "", true, "one");
  const auto line = cell->currentPageLine();
  EXPECT_FALSE(line->isHidden());
  EXPECT_EQ(line->backgroundColor(), paletteThemeColor7A());
  EXPECT_EQ(line->toolTip(), "Current Page");
  EXPECT_EQ(cell->accessibilityLabel(), "The heart beats - Current Page");
  EXPECT_EQ(cell->titleButton()->toolTip(), "Go to Page , The heart beats") << "an empty page label";
  EXPECT_EQ(cell->bottomLine()->frame().height(), 1);
  EXPECT_EQ(cell->bottomLine()->borderColor(), paletteHexDADADA());

  cell->clearCurrentPage();
  EXPECT_TRUE(line->isHidden());
  EXPECT_EQ(cell->accessibilityLabel(), "The heart beats");
  cell->setCurrentPage();
  EXPECT_EQ(cell->accessibilityLabel(), "The heart beats - Current Page");

  configure(hit, "12", false, "two");
  EXPECT_TRUE(line->isHidden());
  EXPECT_EQ(cell->accessibilityLabel(), "The heart beats");
  EXPECT_EQ(cell->titleButton()->toolTip(), "Go to Page 12, The heart beats");
  EXPECT_EQ(cell->titleButton()->pageLabel()->string(), "12");
}

TEST_F(HitRow, AReusedRowCallsOnlyItsNewCallbacksAndFollowsItsWidth)
{
  const auto first = std::make_shared<Hit>(Hit::LocatedTerms{{"one ", "heart"}});
  const auto second = std::make_shared<Hit>(Hit::LocatedTerms{{words(30) + " ", "heart"}, {" " + words(4, 80), ""}});
  configure(first, "1", false, "first");
  configure(second, "2", false, "second");
  take();
  cell->titleButton()->performClick({});
  cell->pressed().send();
  settle();
  EXPECT_EQ(take(), (Calls{"action second", "action second"}));
  ASSERT_TRUE(window->makeFirstResponder(cell->titleButton()));
  TestEvents::pressKey(*window, NSKeyCode::tab);
  ASSERT_TRUE(window->makeFirstResponder(cell->titleButton()));
  TestEvents::pressKey(*window, NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(take(), (Calls{"tab second", "backtab second"}));
  EXPECT_EQ(*cell->itemsResponders(), (std::vector<std::shared_ptr<NSView>>{cell->titleButton()}));

  // Narrower: the title is rebuilt for the new width, the height follows, once.
  const std::string before = cell->titleButton()->resultsTitle()->string();
  const CGFloat height = cell->titleButtonHeightConstraint()->constant();
  cell->setFrame({0, 0, 200, height});
  EXPECT_EQ(cell->titleButton()->frame().width(), 200 - ContentMatchItemCellView::horizontalRoom);
  EXPECT_NE(cell->titleButton()->resultsTitle()->string(), before);
  EXPECT_EQ(take(), Calls{"resized second"});
  cell->setFrame({0, 0, 200, 60});
  EXPECT_EQ(take(), Calls{}) << "nothing changed";
}

// The row under the pointer takes the hover colour, the terms' own colour on a white row:
// a term must still stand out from the row, in bold.
TEST_F(HitRow, UnderThePointerTheTermsStayReadableAndBold)
{
  const auto hit = std::make_shared<Hit>(Hit::LocatedTerms{{"The ", "heart"}, {" beats", ""}});
  configure(hit, "1", false, "one");
  const auto rgb = [](const std::shared_ptr<NSColor>& colour) {
    return std::vector<int>{int(colour->redComponent() * 255 + 0.5), int(colour->greenComponent() * 255 + 0.5),
                            int(colour->blueComponent() * 255 + 0.5)};
  };
  const auto termColour = [&] {
    const auto title = cell->titleButton()->resultsTitle();
    return std::any_cast<std::shared_ptr<NSColor>>(title->attribute(NSAttributedString::Key::foregroundColor, 5, nullptr));
  };
  for (const bool hovered : {false, true, false}) {
    if (hovered)
      cell->titleButton()->enteredTrackingArea().send();
    else
      cell->titleButton()->leftTrackingArea().send(NSPoint{});
    SCOPED_TRACE(hovered ? "under the pointer" : "left");
    EXPECT_EQ(rgb(cell->titleButton()->backgroundColor()), rgb(hovered ? paletteHoverBackgroundColor() : paletteAllOnes()));
    EXPECT_NE(rgb(termColour()), rgb(cell->titleButton()->backgroundColor()));
    EXPECT_EQ(bold(*cell->titleButton()->resultsTitle()), std::vector<std::string>{"heart"});
  }
  EXPECT_EQ(rgb(termColour()), rgb(paletteBrandPrimary())) << "its own colour again";
}

// A chapter over its focused hit, as a person sees them: the hit's text starts under the
// chapter's title, and the ring round the hit shows whole inside its row, clear of the
// page number.
TEST(ContentRows, AHitLinesUpWithItsChapterAndItsRingClearsThePageNumber)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  const auto window = make<NSWindow>(NSRect{{100, 100}, {340, 100}});
  const auto chapter = ContentMatchChapterCellView::makeWithViews();
  chapter->setFrame({0, 50, 340, 50});
  const auto row = ContentMatchItemCellView::makeWithViews();
  row->setFrame({0, 0, 340, 45});
  window->contentView()->addSubview(chapter);
  window->contentView()->addSubview(row);
  window->makeKeyAndOrderFront({});
  const auto none = [] {};
  chapter->configure("Day 2", "3 results", true, none, none, none, none, none, none);
  row->configure(std::make_shared<Hit>(Hit::LocatedTerms{{"By noon the ", "theodolite"}, {" had been carried", ""}}),
                 "5", true, false, 45, none, none, none, none);
  window->contentView()->layoutSubtreeIfNeeded();
  ASSERT_TRUE(window->makeFirstResponder(row->titleButton()));
  const auto picture = FrameCapture::of(*window);
  const int height = int(window->contentView()->bounds().height());
  // A view's rectangle as rows and columns of the picture.
  const auto box = [&](const NSView& view, NSRect rect) {
    const NSRect in = view.convertTo(rect, nullptr);
    return NSRect{in.minX(), height - in.maxY(), in.width(), in.height()};
  };
  const auto ink = [](const CGColor& c) { return c.red + c.green + c.blue < 1.5; };
  const auto ring = [](const CGColor& c) { return c.blue - c.red > 0.2 && c.red + c.green + c.blue > 1.5; };
  const auto firstColumn = [&](NSRect area, const auto& test) {
    for (int x = int(area.minX()); x < int(area.maxX()); ++x)
      for (int y = int(area.minY()); y < int(area.maxY()); ++y)
        if (test(picture.pixel(x, y)))
          return x;
    return -1;
  };
  const auto title = chapter->titleTextField();
  const int chapterText = firstColumn(box(*title, title->bounds()), ink);
  const auto button = row->titleButton();
  const NSRect hit = box(*button, button->bounds());
  const int hitText = firstColumn(NSRect{0, hit.minY() + 8, hit.maxX() - 40, hit.height() - 16}, ink);
  ASSERT_GE(chapterText, 0);
  EXPECT_NEAR(hitText, chapterText, 1) << "the hit's text under its chapter's title";

  // The page number's last inked column, and the ring's first column right of it.
  int pageInk = -1;
  for (int x = int(hit.maxX()) - 24; x < int(hit.maxX()) + 1; ++x)
    for (int y = int(hit.minY()) + 8; y < int(hit.maxY()) - 8; ++y)
      if (ink(picture.pixel(x, y)))
        pageInk = x;
  ASSERT_GE(pageInk, 0) << "the page number drawn";
  const int middle = int(hit.midY());
  int ringAt = -1;
  for (int x = pageInk + 1; x < picture.width() && ringAt < 0; ++x)
    if (ring(picture.pixel(x, middle)))
      ringAt = x;
  ASSERT_GE(ringAt, 0) << "the ring beside the page number";
  EXPECT_GE(ringAt - pageInk, 3) << "room between the page number and the ring";
  const NSRect inRow = box(*row, row->bounds());
  bool top = false, bottom = false;
  for (int y = int(inRow.minY()); y < int(inRow.minY()) + 8; ++y)
    top = top || ring(picture.pixel(int(hit.midX()), y));
  for (int y = int(inRow.maxY()) - 8; y < int(inRow.maxY()); ++y)
    bottom = bottom || ring(picture.pixel(int(hit.midX()), y));
  EXPECT_TRUE(top && bottom) << "the ring's top and bottom inside the row";
  window->close();
}

struct ChapterRow : ::testing::Test {
  ChapterRow()
  {
    window = make<NSWindow>(NSRect{{100, 100}, {340, 80}});
    cell = ContentMatchChapterCellView::makeWithViews();
    cell->setFrame({0, 0, 340, 45});
    window->contentView()->addSubview(cell);
    window->makeKeyAndOrderFront({});
  }
  void configure(const std::string& title, std::optional<bool> expanded, const std::string& name)
  {
    auto note = [this, name](std::string what) { return [this, what, name] { calls.push_back(what + " " + name); }; };
    cell->configure(title, "3 results", expanded, note("toggle"), note("tab"), note("backtab"), note("up"),
                    note("down"), note("resized"));
    window->contentView()->layoutSubtreeIfNeeded();
  }
  Calls take() { return std::exchange(calls, {}); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<ContentMatchChapterCellView> cell;
  Calls calls;
};

TEST_F(ChapterRow, DisclosureTextsFollowTheStateAndAChapterWithoutHitsHasNoButton)
{
  configure("Tides", true, "one");
  const auto chevron = cell->disclosureButton();
  EXPECT_EQ(chevron->angle(), DisclosureButton::expandedAngle);
  EXPECT_EQ(chevron->toolTip(), "Tides, Expanded, click to collapse");
  EXPECT_EQ(std::any_cast<int>(chevron->accessibilityValue()), 1);
  EXPECT_EQ(chevron->accessibilityLabel(), "Tides");
  EXPECT_EQ(cell->resultsLabel()->stringValue(), "3 results");
  cell->setDisclosureState(false);
  EXPECT_EQ(chevron->angle(), DisclosureButton::collapsedAngle);
  EXPECT_EQ(chevron->toolTip(), "Tides, Collapsed, click to expand");
  EXPECT_EQ(std::any_cast<int>(chevron->accessibilityValue()), 0);

  configure("Shores", std::nullopt, "two");
  EXPECT_TRUE(chevron->isHidden());
  EXPECT_TRUE(cell->itemsResponders()->empty());
  cell->setDisclosureState(true);
  EXPECT_EQ(chevron->angle(), DisclosureButton::collapsedAngle) << "a hidden button is left alone";
  take();
  cell->theView()->pressed().send();
  cell->pressed().send();
  settle();
  EXPECT_EQ(take(), Calls{}) << "pressing does nothing";
  for (const auto& [key, shift] : {std::pair{NSKeyCode::tab, false}, std::pair{NSKeyCode::tab, true},
                                   std::pair{NSKeyCode::upArrow, false}, std::pair{NSKeyCode::downArrow, false}})
    EXPECT_TRUE(cell->theView()->publishKey(key, shift));
  EXPECT_EQ(take(), (Calls{"tab two", "backtab two", "up two", "down two"})) << "keys still reach the owner";
}

TEST_F(ChapterRow, PressesReachOnlyTheLatestChapterAndTheTitleTakesTwoLinesAtMost)
{
  configure("Tides", false, "one");
  configure("Shores", true, "two");
  take();
  cell->disclosureButton()->performClick({});
  cell->theView()->pressed().send();
  settle();
  EXPECT_EQ(take(), (Calls{"toggle two", "toggle two"}));

  const CGFloat oneLine = cell->titleTextHeightConstraint()->constant();
  configure(words(8), true, "three");
  EXPECT_EQ(cell->titleTextHeightConstraint()->constant(), oneLine) << "fits on one line";
  EXPECT_EQ(take(), Calls{}) << "an unchanged height calls nothing";
  configure(words(20), true, "four");
  const CGFloat two = cell->titleTextHeightConstraint()->constant();
  EXPECT_GT(two, 1.5 * oneLine);
  EXPECT_EQ(take(), Calls{"resized four"});
  configure(words(200), true, "five");
  EXPECT_EQ(cell->titleTextHeightConstraint()->constant(), two) << "two lines at most";
}

// A chapter title is measured at the width its field is laid out at: one a few points
// short of the measuring width drew on one line in a two-line row.
TEST_F(ChapterRow, TheTitleIsMeasuredAtTheWidthItIsDrawnAt)
{
  const std::string text = words(30);
  for (std::size_t length = 20; length <= 60; ++length) {
    configure(text.substr(0, length), true, "row");
    const auto field = cell->titleTextField();
    SCOPED_TRACE(field->stringValue());
    EXPECT_EQ(cell->titleTextHeightConstraint()->constant(),
              height(field->attributedStringValue(), field->frame().width(), 2));
  }
}
