// The panels of a reader window in runs of the whole application: opened as the book
// was left, acting on the request a book is opened with, switching the trailing panel,
// and opening the note of a highlight just made in the margin.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterCardsViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/Search/SearchViewController.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/controllers/Reader/Book/TOCViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookViewController.h"
#include "core/mac/coordinators/Reader/WorkbookCoordinator.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/HighlightEventsObserver.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "core/shared/viewmodels/WorkbookViewModel.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/controls/NSSearchField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

const std::string tidesId = "978-1";
// Chapters of the demo book by spine index.
constexpr int chapterOne = 3;
constexpr int chapterTwo = 4;
constexpr int chapterThree = 6;

std::shared_ptr<BookViewModel> tides() { return library::book(tidesId, "The Book of Tides"); }

// The book open in its reader, the reader started.
struct OpenBook {
  explicit OpenBook(const std::shared_ptr<BookViewModel>& book = tides())
  {
    library::open(book);
    ApplicationRun::advance(0);
    const auto reader = library::reader(book->bookid());
    if (!reader || !reader->readerCoordinator)
      return;
    controller = reader;
    panels = reader->readerCoordinator->bookPanelsCoordinator;
    viewer = reader->readerCoordinator->lexivaneBookVC.lock();
    delegate = reader->readerCoordinator->bookReaderDelegate.lock();
  }
  std::shared_ptr<BasicSplitView> split() const { return panels->splitviewVC()->splitView(); }
  JQBookLocation chapter(int spine) const
  {
    static const char* idrefs[] = {"cover", "titlepage", "part1", "ch01", "ch02", "part2", "ch03"};
    return *viewer->book()->createLocation("epubcfi(/6/" + std::to_string(2 * (spine + 1)) + "[" + idrefs[spine] +
                                           "]!/4:0)");
  }
  int shownSpine() const { return viewer->currentLocation()->spineIndex(); }
  std::string fieldText() const
  {
    if (!panels->searchCoordinator)
      return "";
    return panels->searchCoordinator->searchViewController()->searchBoxViewController()->searchField()->stringValue();
  }
  void close() const { ApplicationRun::manager()->close(library::book(tidesId, "The Book of Tides")); }

  std::shared_ptr<BookViewController> controller;
  std::shared_ptr<BookPanelsCoordinator> panels;
  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<BookReaderDelegate> delegate;
};

// The workbook's highlights as the framework's book holds them.
class KnownHighlights : public WorkbookAnnotationsViewModel_V2 {
public:
  explicit KnownHighlights(const std::shared_ptr<ViewerBookViewController>& viewer)
      : WorkbookAnnotationsViewModel_V2(viewer->book(), nullptr, viewer, nullptr)
  {
  }
  std::shared_ptr<HighlightItem> findHighlightItem(const JQHighlightToken& token) const override
  {
    if (!current)
      return nullptr;
    const auto tokens = current->tokens();
    if (std::none_of(tokens.begin(), tokens.end(), [&](const auto& each) { return each.id() == token.id(); }))
      return nullptr;
    return std::make_shared<HighlightItem>(token, book(), current);
  }
  std::shared_ptr<JQHighlightCollection> current;
};

// The note the margin was asked to write, as "editHighlightNote <id> <delete if no note> <y>".
std::vector<std::string> noteEdits(const GutterViewController& gutter)
{
  const auto& edit = gutter.highlightToEdit();
  if (!edit)
    return {};
  return {"editHighlightNote " + std::to_string(edit->highlightItem->id) + " " +
          (edit->deleteIfNoNote ? "true" : "false") + " " + std::to_string(static_cast<long>(edit->yPosition))};
}

// The highlight events sent, as "name key=value ...".
std::vector<std::string> highlightEvents()
{
  std::vector<std::string> lines;
  for (const auto& event : RecordingAnalyticsSDK::shared().events()) {
    if (!event.name.starts_with("highlight_"))
      continue;
    std::ostringstream line;
    line << event.name;
    for (const auto& [key, value] : event.parameters)
      std::visit([&](const auto& each) { line << ' ' << key << '=' << each; }, value);
    lines.push_back(line.str());
  }
  return lines;
}

// On the device when the window manager looks, gone when its reader window does.
class LeavingBook : public MockBook {
public:
  explicit LeavingBook(std::shared_ptr<JQBookMetadata> metadata) : MockBook(true, std::move(metadata)) {}
  bool isDownloaded() const override { return asked++ == 0; }

private:
  mutable int asked = 0;
};

} // namespace

TEST(ReaderPanelsRun, ABookOpensLaidOutForItsWindowWithTheContentsAndPanelItWasLeftWith)
{
  SignedIn app;
  const struct {
    bool showContents;
    std::int64_t storedPanel;
    TrailingPanelType opened;
  } cases[] = {
      {true, 1, TrailingPanelType::workbook},
      {false, 0, TrailingPanelType::search},
      {true, 3, TrailingPanelType::none}, // study questions never reopen
      {false, 2, TrailingPanelType::none},
  };
  for (const auto& each : cases) {
    BookState state(tidesId);
    state.setShowTOCOnOpen(each.showContents);
    state.setInt(each.storedPanel, state.openPanelKey);
    {
      OpenBook reader;
      ASSERT_TRUE(reader.panels) << each.storedPanel;
      const auto window = reader.controller->view()->window();
      ASSERT_TRUE(window);
      EXPECT_EQ(window->title(), "The Book of Tides");
      window->layoutIfNeeded();
      EXPECT_EQ(reader.split()->frame().size, reader.controller->viewForSplitview()->frame().size)
          << "the split view fills the reader";
      EXPECT_EQ(reader.panels->tocVisible.value(), std::optional(each.showContents)) << each.storedPanel;
      EXPECT_FALSE(reader.split()->gutterExpanded()) << "the margin starts collapsed";
      EXPECT_EQ(reader.panels->trailingPanelType(), each.opened) << each.storedPanel;
      if (each.opened == TrailingPanelType::workbook) {
        EXPECT_EQ(reader.split()->currentDetailsPanelViewController(),
                  reader.panels->workbookCoordinator->workbookViewController());
      }
      if (each.opened == TrailingPanelType::search) {
        EXPECT_EQ(reader.split()->currentDetailsPanelViewController(),
                  reader.panels->searchCoordinator->searchViewController());
      }
      EXPECT_EQ(reader.split()->detailsPanelVisible.value() == true, each.opened != TrailingPanelType::none)
          << each.storedPanel;
      reader.close();
    }
    ApplicationRun::advance(0);
  }
}

TEST(ReaderPanelsRun, AnOpenReaderActsOnTheLinkLocationSearchOrPanelItIsAskedFor)
{
  SignedIn app;
  OpenBook reader;
  ASSERT_TRUE(reader.panels);
  const std::string chapterTwoCfi = "epubcfi%28/6/10%5Bch02%5D!/4:0%29";
  const struct {
    std::string what;
    std::string link;
    std::optional<int> location;
    std::optional<std::string> query;
    std::optional<TrailingPanelType> panel;
    int shown;
    TrailingPanelType open;
    std::string marked;
    std::string field;
  } cases[] = {
      {"a link with search terms", "zpx://book/978-1?cfi=" + chapterTwoCfi + "&q=harbour", std::nullopt,
       std::nullopt, std::nullopt, chapterTwo, TrailingPanelType::search, "harbour", "harbour"},
      {"the query given beats the link's terms; the link beats the location",
       "zpx://book/978-1?cfi=" + chapterTwoCfi + "&q=harbour", chapterThree, "tide", std::nullopt, chapterTwo,
       TrailingPanelType::search, "tide", "tide"},
      {"a location", "", chapterThree, std::nullopt, TrailingPanelType::none, chapterThree, TrailingPanelType::none,
       "", ""},
      {"a search for the search panel fills its field", "", std::nullopt, "tide", TrailingPanelType::search,
       chapterThree, TrailingPanelType::search, "tide", "tide"},
      {"a search for another panel opens Search with the term in its field", "", chapterOne, "moon",
       TrailingPanelType::workbook, chapterOne, TrailingPanelType::search, "moon", "moon"},
      {"a link to another book without terms does nothing", "zpx://book/978-9", std::nullopt, std::nullopt,
       std::nullopt, chapterOne, TrailingPanelType::search, "moon", "moon"},
      {"panel none closes the panel", "", std::nullopt, std::nullopt, TrailingPanelType::none, chapterOne,
       TrailingPanelType::none, "", ""},
  };
  const auto model = reader.controller->readerCoordinator->readerViewModel.lock();
  for (const auto& each : cases) {
    const auto link = each.link.empty() ? nullptr : JQLink::create(each.link, {});
    const auto location = each.location ? std::optional(reader.chapter(*each.location)) : std::nullopt;
    ASSERT_TRUE(each.link.empty() || link) << each.link;
    ApplicationRun::manager()->internalOpenBook(tides(), link, location, each.query, each.panel, false);
    ApplicationRun::advance(0);
    EXPECT_EQ(reader.shownSpine(), each.shown) << each.what;
    EXPECT_EQ(reader.panels->trailingPanelType(), each.open) << each.what;
    EXPECT_EQ(ViewerTestHooks::searchTerm(*reader.viewer), each.marked) << each.what;
    EXPECT_EQ(reader.fieldText(), each.field) << each.what;
  }

  const auto chosen = reader.viewer->maxTextSize() - 1;
  model->setTextSize(chosen);
  reader.viewer->setTextSize(reader.viewer->minTextSize());
  ApplicationRun::manager()->internalOpenBook(tides(), nullptr, std::nullopt, std::nullopt, std::nullopt, false);
  ApplicationRun::advance(0);
  EXPECT_EQ(reader.viewer->textSize(), chosen) << "every request applies the text size chosen again";
}

TEST(ReaderPanelsRun, LeavingSearchForTheWorkbookResetsSearchAndTheViewerAndStoresTheWorkbook)
{
  SignedIn app;
  OpenBook reader;
  ASSERT_TRUE(reader.panels);
  ApplicationRun::manager()->internalOpenBook(tides(), nullptr, reader.chapter(chapterOne), "tide",
                                              TrailingPanelType::search, false);
  ApplicationRun::advance(0);
  ASSERT_EQ(reader.fieldText(), "tide");
  std::optional<bool> selected;
  auto selections = reader.delegate->selectionChanged().subscribe(
      [&](const BookReaderDelegate::SelectionChange& change) { selected = std::get<0>(change); });
  ViewerTestHooks::drag(*reader.viewer, {120, 140}, {400, 160});
  ApplicationRun::advance(0);
  ASSERT_EQ(selected, true) << "a selection was made";
  AnnouncementLog::clear();

  reader.panels->toggleWorkbookPanel();
  ApplicationRun::advance(0);
  EXPECT_EQ(ViewerTestHooks::searchTerm(*reader.viewer), "") << "the viewer's marks are gone";
  EXPECT_EQ(selected, false) << "and its selection";
  EXPECT_EQ(reader.fieldText(), "");
  EXPECT_EQ(reader.panels->searchCoordinator->searchViewController()->currentPresentedViewController(),
            reader.panels->searchCoordinator->searchNullScreenVC());
  EXPECT_EQ(BookState(tidesId).getInt(BookState(tidesId).openPanelKey, -1), 1);
  EXPECT_EQ(reader.split()->currentDetailsPanelViewController(),
            reader.panels->workbookCoordinator->workbookViewController());
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Opening the Workbook Panel"});
  selections.dispose();
}

TEST(ReaderPanelsRun, ClosingAnnouncesOnlyAPanelThatWasOpenAndTheMarginWhenItFollows)
{
  SignedIn app;
  OpenBook reader;
  ASSERT_TRUE(reader.panels);
  const struct {
    std::optional<TrailingPanelType> openFirst;
    bool showMargin;
    std::vector<std::string> heard;
  } cases[] = {
      {std::nullopt, false, {}},
      {TrailingPanelType::search, false, {"Closed Panel"}},
      {TrailingPanelType::workbook, true, {"Opening the Margin Panel"}},
      {std::nullopt, true, {"Opening the Margin Panel"}},
      {TrailingPanelType::askwyn, false, {"Closed Panel"}}, // the book has no study questions
  };
  for (const auto& each : cases) {
    if (each.openFirst && each.openFirst != TrailingPanelType::askwyn)
      reader.panels->setTrailingVC(*each.openFirst, false, false, false);
    ApplicationRun::advance(1);
    AnnouncementLog::clear();
    reader.panels->setTrailingVC(each.openFirst == TrailingPanelType::askwyn ? TrailingPanelType::askwyn
                                                                              : TrailingPanelType::none,
                                 true, each.showMargin, false);
    ApplicationRun::advance(1);
    // The margin itself says it is expanded whenever it is shown so.
    std::vector<std::string> heard;
    for (const auto& said : AnnouncementLog::announcements())
      if (said != "Margin notes Expanded")
        heard.push_back(said);
    EXPECT_EQ(heard, each.heard);
    EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::none);
    EXPECT_EQ(BookState(tidesId).getOpenPanel(), TrailingPanelType::none);
  }
}

TEST(ReaderPanelsRun, ClosedAndReopenedTheReaderComesBackWithItsWidthsPanelMarginAndContents)
{
  SignedIn app;
  CGFloat contentsWidth = 0;
  {
    OpenBook reader;
    ASSERT_TRUE(reader.panels);
    reader.panels->toggleTOCPanel(true, false);
    reader.panels->toggleWorkbookPanel();
    ApplicationRun::advance(1);
    EXPECT_TRUE(reader.panels->resizePanel(true, false, 40));
    ApplicationRun::advance(6);
    contentsWidth = reader.split()->indexPanelWidth();
    const auto contents = reader.panels->tocCoordinator->tocViewController();
    reader.close();
    EXPECT_FALSE(contents->parent()) << "tear-down takes the panels from the split view";
    EXPECT_FALSE(contents->view()->superview());
  }
  ApplicationRun::advance(1);
  {
    OpenBook reader;
    ASSERT_TRUE(reader.panels);
    EXPECT_EQ(reader.panels->tocVisible.value(), std::optional(true));
    EXPECT_EQ(reader.split()->indexPanelWidth(), contentsWidth);
    EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::workbook);
    reader.panels->toggleWorkbookPanel();
    reader.panels->toggleTOCPanel(false, false);
    ApplicationRun::advance(1);
    reader.panels->toggleGutterExpanded();
    ApplicationRun::advance(1);
    ASSERT_TRUE(reader.panels->isGutterExpanded());
    reader.close();
  }
  ApplicationRun::advance(1);
  OpenBook reader;
  ASSERT_TRUE(reader.panels);
  EXPECT_TRUE(reader.panels->isGutterExpanded());
  EXPECT_EQ(reader.panels->tocVisible.value(), std::optional(false));
  EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::none);
}

TEST(ReaderPanelsRun, AHighlightMadeForANoteOpensItsNoteInTheMarginAndEveryHighlightIsCounted)
{
  SignedIn app;
  OpenBook reader;
  ASSERT_TRUE(reader.panels);
  RecordingAnalyticsSDK::shared().reset();
  const auto book = reader.viewer->book();
  // A popup's target `top` points below the top of the page, in the page view's own
  // coordinates.
  const auto place = [&](CGFloat top) {
    const auto view = reader.viewer->view();
    const CGFloat y = view->isFlipped() ? top : view->bounds().height() - top - 14;
    return std::make_shared<JQPopupMenuLocation>(view, NSRect{40, y, 120, 14});
  };
  // The book's highlights as the framework reports them once it has stored new ones.
  const auto collection = [&](std::vector<std::int32_t> ids) {
    std::vector<JQHighlightCollection::Record> records;
    for (const auto id : ids) {
      JQHighlightCollection::Record record;
      record.id = id;
      record.start = record.end = reader.chapter(chapterOne);
      record.text = "Tidepools";
      records.push_back(record);
    }
    return std::make_shared<JQHighlightCollection>(tidesId, records, std::weak_ptr<AnnotationStore>());
  };
  const auto gutter = reader.panels->gutterViewController();
  reader.panels->setTrailingVC(TrailingPanelType::search, false, false, false);

  reader.delegate->highlightCreated(JQHighlightToken(7), "Note2Edit", place(140));
  reader.delegate->highlightCreated(JQHighlightToken(8), "Note2Edit", place(210));
  ApplicationRun::advance(0);
  ASSERT_TRUE(reader.panels->highlightEvents) << "made on the first highlight";
  EXPECT_TRUE(noteEdits(*gutter).empty()) << "nothing opens before the framework has stored them";
  reader.panels->highlightEvents->notifyChanged(collection({7, 8}));
  EXPECT_EQ(noteEdits(*gutter), std::vector<std::string>{"editHighlightNote 8 true 210"})
      << "only the later note opens, at its popup's top, to be deleted without a note";
  EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::none) << "the panel closed for the margin";
  EXPECT_TRUE(reader.split()->gutterVisible());

  const auto model = reader.controller->readerCoordinator->readerViewModel.lock();
  auto known = std::make_shared<KnownHighlights>(reader.viewer);
  model->workbookViewModel()->workbookAnnotationsViewModel_v2 = known;
  known->current = collection({7, 8, 9});
  gutter->editHighlightNote(nullptr, false, 0);
  reader.delegate->highlightCreated(JQHighlightToken(9), "fasthighlight", nullptr);
  reader.delegate->highlightCreated(JQHighlightToken(10), "fasthighlight", nullptr);
  reader.delegate->highlightCreated(JQHighlightToken(11), "", place(300));
  reader.panels->highlightEvents->notifyChanged(collection({7, 8, 9, 10, 11}));
  EXPECT_TRUE(noteEdits(*gutter).empty()) << "only a note opens the margin";
  EXPECT_EQ(highlightEvents(), (std::vector<std::string>{
                                  "highlight_make has_note=true sync_id=7 zpid=978-1",
                                  "highlight_make has_note=true sync_id=8 zpid=978-1",
                                  "highlight_fast length=9 sync_id=9 zpid=978-1",
                                  "highlight_make has_note=false sync_id=11 zpid=978-1",
                              }))
      << "a fast highlight the workbook does not know yet is not counted";
}

TEST(ReaderPanelsRun, TheMarginShowsAButtonForANoteAndItsClickExpandsIt)
{
  SignedIn app;
  OpenBook reader;
  ASSERT_TRUE(reader.panels);
  reader.panels->setTrailingVC(TrailingPanelType::none, false, true, false);
  ApplicationRun::advance(1);
  ASSERT_TRUE(reader.split()->gutterVisible());
  if (reader.split()->gutterExpanded()) {
    reader.panels->toggleGutterExpanded(nullptr);
    ApplicationRun::advance(1);
  }
  const auto margin = reader.panels->gutterViewController();
  ASSERT_FALSE(margin->rightGutterExpanded());
  JQHighlightCollection::Record record;
  record.id = 7;
  record.start = record.end = reader.chapter(chapterOne);
  record.text = "Tidepools";
  record.note = "Tides turn twice a day";
  const auto collection =
      std::make_shared<JQHighlightCollection>(tidesId, std::vector{record}, std::weak_ptr<AnnotationStore>());
  const auto item = std::make_shared<HighlightItem>(JQHighlightToken(7), reader.viewer->book(), collection);
  margin->editHighlightNote(item, false, 140);
  const auto entry = margin->buttonMap().find({7, GutterViewController::PoiType::note});
  ASSERT_NE(entry, margin->buttonMap().end()) << "a button for the note being written";
  const auto button = entry->second.button;
  EXPECT_EQ(button->accessibilityLabel(), std::optional<std::string>("Tides turn twice a day"));
  EXPECT_TRUE(entry->second.cardVC->view()->isHidden()) << "collapsed: the button alone";

  AnnouncementLog::clear();
  button->firePressed();
  ApplicationRun::advance(1);
  EXPECT_TRUE(margin->rightGutterExpanded());
  EXPECT_TRUE(reader.split()->gutterExpanded());
  const auto spoken = AnnouncementLog::announcements();
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "Margin notes Expanded"), spoken.end());
  EXPECT_FALSE(entry->second.cardVC->view()->isHidden()) << "expanded, the card shows beside its button";
}

TEST(ReaderPanelsRun, APopupBesideTheDetailsPanelGoesRightOfItAndBelowItsTopOrInsideTheWindowWithoutRoom)
{
  SignedIn app;
  OpenBook reader;
  ASSERT_TRUE(reader.panels);
  reader.panels->toggleWorkbookPanel();
  ApplicationRun::advance(1);
  const auto split = reader.split();
  // The details panel is the split view's right-hand pane, as tall as the split view.
  const auto window = split->window();
  const NSRect screen = NSScreen::main()->frame();
  struct Case {
    const char* what;
    CGFloat roomRight; // between the window's right edge and the screen's
    bool beside;
  } cases[] = {
      {"room for the popup right of the window", 400, true},
      {"just room", 310, true},
      {"a little room", 100, false},
      {"the window at the screen's edge", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window->setFrameOrigin({screen.maxX() - c.roomRight - window->frame().size.width, window->frame().origin.y});
    ApplicationRun::advance(1);
    const NSRect splitOnScreen = window->convertToScreen(split->convertTo(split->bounds(), nullptr));
    const auto point = reader.panels->detailsPanelPointInWindow({300, 200});
    ASSERT_TRUE(point);
    EXPECT_DOUBLE_EQ(point->y, splitOnScreen.maxY() - 200 - 125);
    if (c.beside) {
      EXPECT_DOUBLE_EQ(point->x, splitOnScreen.maxX() + 10);
    } else {
      // Never across the window's edge: inside it, 10 points in from the panel's edge.
      EXPECT_DOUBLE_EQ(point->x, splitOnScreen.maxX() - 10 - 300);
      EXPECT_GE(point->x, window->frame().minX());
      EXPECT_LE(point->x + 300, window->frame().maxX());
    }
  }
}

TEST(ReaderPanelsRun, TabAndShiftTabWalkThroughTheContentsTheBookAndTheTrailingPanel)
{
  SignedIn app;
  for (const bool access : {true, false}) {
    SCOPED_TRACE(access ? "full keyboard access" : "no full keyboard access");
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(access);
    OpenBook reader;
    ASSERT_TRUE(reader.panels);
    reader.panels->toggleTOCPanel(true, false);
    reader.panels->toggleWorkbookPanel();
    ApplicationRun::advance(1);
    const auto window = reader.controller->view()->window();
    window->recalculateKeyViewLoop();
    const auto contents = reader.panels->tocCoordinator->tocViewController()->view();
    const auto workbook = reader.panels->workbookCoordinator->workbookViewController()->view();
    const auto container = reader.panels->bookContainerVC();
    // Where each stop of the walk lies: "contents", "workbook", "sizer" or "other".
    const auto place = [&] {
      auto view = std::dynamic_pointer_cast<NSView>(window->firstResponder());
      if (view == container->leadingSizerView() || view == container->hiddenLeadingSizerView() ||
          view == container->trailingSizerView())
        return std::string("sizer");
      for (auto each = view; each; each = each->superview()) {
        if (each == contents)
          return std::string("contents");
        if (each == workbook)
          return std::string("workbook");
      }
      return std::string("other");
    };
    const auto walk = [&](NSEventModifierFlags modifiers) {
      std::vector<std::string> places;
      for (int i = 0; i < 60; ++i) {
        TestEvents::pressKey(*window, NSKeyCode::tab, modifiers);
        if (places.empty() || places.back() != place())
          places.push_back(place());
      }
      return places;
    };
    const auto forward = walk({});
    const auto contentsAt = std::find(forward.begin(), forward.end(), "contents");
    ASSERT_NE(contentsAt, forward.end()) << "Tab reaches the contents' list";
    const auto backward = walk(NSEventModifierFlags::shift);
    if (access) {
      // Buttons take the focus too: the workbook's tabs come after the contents.
      ASSERT_NE(std::find(contentsAt, forward.end(), "workbook"), forward.end());
      const auto workbookAt = std::find(backward.begin(), backward.end(), "workbook");
      ASSERT_NE(workbookAt, backward.end());
      EXPECT_NE(std::find(workbookAt, backward.end(), "contents"), backward.end()) << "Shift-Tab walks back";
    }
    const bool sizerReached = std::find(forward.begin(), forward.end(), "sizer") != forward.end() ||
                              std::find(backward.begin(), backward.end(), "sizer") != backward.end();
    EXPECT_EQ(sizerReached, access) << "the sizers are there only with full keyboard access";
    reader.close();
    ApplicationRun::advance(0);
  }
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

TEST(ReaderPanelsRun, AHeldArrowOnTheContentsSizerStepsOneThenTwoThenFourAndItsReleaseOne)
{
  SignedIn app;
  OpenBook reader;
  ASSERT_TRUE(reader.panels);
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  reader.panels->toggleTOCPanel(true, false);
  ApplicationRun::advance(2);
  const auto sizer = reader.panels->bookContainerVC()->leadingSizerView();
  ASSERT_FALSE(sizer->isHidden());
  CGFloat last = reader.split()->indexPanelWidth();
  std::vector<CGFloat> steps;
  const auto press = [&](bool held) {
    sizer->rightArrowPressed().send(held);
    steps.push_back(reader.split()->indexPanelWidth() - last);
    last = reader.split()->indexPanelWidth();
  };
  press(true);
  ApplicationRun::advance(0.5);
  press(true);
  ApplicationRun::advance(0.5);
  press(true);
  press(false);
  sizer->leftArrowPressed().send(false);
  steps.push_back(reader.split()->indexPanelWidth() - last);
  EXPECT_EQ(steps, (std::vector<CGFloat>{1, 2, 4, 1, -1}));
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

TEST(ReaderPanelsRun, AWindowTooNarrowForBothPanelsClosesTheContentsWhenItBecomesKey)
{
  SignedIn app;
  OpenBook reader;
  ASSERT_TRUE(reader.panels);
  reader.panels->toggleTOCPanel(true, false);
  reader.panels->toggleWorkbookPanel();
  ApplicationRun::advance(2);
  const auto window = reader.controller->view()->window();
  ASSERT_TRUE(window);
  reader.controller->fitPanelsToWindow();
  EXPECT_EQ(reader.panels->tocVisible.value(), std::optional(true)) << "both fit";
  window->setFrame({0, 0, 860, 700}, true);
  window->layoutIfNeeded();
  reader.controller->fitPanelsToWindow();
  ApplicationRun::advance(1);
  EXPECT_EQ(reader.panels->tocVisible.value(), std::optional(false));
  EXPECT_TRUE(reader.split()->detailsPanelVisible.value() == true) << "the workbook stays";
}

TEST(ReaderPanelsRun, ABookNoLongerOnTheDeviceClosesItsWindowAndSaysNothing)
{
  SignedIn app;
  LogCapture log;
  const auto asked = ModalScripts::records().size();
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-7";
  fields.title = "Gone";
  const auto gone = std::make_shared<BookViewModel>(
      std::make_shared<LeavingBook>(std::make_shared<JQBookMetadata>(fields)));
  ApplicationRun::manager()->findOrCreateBookWindow(gone, nullptr, std::nullopt, std::nullopt, std::nullopt, true,
                                                    false);
  ApplicationRun::advance(1);
  EXPECT_FALSE(library::reader("978-7"));
  const auto lines = log.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const CapturedLogLine& line) {
    return line.message == "...open book failed - book is not downloaded " + gone->logDescription();
  }));
  EXPECT_EQ(ModalScripts::records().size(), asked) << "no message";
}

