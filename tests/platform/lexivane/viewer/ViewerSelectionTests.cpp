#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/NativeHostView.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlightEventsDelegate.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/base/JQTaskDelegateForString.h"
#include "platform/lexivane/viewer/JQMenuInteractionDelegate.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cmath>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace viewer_selection_tests {

namespace {

constexpr const char* firstParagraph =
    "The water climbs the shore twice a day and leaves pools among the rocks, where anemones open.";

class Collector : public JQHighlightEventsDelegate {
public:
  void notifyChanged(const std::shared_ptr<JQHighlightCollection>& collection) override { latest = collection; }
  std::shared_ptr<JQHighlightCollection> latest;
};

class TextCatcher : public JQTaskDelegateForString {
public:
  void onComplete(const std::string& value, const JQTaskError& error) override
  {
    text = value;
    code = error.getErrorCode();
    ++calls;
  }
  std::string text;
  int code = -1;
  int calls = 0;
};

class MenuRecorder : public JQMenuInteractionDelegate {
public:
  void hideMenuForInteraction() override { calls.push_back("hide"); }
  void showMenuWithUpdatedTargetRect(NSRect) override { calls.push_back("show"); }
  void dismissMenu() override { calls.push_back("dismiss"); }
  std::vector<std::string> calls;
};

class ViewerSelection : public testing::Test {
protected:
  void SetUp() override
  {
    ViewerEpub epub;
    epub.chapters = {
        {"ch1", std::string("<h1>Shores</h1><p>") + firstParagraph + "</p>" +
                    "<p>Links: <a href=\"ch2.xhtml#far\">inside</a>, <a href=\"https://example.org/tides\">web</a>, "
                    "<a href=\"javascript:alert(1)\">script</a>, <a href=\"file:///etc/passwd\">file</a>, "
                    "<a href=\"libravo://book/1\">app</a>.</p>" + ViewerEpub::paragraphs(30, "shore")},
        {"ch2", "<h1>Pools</h1>" + ViewerEpub::paragraphs(10, "pool") + "<p id=\"far\">The far pool.</p>"},
    };
    const auto file = books.fixture.root() / "selection.epub";
    epub.write(file);
    book = books.sideLoad(file, "selection.epub");
    driver = std::make_unique<ViewerDriver>(book, 800, 600);
    driver->show();
    driver->setContinuous(false);
  }

  // A range of the first chapter's text by its characters.
  JQBookTextRange range(std::int64_t start, std::int64_t end) const
  {
    return JQBookTextRange(JQBookLocation(book->id(), 0, "ch1", start), JQBookLocation(book->id(), 0, "ch1", end), 0);
  }
  std::int64_t offsetOf(const std::string& words) const
  {
    const auto text = driverText();
    return static_cast<std::int64_t>(text.find(words));
  }
  std::string driverText() const
  {
    // The first chapter's text as the viewer counts it: ASCII here, so bytes are characters.
    return "Shores\n" + std::string(firstParagraph) +
           "\nLinks: inside, web, script, file, app.";
  }
  // Drags over the words from the middle of the first character to the middle of the last.
  void select(std::int64_t start, std::int64_t end)
  {
    const auto first = driver->viewer().rectsForRange(range(start, start + 1));
    const auto last = driver->viewer().rectsForRange(range(end - 1, end));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(last.empty());
    driver->drag({first.front().origin.x + 1, first.front().midY()}, {last.back().maxX() - 1, last.back().midY()});
  }
  NSPoint middleOf(std::int64_t start, std::int64_t end) const
  {
    const auto rects = driver->viewer().rectsForRange(range(start, end));
    return {rects.front().midX(), rects.front().midY()};
  }

  ViewerBookFixture books;
  std::shared_ptr<Book> book;
  std::unique_ptr<ViewerDriver> driver;
};

TEST_F(ViewerSelection, ADragSelectsTheWordsAndTheSelectionBecomesAHighlightWithTheRightText)
{
  const auto start = offsetOf("climbs");
  const auto end = offsetOf(" twice");
  driver->delegate().clear();
  select(start, end);
  ASSERT_EQ(driver->delegate().events, std::vector<std::string>{"selectionChanged text highlightable"});
  ASSERT_TRUE(driver->delegate().lastSelection);
  EXPECT_EQ(driver->delegate().lastSelection->startLocation().offset(), start);
  EXPECT_EQ(driver->delegate().lastSelection->endLocation().offset(), end);
  const auto menu = driver->delegate().lastMenuLocation;
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->targetRect().isEmpty());
  EXPECT_EQ(menu->view(), driver->viewer().view());

  const auto catcher = std::make_shared<TextCatcher>();
  driver->viewer().getSelectionTextAsync(catcher);
  EXPECT_EQ(catcher->calls, 0) << "answered on a later turn";
  driver->settle();
  EXPECT_EQ(catcher->text, "climbs the shore");
  EXPECT_EQ(catcher->code, 0);

  driver->delegate().clear();
  driver->viewer().highlightSelectedText("Note2Edit");
  driver->settle();
  ASSERT_EQ(driver->delegate().createdHighlights.size(), 1u);
  EXPECT_EQ(driver->delegate().events.back(), "highlightCreated " + std::to_string(driver->delegate().createdHighlights[0].id()) + " Note2Edit");
  EXPECT_EQ(driver->delegate().only("selectionChanged"), std::vector<std::string>{"selectionChanged none"});

  const auto collector = std::make_shared<Collector>();
  const auto connection = book->observeHighlights({}, collector);
  driver->settle();
  ASSERT_TRUE(collector->latest);
  const auto token = driver->delegate().createdHighlights[0];
  EXPECT_EQ(collector->latest->getSelectionText(token), "climbs the shore");

  // Drawn behind its words in the highlighter's colour.
  const auto rects = driver->viewer().rectsForRange(range(start, end));
  ASSERT_FALSE(rects.empty());
  const auto frame = ViewerTestHooks::capture(driver->viewer());
  const auto wanted = collector->latest->getHexColor(token);
  const auto pixel = frame.pixel(static_cast<int>(rects.front().minX()) + 1, static_cast<int>(rects.front().minY()) + 1);
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(std::lround(pixel.red * 255)),
                static_cast<int>(std::lround(pixel.green * 255)), static_cast<int>(std::lround(pixel.blue * 255)));
  std::string lower = wanted;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_EQ(std::string(hex), lower);
  ViewerTestHooks::savePNG(driver->viewer(), std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/page-with-highlight.png");

  // A click on it selects it.
  driver->delegate().clear();
  driver->click(middleOf(start, end));
  EXPECT_EQ(driver->delegate().events, std::vector<std::string>{"highlightSelected " + std::to_string(token.id())});
}

TEST_F(ViewerSelection, NothingSelectedAnswersAnErrorAndHighlightsNothing)
{
  const auto catcher = std::make_shared<TextCatcher>();
  driver->viewer().getSelectionTextAsync(catcher);
  driver->settle();
  EXPECT_EQ(catcher->text, "");
  EXPECT_EQ(catcher->code, 404);
  driver->delegate().clear();
  driver->viewer().highlightSelectedText("");
  driver->viewer().clearTextSelection();
  driver->settle();
  EXPECT_TRUE(driver->delegate().events.empty());
}

TEST_F(ViewerSelection, FastHighlightModeHighlightsAFinishedSelectionAtOnce)
{
  driver->viewer().setFastHighlightMode(true);
  driver->delegate().clear();
  select(offsetOf("pools"), offsetOf(" among"));
  ASSERT_EQ(driver->delegate().createdHighlights.size(), 1u);
  EXPECT_EQ(driver->delegate().only("highlightCreated").back(),
            "highlightCreated " + std::to_string(driver->delegate().createdHighlights[0].id()) + " fasthighlight");
}

TEST_F(ViewerSelection, CopyingPutsTheTextAndTheCitationOnThePasteboard)
{
  select(offsetOf("climbs"), offsetOf(" twice"));
  driver->viewer().copySelectedText(JQAttributionFormatEnum::none);
  EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string), "climbs the shore");
  driver->viewer().copySelectedText(JQAttributionFormatEnum::apa);
  const auto copied = NSPasteboard::general()->string(NSPasteboardType::string).value_or("");
  EXPECT_EQ(copied.rfind("climbs the shore\n\n", 0), 0u) << copied;
  EXPECT_NE(copied.find(book->attribution(JQBookLocation(book->id(), 0, "ch1", offsetOf("climbs")),
                                          JQAttributionFormatEnum::apa)),
            std::string::npos);
}

TEST_F(ViewerSelection, LinksOpenOnlyOfTheAllowedSchemesAndInternalOnesNavigate)
{
  const auto text = driverText();
  const auto click = [&](const std::string& word) {
    const auto at = static_cast<std::int64_t>(text.find(word));
    driver->click(middleOf(at, at + static_cast<std::int64_t>(word.size())));
  };
  driver->delegate().clear();
  click("web");
  click("script");
  click("file");
  click("app");
  EXPECT_EQ(driver->delegate().openedURLs,
            (std::vector<std::string>{"https://example.org/tides", "libravo://book/1"}))
      << "javascript: and file: links are never reported";
  click("inside");
  EXPECT_EQ(driver->spine(), 1);
  EXPECT_TRUE(driver->viewer().canGoBack()) << "a link is a navigation";
  EXPECT_EQ(driver->delegate().navigations.back().spineIndex(), 1);
}

TEST_F(ViewerSelection, AClickOnNothingReportsAnUnhandledTapAndClearsASelection)
{
  select(offsetOf("climbs"), offsetOf(" twice"));
  driver->delegate().clear();
  driver->click({5, 590});
  EXPECT_EQ(driver->delegate().events, std::vector<std::string>{"selectionChanged none"});
  driver->delegate().clear();
  driver->click({5, 590});
  EXPECT_EQ(driver->delegate().events,
            (std::vector<std::string>{"unhandledContentTap", "unhandledContentTapWithLocation"}));
}

TEST_F(ViewerSelection, AnOpenMenuFollowsItsTargetWhileThePageMoves)
{
  driver->setContinuous(true);
  select(offsetOf("climbs"), offsetOf(" twice"));
  const auto menu = driver->delegate().lastMenuLocation;
  ASSERT_TRUE(menu);
  const auto recorder = std::make_shared<MenuRecorder>();
  menu->setDelegate(recorder);
  const auto before = menu->targetRect();
  driver->scrollBy(20);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"hide", "show"}));
  EXPECT_NEAR(menu->targetRect().minY(), before.minY() + 20, 1) << "the view is not flipped: y grows upwards";
  driver->scrollBy(2000);
  EXPECT_EQ(recorder->calls.back(), "dismiss");
  menu->popupWasDismissed();
  recorder->calls.clear();
  driver->scrollBy(-2000);
  EXPECT_TRUE(recorder->calls.empty()) << "a dismissed menu is no longer followed";
}

// A panel sliding in shows the page as it was laid out, stretched to the narrower and
// shorter view until the slide ends: the pointer acts on the words drawn under it, and the
// places of the text are where the stretched page shows them.
TEST_F(ViewerSelection, WhileAnAnimatedResizeRunsThePointerActsOnTheWordsDrawnUnderIt)
{
  const auto start = offsetOf("shore twice");
  const auto end = offsetOf(" and leaves");
  select(start, end);
  driver->viewer().highlightSelectedText("");
  driver->settle();
  ASSERT_EQ(driver->delegate().createdHighlights.size(), 1u);
  const auto token = driver->delegate().createdHighlights[0];
  const auto before = driver->viewer().rectsForRange(range(start, end)).front();
  const auto colour = ViewerTestHooks::capture(driver->viewer()).pixel(int(before.midX()), int(before.midY()));
  const auto anemones = offsetOf("anemones");
  const auto word = driver->viewer().rectsForRange(range(anemones, anemones + 8)).front();

  driver->viewer().beginAnimatedResize();
  driver->resize(500, 400);
  const double sx = 500.0 / 800, sy = 400.0 / 600;
  const NSPoint shown{before.midX() * sx, before.midY() * sy};
  const auto drawn = ViewerTestHooks::capture(driver->viewer()).pixel(int(shown.x), int(shown.y));
  ASSERT_NEAR(drawn.red, colour.red, 0.05) << "the highlight is drawn where the stretch puts it";
  ASSERT_NEAR(drawn.green, colour.green, 0.05);
  ASSERT_NEAR(drawn.blue, colour.blue, 0.05);
  const auto rects = driver->viewer().rectsForRange(range(start, end));
  ASSERT_FALSE(rects.empty());
  EXPECT_NEAR(rects.front().midX(), shown.x, 1.5) << "a menu points at the highlight drawn";
  EXPECT_NEAR(rects.front().midY(), shown.y, 1.5);

  driver->delegate().clear();
  driver->click(shown);
  EXPECT_EQ(driver->delegate().events, std::vector<std::string>{"highlightSelected " + std::to_string(token.id())});
  driver->delegate().clear();
  driver->drag({(word.origin.x + 1) * sx, word.midY() * sy}, {(word.maxX() - 1) * sx, word.midY() * sy});
  ASSERT_TRUE(driver->delegate().lastSelection);
  EXPECT_EQ(driver->delegate().lastSelection->startLocation().offset(), anemones);
  EXPECT_EQ(driver->delegate().lastSelection->endLocation().offset(), anemones + 8);

  // Laid out again for the new size, the text's places are its own again.
  driver->viewer().endAnimatedResize();
  driver->settle();
  driver->click({5, 390});
  driver->delegate().clear();
  const auto after = driver->viewer().rectsForRange(range(start, end)).front();
  driver->click({after.midX(), after.midY()});
  EXPECT_EQ(driver->delegate().events, std::vector<std::string>{"highlightSelected " + std::to_string(token.id())});
}

// A double click selects the word under the pointer, a triple click its paragraph; on
// white space a double click selects nothing.
TEST_F(ViewerSelection, ADoubleClickSelectsTheWordAndATripleClickTheParagraph)
{
  const auto selected = [&] {
    const auto catcher = std::make_shared<TextCatcher>();
    driver->viewer().getSelectionTextAsync(catcher);
    driver->settle();
    return catcher->text;
  };
  const auto at = offsetOf("anemones");
  driver->click(middleOf(at + 2, at + 3), 2);
  EXPECT_EQ(selected(), "anemones");
  ASSERT_TRUE(driver->delegate().lastSelection);
  EXPECT_EQ(driver->delegate().lastSelection->startLocation().offset(), at);

  driver->click(middleOf(at + 2, at + 3), 3);
  EXPECT_EQ(selected(), firstParagraph);

  driver->click(middleOf(at + 2, at + 3)); // a click clears it
  const auto space = offsetOf(" twice");
  driver->click(middleOf(space, space + 1), 2);
  EXPECT_EQ(selected(), "");
}

// Clicks count as they were made, not as the page gets round to them: a triple click
// whose presses the page handles far apart (the application busy between them) still
// selects the paragraph, and separate clicks handled close together after a pause do
// not run on into one.
TEST_F(ViewerSelection, ClicksCountByWhenTheyWereMadeNotWhenTheyAreHandled)
{
  const auto selected = [&] {
    const auto catcher = std::make_shared<TextCatcher>();
    driver->viewer().getSelectionTextAsync(catcher);
    driver->settle();
    return catcher->text;
  };
  const auto at = offsetOf("anemones");
  const auto point = middleOf(at + 2, at + 3);
  struct Case {
    const char* name;
    unsigned long stamps[3];  // when each press was made, ms
    double handledAfter[3];   // how long the page took to get to each, s
    std::string selection;
  };
  const Case cases[] = {
      {"made and handled close together", {100000, 100150, 100300}, {0, 0.15, 0.15}, firstParagraph},
      {"made close together, handled far apart", {200000, 200150, 200300}, {0, 0.8, 0.8}, firstParagraph},
      {"made far apart, handled close together", {300000, 300150, 301300}, {0, 0.15, 0.05}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int nth = 1; nth <= 3; ++nth) {
      VirtualScheduler::current().advance(c.handledAfter[nth - 1]);
      ViewerTestHooks::stampedClick(driver->viewer(), point, nth, c.stamps[nth - 1]);
    }
    EXPECT_EQ(selected(), c.selection);
    // Far from the last press in both clocks: the next run starts afresh.
    VirtualScheduler::current().advance(2);
    driver->click({5, 590});
  }
}

// The page in a window, a transient popover (a tip) open over it from a button beside it.
class PageUnderATip : public ViewerSelection {
protected:
  class Tip : public NSViewController {
  public:
    void loadView() override { setView(make<NSView>(NSRect{0, 0, 200, 80})); }
  };

  void SetUp() override
  {
    ViewerSelection::SetUp();
    window = make<NSWindow>(NSRect{100, 100, 800, 640});
    window->contentView()->addSubview(driver->viewer().view());
    button = make<NSView>(NSRect{10, 605, 30, 30});
    window->contentView()->addSubview(button);
    window->makeKeyAndOrderFront({});
    driver->resize(800, 600);
    tip = make<NSPopover>();
    tip->setAnimates(false);
    tip->setBehavior(NSPopoverBehavior::transient);
    tip->setContentViewController(make<Tip>());
    tip->show(NSZeroRect, button, NSRectEdge::minY);
    driver->settle();
  }
  void TearDown() override
  {
    tip->close();
    driver->viewer().view()->removeFromSuperview();
    window->close();
  }

  // The widget Qt hands the desktop's presses in the page to.
  QWidget& page() const
  {
    return std::static_pointer_cast<detail::NativeHostView>(driver->viewer().presentation().view())->content();
  }
  void send(QEvent::Type type, NSPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
  {
    const QPointF point(at.x, at.y);
    QMouseEvent event(type, point, page().mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&page(), &event);
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSView> button;
  std::shared_ptr<NSPopover> tip;
};

TEST_F(PageUnderATip, APressInThePageClosesTheTipAndTheDragStillSelects)
{
  ASSERT_TRUE(tip->isShown());
  const auto start = offsetOf("climbs");
  const auto end = offsetOf(" twice");
  const auto first = driver->viewer().rectsForRange(range(start, start + 1));
  const auto last = driver->viewer().rectsForRange(range(end - 1, end));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(last.empty());
  const NSPoint from{first.front().origin.x + 1, first.front().midY()};
  const NSPoint to{last.back().maxX() - 1, last.back().midY()};
  driver->delegate().clear();
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(tip->isShown()) << "the press in the page's text left the tip open";
  for (int step = 1; step <= 4; ++step)
    send(QEvent::MouseMove, {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4}, Qt::NoButton,
         Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  driver->settle();
  ASSERT_EQ(driver->delegate().events, std::vector<std::string>{"selectionChanged text highlightable"});
  EXPECT_EQ(driver->delegate().lastSelection->startLocation().offset(), start);
  EXPECT_EQ(driver->delegate().lastSelection->endLocation().offset(), end);
}

TEST_F(PageUnderATip, AClickOnALinkClosesTheTipAndStillFollowsIt)
{
  const auto at = middleOf(offsetOf("inside"), offsetOf("inside") + 6);
  driver->delegate().clear();
  send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(tip->isShown());
  send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  driver->settle();
  EXPECT_TRUE(driver->viewer().canGoBack()) << "the link went nowhere";
  ASSERT_FALSE(driver->delegate().navigations.empty());
  EXPECT_EQ(driver->delegate().navigations.back().spineIndex(), 1);
}

} // namespace

}  // namespace viewer_selection_tests
