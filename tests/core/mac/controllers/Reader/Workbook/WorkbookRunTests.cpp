// The workbook panel of a reader in runs of the whole application: opening and
// closing it, and bookmarking, visiting and deleting pages from its bookmarks tab.
#include "WorkbookFixture.h"

#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/ui/popups/CornerMessageViewController.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/WorkbookViewModel.h"
#include "core/shared/viewmodels/HighlightListSection.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQHighlightCollection.h"

#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/testing/TestEvents.h"

#include <regex>

namespace {

void collectShown(const std::shared_ptr<NSView>& view, std::vector<std::string>& texts,
             std::vector<std::shared_ptr<NSButton>>& buttons)
{
  if (const auto field = std::dynamic_pointer_cast<NSTextField>(view); field && !field->stringValue().empty())
    texts.push_back(field->stringValue());
  if (const auto button = std::dynamic_pointer_cast<NSButton>(view))
    buttons.push_back(button);
  for (const auto& subview : view->subviews())
    collectShown(subview, texts, buttons);
}

// Answers the next question with the button of that title, writing down the texts and
// the button titles the question showed.
void answer(const std::string& title, std::vector<std::string>& shown)
{
  ModalScripts::push([title, &shown](NSWindow& window) {
    std::vector<std::shared_ptr<NSButton>> buttons;
    collectShown(window.contentView(), shown, buttons);
    for (const auto& button : buttons)
      if (button->title() == title) {
        TestEvents::click(*button, {button->bounds().midX(), button->bounds().midY()}, 1);
        return;
      }
    ModalScripts::reportFailure("no button " + title);
    NSModalSession::abortModal();
  });
}

} // namespace

TEST(WorkbookRun, OpensTheSamePanelEachTimeAndItsCloseButtonClosesIt)
{
  WorkbookReader reader;
  AnnouncementLog::clear();
  const auto made = reader.panels->workbookCoordinator;
  ASSERT_TRUE(made);
  reader.openPanel();
  const auto panel = reader.workbook().workbookViewController();
  const auto tabs = reader.workbook().tabbedViewController();
  EXPECT_EQ(reader.panels->splitviewVC()->splitView()->currentDetailsPanelViewController(), panel);
  EXPECT_EQ(panel->currentPresentedViewController(), tabs) << "the tabs replaced the intro screen";
  EXPECT_TRUE(panel->progressView()->isHidden()) << "the progress indicator is put away";
  EXPECT_EQ(panel->headerLabel()->stringValue(), "Workbook");
  EXPECT_EQ(panel->closePanelButton()->accessibilityLabel(), "Close Workbook Panel");

  panel->closePanelButton()->firePressed();
  ApplicationRun::advance(1);
  EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::none);
  EXPECT_FALSE(reader.panels->splitviewVC()->splitView()->gutterExpanded()) << "no margin in its place";

  reader.openPanel();
  EXPECT_EQ(reader.panels->workbookCoordinator, made);
  EXPECT_EQ(reader.workbook().tabbedViewController(), tabs);
  EXPECT_EQ(reader.workbook().workbookViewController(), panel);
  EXPECT_EQ(AnnouncementLog::announcements(),
            (std::vector<std::string>{"Opening the Workbook Panel", "Closed Panel", "Opening the Workbook Panel"}));
}

TEST(WorkbookRun, TheCloseButtonTakesTheFocusOneAndFourSecondsAfterThePanelIsMade)
{
  WorkbookReader reader;
  reader.openPanel();
  const auto close = reader.workbook().workbookViewController()->closePanelButton();
  reader.window()->makeFirstResponder(nullptr);
  ApplicationRun::advance(1.0);
  EXPECT_EQ(reader.window()->firstResponder(), close);
  reader.window()->makeFirstResponder(nullptr);
  ApplicationRun::advance(2.5);
  EXPECT_NE(reader.window()->firstResponder(), close);
  ApplicationRun::advance(0.6);
  EXPECT_EQ(reader.window()->firstResponder(), close) << "again about 4.0 s after creation";
}

TEST(WorkbookRun, TheDelayedFocusStepsTolerateAReaderClosedMeanwhile)
{
  WorkbookReader reader;
  reader.openPanel();
  reader.close();
  ApplicationRun::advance(5);
  SUCCEED();
}

TEST(WorkbookRun, AddingABookmarkAsksFirstAndRefusesAPageThatHasOne)
{
  WorkbookReader reader;
  reader.openPanel();
  auto& tab = reader.tab();
  const auto pages = reader.pages();
  ASSERT_GE(pages.size(), 4u);
  reader.goTo(pages[2].second);
  ASSERT_TRUE(tab.nullView()->subviews().size() == 1 && !tab.nullView()->isHidden()) << "the empty state first";

  const auto asked = ModalScripts::records().size();
  // Cancel creates nothing.
  ModalScripts::pressButton("Cancel");
  tab.headerButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(reader.listed().empty());

  std::vector<std::string> shown;
  answer("Add Bookmark", shown);
  tab.headerButton()->firePressed();
  EXPECT_EQ(ModalScripts::records().size(), asked + 1) << "the question waits for the next turn";
  ApplicationRun::advance(0.5);
  ASSERT_EQ(ModalScripts::records().size(), asked + 2);
  const auto showed = [&](const std::string& text) { return std::find(shown.begin(), shown.end(), text) != shown.end(); };
  EXPECT_TRUE(showed("Bookmark current page?"));
  EXPECT_TRUE(showed("Add bookmark to page " + pages[2].first));
  ASSERT_EQ(reader.listed(), std::vector<std::string>{pages[2].first});
  EXPECT_TRUE(tab.nullView()->isHidden());
  EXPECT_FALSE(tab.scrollView()->isHidden());
  const auto& bookmark = *tab.contentData().front();
  EXPECT_FALSE(bookmark.chapterTitle.empty());
  EXPECT_TRUE(std::regex_match(bookmark.createdDate, std::regex(R"(\d\d/\d\d/\d\d)"))) << bookmark.createdDate;
  EXPECT_TRUE(std::regex_match(bookmark.createdTime, std::regex(R"((0\d|1[0-2]):\d\d(AM|PM))"))) << bookmark.createdTime;
  const auto rowView = reader.row(0);
  EXPECT_EQ(rowView->titleButton()->title(), bookmark.chapterTitle);
  EXPECT_EQ(rowView->pageLabelText(), pages[2].first);

  // The same page again: no question, a corner message.
  const auto questions = ModalScripts::records().size();
  tab.headerButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(ModalScripts::records().size(), questions);
  const auto& corner = tab.cornerMessageVC();
  EXPECT_EQ(corner->titleTextField()->stringValue(), "Bookmark already exists.");
  EXPECT_EQ(corner->descriptionTextField()->stringValue(), "Try bookmarking a different page.");
  EXPECT_EQ(reader.listed().size(), 1u);
}

TEST(WorkbookRun, VisitingABookmarkMovesTheViewerMarksTheRowAndFocusesItASecondLater)
{
  WorkbookReader reader;
  reader.openPanel();
  reader.bookmarkPages({1, 3, 5});
  ASSERT_EQ(reader.listed().size(), 3u);
  const auto pages = reader.pages();
  reader.goTo(pages[0].second);
  RecordingAnalyticsSDK::shared().reset();

  reader.row(1)->titleButton()->firePressed();
  EXPECT_EQ(WorkbookReader::selections(), std::vector<std::string>{"bookmark_select zpid=978-7"});
  EXPECT_EQ(reader.tab().currentSelectedRow(), std::optional<long>(1));
  EXPECT_EQ(reader.markedRows(), std::vector<long>{1});
  EXPECT_EQ(reader.row(1)->titleButton()->accessibilityLabel(),
            "Currently on Page " + pages[3].first + ", " + reader.tab().contentData()[1]->chapterTitle);
  ApplicationRun::advance(0.2);
  EXPECT_EQ(reader.viewer->currentLocation()->compare(reader.tab().contentData()[1]->location), 1);

  // Before the second is up, a bookmark earlier in the book moves the visited row down.
  reader.bookmarkPages({0});
  ApplicationRun::advance(1.0);
  ASSERT_EQ(reader.listed().size(), 4u);
  EXPECT_EQ(reader.focusedRow(), 2) << "found again by its place";
  EXPECT_EQ(reader.table().selectedRow(), 2);
  EXPECT_TRUE(reader.markedRows().empty()) << "a changed list clears the mark";
}

TEST(WorkbookRun, DeletingRowsMovesTheFocusToTheRowThatTookTheirPlace)
{
  WorkbookReader reader;
  reader.openPanel();
  reader.bookmarkPages({1, 2, 3, 4});
  const auto labels = reader.listed();
  ASSERT_EQ(labels.size(), 4u);
  // Past the panel's own focus steps, which give the close button the focus at 1.0 and 4.0 s.
  ApplicationRun::advance(4.0);

  // A middle row: the next one moves into its place.
  reader.row(1)->deleteButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(reader.listed(), (std::vector<std::string>{labels[0], labels[2], labels[3]}));
  EXPECT_EQ(reader.table().selectedRow(), 1);
  EXPECT_EQ(reader.focusedRow(), 1) << "the keyboard focus is on the row that took its place";
  EXPECT_EQ(reader.tab().rowToSelect(), std::nullopt);

  // The last row: the new last row.
  reader.row(2)->deleteButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(reader.listed(), (std::vector<std::string>{labels[0], labels[2]}));
  EXPECT_EQ(reader.table().selectedRow(), 1);
  EXPECT_EQ(reader.focusedRow(), 1) << "and on the new last row";

  // The marked row loses its mark before the list changes.
  reader.row(0)->titleButton()->firePressed();
  ASSERT_EQ(reader.markedRows(), std::vector<long>{0});
  reader.row(0)->deleteButton()->firePressed();
  EXPECT_EQ(reader.tab().currentSelectedRow(), std::nullopt);
  EXPECT_TRUE(reader.markedRows().empty());
  ApplicationRun::advance(1.5);
  EXPECT_EQ(reader.listed(), std::vector<std::string>{labels[2]});

  // The only row: the empty state, and the row to select waits for the next list.
  reader.row(0)->deleteButton()->firePressed();
  ApplicationRun::advance(0.5);
  auto& tab = reader.tab();
  EXPECT_FALSE(tab.nullView()->isHidden());
  EXPECT_TRUE(tab.scrollView()->isHidden());
  EXPECT_EQ(tab.nullView()->subviews().front(), tab.bookmarksNullVC()->view());
  EXPECT_EQ(tab.rowToSelect(), std::optional<long>(0));
  reader.bookmarkPages({5});
  EXPECT_EQ(reader.listed().size(), 1u);
  EXPECT_EQ(reader.table().selectedRow(), 0) << "the next list selects the kept row";
  EXPECT_EQ(reader.focusedRow(), 0) << "and focuses it";
  EXPECT_EQ(tab.rowToSelect(), std::nullopt);
}

TEST(WorkbookRun, TheChangeFilterDropsAnEqualListAndReloadsAReorderedOne)
{
  WorkbookReader reader;
  reader.openPanel();
  reader.bookmarkPages({1, 2});
  const auto bookmarks = reader.tab().contentData();
  ASSERT_EQ(bookmarks.size(), 2u);
  const auto& model = *reader.coordinator->bookmarksViewModel;
  const auto remade = [&](std::size_t index) {
    const auto& each = *bookmarks[index];
    return std::make_shared<BookmarkViewModel>(each.collection, each.token, each.book);
  };
  model._items.accept({remade(0), remade(1)});
  EXPECT_EQ(reader.tab().contentData(), bookmarks) << "the same bookmarks: no reload";
  model._items.accept({remade(1), remade(0)});
  ASSERT_EQ(reader.tab().contentData().size(), 2u);
  EXPECT_EQ(reader.tab().contentData()[0]->token.id(), bookmarks[1]->token.id()) << "another order reloads";
}

TEST(WorkbookRun, ABookmarkWithoutAPlaceIsStillLoggedAndMarkedWhenTheViewerRefusesIt)
{
  WorkbookReader reader;
  reader.openPanel();
  reader.bookmarkPages({1});
  const auto real = reader.tab().contentData().front();
  const auto lost = std::make_shared<BookmarkViewModel>(real->collection, JQBookmarkToken(987654), real->book);
  ASSERT_TRUE(lost->location.isEmpty());
  reader.coordinator->bookmarksViewModel->_items.accept({real, lost});
  const auto before = reader.viewer->currentLocation();
  RecordingAnalyticsSDK::shared().reset();
  reader.row(1)->titleButton()->firePressed();
  ApplicationRun::advance(1.5);
  EXPECT_EQ(reader.viewer->currentLocation()->compare(before), 1) << "the viewer stays";
  EXPECT_EQ(WorkbookReader::selections(), std::vector<std::string>{"bookmark_select zpid=978-7"});
  EXPECT_EQ(reader.markedRows(), std::vector<long>{1});
}

TEST(WorkbookRun, TheAnnotationsTabIsPopulatedOnceAndFinishesItsLoadAtEachPage)
{
  WorkbookReader reader;
  reader.openPanel();
  const auto annotations = reader.workbook().workbookAnnotationsVC();
  EXPECT_EQ(annotations->viewModel(), reader.coordinator->lexivaneCoordinator->readerViewModel->workbookViewModel()
                                          ->workbookAnnotationsViewModel_v2);
  EXPECT_EQ(annotations->workbookCoordinator(), reader.panels->workbookCoordinator);
  EXPECT_FALSE(annotations->pageLoadPending()) << "the first page has loaded";
  annotations->openHighlight(nullptr);
  ASSERT_TRUE(annotations->pageLoadPending());
  reader.goTo(reader.pages().back().second);
  ApplicationRun::advance(1.0);
  EXPECT_FALSE(annotations->pageLoadPending());
}

TEST(WorkbookRun, NavigatingToAHighlightMovesTheViewerOnlyWhenItHasAPlace)
{
  WorkbookReader reader;
  const auto target = reader.pages().at(4).second;
  JQHighlightCollection::Record record;
  record.id = 11;
  record.start = target;
  record.end = target;
  const auto collection =
      std::make_shared<JQHighlightCollection>(WorkbookReader::bookId, std::vector<JQHighlightCollection::Record>{record},
                                              std::weak_ptr<AnnotationStore>());
  const auto before = reader.viewer->currentLocation();
  reader.workbook().navigateToHighlight(
      std::make_shared<HighlightItem>(JQHighlightToken(12), reader.viewer->book(), collection));
  ApplicationRun::advance(0.5);
  EXPECT_EQ(reader.viewer->currentLocation()->compare(before), 1);
  reader.workbook().navigateToHighlight(
      std::make_shared<HighlightItem>(JQHighlightToken(11), reader.viewer->book(), collection));
  ApplicationRun::advance(0.5);
  EXPECT_EQ(reader.panels->pageLabels.value().empty(), false);
  EXPECT_NE(reader.viewer->currentLocation()->compare(before), 1) << "it went to the highlight's page";
}

TEST(WorkbookRun, TheHighlightsTabListsAHighlightMadeInThePageUnderItsChapter)
{
  WorkbookReader reader;
  reader.openPanel();
  reader.workbook().tabbedViewController()->selectTab(0);
  ApplicationRun::advance(1.0);
  const auto annotations = reader.workbook().workbookAnnotationsVC();
  const auto readerModel = reader.coordinator->lexivaneCoordinator->readerViewModel;
  std::shared_ptr<JQHighlighter> own;
  for (const auto& highlighter : readerModel->highlighterListViewModel->allHighlighters.value())
    if (!highlighter->isSubscribed())
      own = highlighter;
  ASSERT_TRUE(own);
  const auto start = reader.pages().at(4).second;
  const JQBookLocation end(start.bookId(), start.spineIndex(), start.idref(), start.offset() + 20);
  const auto book = std::dynamic_pointer_cast<JQBook>(reader.viewer->book());
  ASSERT_TRUE(book);
  const auto id = book->addHighlight(JQBookTextRange(start, end, 0), "a passage", own);
  ASSERT_TRUE(id);
  ApplicationRun::advance(1.0);
  std::vector<std::int32_t> listed;
  for (const auto& section : annotations->contentData())
    for (const auto& item : section->items)
      listed.push_back(item->id);
  EXPECT_NE(std::find(listed.begin(), listed.end(), *id), listed.end());
  EXPECT_FALSE(annotations->scrollView()->isHidden());
  EXPECT_EQ(readerModel->annotationsViewModel()->findHighlightItem(JQHighlightToken(*id))->id, *id);
}
