#include "core/mac/controllers/Reader/FigureViewer/FigureDescriptionViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerScenes.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"

#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/DragSourceImageView.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/ScrollWheelView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/Data.h"
#include "support/PngOf.h"
#include "support/lexivane/FakeFigures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void settleViewer() { VirtualScheduler::current().runUntilIdle(); }
void advanceViewer(double seconds) { VirtualScheduler::current().advance(seconds); }

// A picture whose width tells which figure it is.
std::shared_ptr<JQImage> pictureOf(int figure)
{
  const auto png = pngOf(20 + figure, 10);
  return std::make_shared<JQImage>(false, Data(png.begin(), png.end()), Data(), 20 + figure, 10);
}

std::vector<FakeFigureCollection::Figure> numberedFigures(int count)
{
  std::vector<FakeFigureCollection::Figure> figures;
  for (int i = 0; i < count; ++i)
    figures.push_back({"Figure " + std::to_string(i + 1), "About figure " + std::to_string(i + 1), "",
                       figureAt(i + 1, 0), "images/f" + std::to_string(i + 1) + ".png"});
  return figures;
}

struct Viewer {
  explicit Viewer(std::vector<FakeFigureCollection::Figure> figures, const std::string& title = "Tides")
  {
    registerUIKitScenes();
    registerFigureViewerScenes();
    book = std::make_shared<FakeFigureBook>(title);
    collection = std::make_shared<FakeFigureCollection>(std::move(figures));
    for (int i = 0; i < collection->count(); ++i) {
      collection->images[i] = pictureOf(i);
      book->imagesByPath[collection->figures[std::size_t(i)].imagePath] = pictureOf(i);
    }
    book->figures = collection;
    bookViewModel = std::make_shared<BookViewModel>(book);
    viewer = make<FigureViewerViewController>(NSCoder{});
    window = make<NSWindow>(NSRect{100, 100, 700, 560},
                            NSWindowStyleMask::titled | NSWindowStyleMask::closable | NSWindowStyleMask::resizable);
    window->setContentViewController(viewer);
    window->makeKeyAndOrderFront({});
  }

  // Opens the viewer at figure `index` as the figure menu does: by place, path and text.
  void openAt(std::size_t index)
  {
    const auto& figure = collection->figures.at(index);
    open(figure.location, figure.imagePath, figure.altText);
  }
  void open(std::optional<JQBookLocation> location, const std::string& path, const std::string& altText)
  {
    viewer->configure(nullptr, bookViewModel, nullptr, nullptr, book, location, path, altText);
  }

  int shownFigure() const
  {
    const auto image = figureArea()->imageView()->image();
    return image ? int(image->size().width) - 20 : -1;
  }
  std::shared_ptr<FigureViewViewController> figureArea() const { return viewer->figureViewVC(); }
  std::shared_ptr<FigureDescriptionViewController> pane() const { return viewer->figureDescriptionVC(); }
  double magnification() const { return figureArea()->figureScrollView()->magnification(); }
  bool validates(const std::string& action) const
  {
    NSMenuItem item("item", action);
    return viewer->validateMenuItem(item).value_or(false);
  }
  bool progressShows() const { return !figureArea()->progressView()->isHidden(); }

  std::shared_ptr<FakeFigureBook> book;
  std::shared_ptr<FakeFigureCollection> collection;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<FigureViewerViewController> viewer;
  std::shared_ptr<NSWindow> window;
};

} // namespace

TEST(FigureViewer, OpensAtTheFigureAndStepsThroughTheBooksFiguresWithoutWrapping)
{
  Viewer run(numberedFigures(3));
  run.openAt(1);
  settleViewer();
  EXPECT_EQ(run.shownFigure(), 1);
  EXPECT_EQ(run.viewer->figureIndex, 1u);
  EXPECT_EQ(run.window->title(), "Figure 2");
  EXPECT_EQ(run.pane()->titleText(), "Figure 2");
  EXPECT_EQ(run.pane()->descriptionText(), "About figure 2");
  EXPECT_FALSE(run.pane()->viewInBookButton()->isHidden());
  EXPECT_TRUE(run.figureArea()->nextFigure()->isEnabled());
  EXPECT_TRUE(run.figureArea()->previousFigure()->isEnabled());

  run.viewer->showNextFigure();
  settleViewer();
  EXPECT_EQ(run.shownFigure(), 2);
  EXPECT_EQ(run.window->title(), "Figure 3");
  EXPECT_FALSE(run.figureArea()->nextFigure()->isEnabled());
  EXPECT_FALSE(run.validates("nextFigureWithSender:"));
  run.viewer->showNextFigure();
  settleViewer();
  EXPECT_EQ(run.viewer->figureIndex, 2u) << "no wrap at the end";

  run.viewer->showPreviousFigure();
  run.viewer->showPreviousFigure();
  settleViewer();
  EXPECT_EQ(run.shownFigure(), 0);
  EXPECT_EQ(run.window->title(), "Figure 1");
  EXPECT_FALSE(run.figureArea()->previousFigure()->isEnabled());
  EXPECT_FALSE(run.validates("previousFigureWithSender:"));
  EXPECT_TRUE(run.validates("nextFigureWithSender:"));
  run.viewer->showPreviousFigure();
  settleViewer();
  EXPECT_EQ(run.viewer->figureIndex, 0u) << "no wrap at the start";
}

TEST(FigureViewer, TitlesAFigureFromItsCaptionElseItsTextElseTheBook)
{
  struct Case {
    const char* captionTitle;
    const char* captionBody;
    const char* altText;
    std::string window;
    std::string paneTitle;
    std::string paneDescription;
  };
  const Case cases[] = {
      {"Figure 3", "The heart", "", "Figure 3", "Figure 3", "The heart"},
      {"", "The heart", "", "The heart", "", "The heart"},
      {"", "", "A heart", "Alt Text: [A heart]", "", "Alt Text: [A heart]"},
      {"", "", "", "Figure in book: Tides", "Figure in book: Tides", ""},
      {"Figure 3\nThe heart", "", "", "Figure 3\nThe heart", "Figure 3", "The heart"},
      {"Figure 3\nThe heart\nand lungs", "", "", "Figure 3\nThe heart\nand lungs", "Figure 3", "The heart\nand lungs"},
      {"\nFigure 3", "", "", "\nFigure 3", "\nFigure 3", ""},
      {"Figure 3", "", "", "Figure 3", "Figure 3", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    Viewer run({{c.captionTitle, c.captionBody, c.altText, figureAt(1, 0), "images/f1.png"}});
    run.openAt(0);
    settleViewer();
    EXPECT_EQ(run.window->title(), c.window);
    EXPECT_EQ(run.viewer->titleLabel()->stringValue(), c.window);
    EXPECT_EQ(run.figureArea()->imageView()->toolTip(), c.window);
    EXPECT_EQ(run.pane()->titleText(), c.paneTitle);
    EXPECT_EQ(run.pane()->descriptionText(), c.paneDescription);
  }
}

TEST(FigureViewer, AFigureOutsideTheListIsTitledByItsTextAndCannotStep)
{
  Viewer run(numberedFigures(2));
  run.book->imagesByPath["images/other.png"] = pictureOf(7);
  run.open(figureAt(9, 0), "images/other.png", "A tide table");
  settleViewer();
  EXPECT_EQ(run.shownFigure(), 7);
  EXPECT_FALSE(run.viewer->figureIndex);
  EXPECT_EQ(run.window->title(), "A tide table");
  EXPECT_EQ(run.pane()->titleText(), "A tide table");
  EXPECT_FALSE(run.figureArea()->nextFigure()->isEnabled());
  EXPECT_FALSE(run.figureArea()->previousFigure()->isEnabled());

  Viewer missing(numberedFigures(1));
  missing.open(figureAt(9, 0), "images/nowhere.png", "A tide table");
  settleViewer();
  EXPECT_EQ(missing.figureArea()->imageView()->image(), NSImage::imageNamed("missing_image"));
  EXPECT_EQ(missing.window->title(), "Figure in book: Tides");
  EXPECT_FALSE(missing.progressShows());

  Viewer empty({});
  empty.book->imagesByPath["images/only.png"] = pictureOf(3);
  empty.open(std::nullopt, "images/only.png", "");
  settleViewer();
  EXPECT_EQ(empty.shownFigure(), 3) << "a figure known by its path alone is still shown";
  EXPECT_TRUE(empty.pane()->viewInBookButton()->isHidden()) << "no place to go back to";
  EXPECT_FALSE(empty.validates("viewInBookWithSender:"));
}

TEST(FigureViewer, AViewerOpenedBeforeTheListArrivesFindsItsFigureThen)
{
  Viewer run(numberedFigures(3));
  run.book->figuresDelay = 2.0;
  run.openAt(2);
  advanceViewer(0.5);
  EXPECT_EQ(run.shownFigure(), 2);
  EXPECT_FALSE(run.viewer->figureIndex);
  EXPECT_FALSE(run.figureArea()->previousFigure()->isEnabled());
  settleViewer();
  EXPECT_EQ(run.viewer->figureIndex, 2u);
  EXPECT_EQ(run.window->title(), "Figure 3");
  EXPECT_TRUE(run.figureArea()->previousFigure()->isEnabled());
}

TEST(FigureViewer, NextPressedQuicklyEndsOnTheLastFiguresImageAndTitle)
{
  Viewer run(numberedFigures(4));
  run.openAt(0);
  settleViewer();
  run.collection->delays = {{1, 0.9}, {2, 0.6}, {3, 0.3}};
  run.viewer->showNextFigure();
  run.viewer->showNextFigure();
  run.viewer->showNextFigure();
  settleViewer();
  EXPECT_EQ(run.shownFigure(), 3) << "slower, older loads are dropped";
  EXPECT_EQ(run.window->title(), "Figure 4");
  EXPECT_EQ(run.pane()->titleText(), "Figure 4");
  EXPECT_FALSE(run.progressShows());
}

TEST(FigureViewer, ShowsProgressOnlyForALoadLongerThanASecond)
{
  Viewer run(numberedFigures(3));
  run.openAt(0);
  settleViewer();
  run.collection->delays = {{1, 0.5}, {2, 2.0}};
  run.viewer->showNextFigure();
  advanceViewer(0.4);
  EXPECT_FALSE(run.progressShows());
  advanceViewer(0.7);
  EXPECT_FALSE(run.progressShows()) << "arrived at 0.5 s";
  run.viewer->showNextFigure();
  advanceViewer(0.9);
  EXPECT_FALSE(run.progressShows());
  advanceViewer(0.2);
  EXPECT_TRUE(run.progressShows());
  settleViewer();
  EXPECT_FALSE(run.progressShows());
  EXPECT_EQ(run.shownFigure(), 2);
}

TEST(FigureViewer, ZoomsInQuarterStepsBetweenAQuarterAndEight)
{
  Viewer run(numberedFigures(2));
  run.openAt(0);
  settleViewer();
  auto area = run.figureArea();
  // Keys reach the figure from the arrow button that has the focus.
  ASSERT_TRUE(run.window->makeFirstResponder(area->nextFigure()));
  const int beeps = AppRecords::beeps();
  std::vector<double> seen;
  for (int i = 0; i < 3; ++i) {
    TestEvents::pressKey(*run.window, NSKeyCode::minus);
    seen.push_back(run.magnification());
  }
  EXPECT_EQ(seen, (std::vector<double>{0.75, 0.5, 0.25}));
  EXPECT_FALSE(run.viewer->zoomSmallerButton()->isEnabled());
  EXPECT_FALSE(run.validates("zoomOutWithSender:"));
  TestEvents::pressKey(*run.window, NSKeyCode::minus);
  EXPECT_EQ(run.magnification(), 0.25);
  EXPECT_EQ(AppRecords::beeps(), beeps + 1) << "the beep at the lower bound";

  area->figureScrollView()->setMagnification(1.0);
  for (int i = 0; i < 28; ++i)
    TestEvents::pressKey(*run.window, NSKeyCode::equal);
  EXPECT_EQ(run.magnification(), 8.0);
  EXPECT_FALSE(run.viewer->zoomLargerButton()->isEnabled());
  EXPECT_TRUE(run.viewer->zoomSmallerButton()->isEnabled());
  EXPECT_FALSE(run.validates("zoomInSender:"));
  TestEvents::pressKey(*run.window, NSKeyCode::equal);
  EXPECT_EQ(AppRecords::beeps(), beeps + 2) << "the beep at the upper bound";

  area->figureScrollView()->setMagnification(1.1);
  area->zoomIn();
  EXPECT_DOUBLE_EQ(run.magnification(), 1.35) << "steps add to a pinched value";
  run.viewer->showNextFigure();
  settleViewer();
  EXPECT_EQ(run.magnification(), 1.0) << "every new image starts at 1.0";
}

TEST(FigureViewer, ArrowKeysScrollOnlyAMagnifiedFigure)
{
  Viewer run(numberedFigures(1));
  run.openAt(0);
  settleViewer();
  auto scroll = run.figureArea()->figureScrollView();
  const NSRect before = scroll->documentVisibleRect();
  TestEvents::pressKey(*run.window, NSKeyCode::rightArrow);
  EXPECT_EQ(scroll->documentVisibleRect().origin.x, before.origin.x) << "at 1.0 nothing moves";
  scroll->setMagnification(3.0);
  const NSRect zoomed = scroll->documentVisibleRect();
  run.figureArea()->scrollFigureByLine(FigureViewViewController::Arrow::right);
  EXPECT_GT(scroll->documentVisibleRect().origin.x, zoomed.origin.x);
  run.figureArea()->scrollFigureByLine(FigureViewViewController::Arrow::left);
  EXPECT_EQ(scroll->documentVisibleRect().origin.x, zoomed.origin.x);
}

TEST(FigureViewer, ValidatesItsMenuItemsAlikeInEveryPane)
{
  Viewer run(numberedFigures(2));
  run.openAt(0);
  settleViewer();
  const std::vector<std::pair<std::string, bool>> expected = {
      {"nextFigureWithSender:", true},  {"previousFigureWithSender:", false}, {"zoomInSender:", true},
      {"zoomOutWithSender:", true},     {"viewInBookWithSender:", true},      {"close:", true},
      {"quitApplication:", true},       {"somethingElse:", false}};
  for (const auto& [action, enabled] : expected) {
    SCOPED_TRACE(action);
    NSMenuItem item("item", action);
    EXPECT_EQ(run.viewer->validateMenuItem(item).value_or(false), enabled);
    EXPECT_EQ(run.pane()->validateMenuItem(item).value_or(false), enabled);
    EXPECT_EQ(run.figureArea()->validateMenuItem(item).value_or(false), enabled);
  }
  auto orphan = make<FigureDescriptionViewController>(NSCoder{});
  orphan->loadViewIfNeeded();
  NSMenuItem next("Next", "nextFigureWithSender:");
  NSMenuItem quit("Quit", "quitApplication:");
  EXPECT_FALSE(orphan->validateMenuItem(next).value_or(true)) << "without a viewer";
  EXPECT_TRUE(orphan->validateMenuItem(quit).value_or(false));
}

TEST(FigureViewer, EscapeOrTheCloseCommandClosesTheWindow)
{
  struct Case {
    const char* how;
    std::function<void(Viewer&)> act;
  };
  const Case cases[] = {
      {"Escape in the figure", [](Viewer& run) {
         if (run.viewer->currentPopup()) // the keyboard help takes Escape first
           run.viewer->helpButton()->performClick({});
         settleViewer();
         ASSERT_FALSE(run.viewer->currentPopup());
         ASSERT_TRUE(run.window->makeFirstResponder(run.figureArea()->previousFigure()));
         TestEvents::pressKey(*run.window, NSKeyCode::escape);
       }},
      {"close in the pane", [](Viewer& run) { run.pane()->close({}); }},
      {"close in the figure", [](Viewer& run) { run.figureArea()->close({}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Viewer run(numberedFigures(1));
    run.openAt(0);
    settleViewer();
    ASSERT_TRUE(run.window->isVisible());
    c.act(run);
    settleViewer();
    EXPECT_FALSE(run.window->isVisible());
  }
}

TEST(FigureViewer, TheDescriptionKeepsItsHeightWhenTheWindowResizes)
{
  Viewer run(numberedFigures(1));
  run.openAt(0);
  settleViewer();
  auto split = run.viewer->horizontalSplitView();
  const CGFloat description = split->subviews()[1]->frame().size.height;
  EXPECT_NEAR(description, FigureViewerViewController::descriptionStartHeight, split->dividerThickness());
  run.window->setContentSize({700, 700});
  EXPECT_EQ(split->subviews()[1]->frame().size.height, description);
  run.window->setContentSize({700, 200});
  EXPECT_EQ(split->subviews()[1]->frame().size.height, description);
  EXPECT_GE(split->subviews()[0]->frame().size.height, 10);
  EXPECT_EQ(run.viewer->splitViewConstrainMinCoordinate(*split, 0, 0), split->frame().size.height / 2);
  EXPECT_EQ(run.viewer->splitViewConstrainMaxCoordinate(*split, 0, 0), split->frame().size.height);
}

TEST(FigureDescriptionPane, PlacesTheDescriptionBelowOneOrTwoTitleLines)
{
  registerUIKitScenes();
  registerFigureViewerScenes();
  auto pane = make<FigureDescriptionViewController>(NSCoder{});
  pane->loadViewIfNeeded();
  const auto layOut = [&](CGFloat width, CGFloat height) {
    pane->view()->setFrame({0, 0, width, height});
    pane->viewWillLayout();
    return std::pair{pane->figureTitleHeightConstraint()->constant(),
                     pane->figureDescriptionTopConstraint()->constant()};
  };
  pane->setTitle("", "A description");
  EXPECT_EQ(layOut(500, 300).second, 12);
  pane->setTitle("Short", "A description");
  const auto [oneLine, twoLines] = pane->titleLineHeights();
  EXPECT_GE(oneLine, 19);
  EXPECT_GE(twoLines, 38);
  EXPECT_EQ(layOut(500, 300), (std::pair<CGFloat, CGFloat>{oneLine, oneLine + 24}));

  std::string longTitle;
  for (int i = 0; i < 40; ++i)
    longTitle += "A long figure title ";
  pane->setTitle(longTitle, "A description");
  EXPECT_EQ(layOut(500, 60).first, oneLine) << "a short pane cuts the title to one line";
  const CGFloat description = height(pane->figureDescription()->attributedStringValue(), 500 - 116, 0);
  const CGFloat exact = description + 24 + twoLines + 12;
  EXPECT_EQ(layOut(500, exact).first, oneLine) << "equal is not enough: strictly greater";
  EXPECT_EQ(layOut(500, exact + 1), (std::pair<CGFloat, CGFloat>{twoLines, twoLines + 24}));
}

TEST(FigureDescriptionPane, ViewInBookStaysClearOfTheTitleAndTheDescription)
{
  registerUIKitScenes();
  registerFigureViewerScenes();
  auto pane = make<FigureDescriptionViewController>(NSCoder{});
  pane->loadViewIfNeeded();
  const std::string wide = "Figure 1. Tide height over one day at a typical shore, with two highs and two lows.";
  for (const auto& [title, description] : {std::pair<std::string, std::string>{"", wide}, {wide, wide}}) {
    pane->setTitle(title, description);
    pane->view()->setFrame({0, 0, 700, 150});
    pane->viewWillLayout();
    pane->view()->layoutSubtreeIfNeeded();
    const NSRect button = pane->viewInBookButton()->frame();
    NSRect text = pane->figureDescription()->frame();
    text.size.height = height(pane->figureDescription()->attributedStringValue(), text.size.width, 0);
    EXPECT_FALSE(button.intersects(text)) << "the description under View in Book, title \"" << title << "\"";
    if (!title.empty())
      EXPECT_FALSE(button.intersects(pane->figureTitle()->frame())) << "the title under View in Book";
    EXPECT_TRUE(button.minX() >= 0 && button.minY() >= 0 && button.maxX() <= 700 && button.maxY() <= 150)
        << "the button inside the pane";
  }
}

TEST(FigureViewer, ArrowsShowWhileAButtonHasFocusMirroredRightToLeftAndStayForVoiceOver)
{
  Viewer run(numberedFigures(3));
  run.openAt(1);
  settleViewer();
  auto area = run.figureArea();
  const auto arrowR = NSImage::imageNamed("arrow_r");
  const auto arrowL = NSImage::imageNamed("arrow_l");
  EXPECT_FALSE(area->nextFigure()->image()) << "hidden at first";
  ASSERT_TRUE(run.window->makeFirstResponder(area->nextFigure()));
  EXPECT_EQ(area->nextFigure()->image(), arrowR);
  EXPECT_EQ(area->previousFigure()->image(), arrowL);
  run.window->makeFirstResponder(nullptr);
  EXPECT_FALSE(area->nextFigure()->image()) << "gone with the focus";

  area->view()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  ASSERT_TRUE(run.window->makeFirstResponder(area->previousFigure()));
  EXPECT_EQ(area->nextFigure()->image(), arrowL) << "mirrored";
  EXPECT_EQ(area->previousFigure()->image(), arrowR);
  area->view()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::leftToRight);

  NSPlatformSettings::shared().setScreenReaderRunning(true);
  const NSRect frame = area->figureView()->frame();
  TestEvents::moveMouse(*area->figureView(), {frame.size.width / 2, frame.size.height / 2});
  TestEvents::leaveWindow(*run.window);
  EXPECT_TRUE(area->nextFigure()->image()) << "shown by the focus, kept under VoiceOver";
  NSPlatformSettings::shared().setScreenReaderRunning(false);
}

TEST(FigureViewer, TheEndOfAnyPinchRefreshesTheZoomButtons)
{
  auto run = std::make_unique<Viewer>(numberedFigures(1));
  run->openAt(0);
  settleViewer();
  run->figureArea()->figureScrollView()->setMagnification(8.0);
  EXPECT_TRUE(run->viewer->zoomLargerButton()->isEnabled()) << "not refreshed yet";
  auto elsewhere = make<NSScrollView>(NSRect{0, 0, 10, 10});
  NotificationCenter::defaultCenter().post(NSScrollView::didEndLiveMagnifyNotification, elsewhere);
  EXPECT_FALSE(run->viewer->zoomLargerButton()->isEnabled()) << "any scroll view's pinch";
}

TEST(FigureViewer, UnderVoiceOverTheWindowIsAnnouncedASecondAfterItShows)
{
  NSPlatformSettings::shared().setScreenReaderRunning(true);
  AnnouncementLog::clear();
  const auto announced = [] {
    const auto all = AnnouncementLog::announcements();
    return std::find(all.begin(), all.end(), "Figure Viewers window opened") != all.end();
  };
  Viewer run(numberedFigures(1));
  run.openAt(0);
  advanceViewer(0.9);
  EXPECT_FALSE(announced());
  advanceViewer(0.2);
  EXPECT_TRUE(announced());
  NSPlatformSettings::shared().setScreenReaderRunning(false);
}
