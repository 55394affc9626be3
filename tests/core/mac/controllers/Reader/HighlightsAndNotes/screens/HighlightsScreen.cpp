// The Highlights & Notes tab as a reader sees it, light and dark, on the display the
// program is given: the tab loading; an open chapter with a note, a shared highlight and
// the current mark; a row under the pointer; the filter bar with a filtered swatch's
// ring and its more-highlighters popup; a row's options menu; the empty screens. Writes "highlights-<what>-<look>.png" into
// the captures folder and "highlights-places.txt" with the places the picture test
// checks (top-left origin, "name x y width height", in the picture named first on the
// line's own window). Run by the picture test under a virtual display.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationItemCellView.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationMenuCoordinator.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsNoteFilterNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/FilterOverflowViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/FiltersViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/HighlighterButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/reactive/CurrentValueSubject.h"

#include "HighlightsListFixtures.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/HighlighterUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace highlights;

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void settle() { VirtualScheduler::current().runUntilIdle(); }

// A highlighter of the account; choosing an active one is recorded by the framework only.
class Listed : public JQHighlighter {
public:
  Listed(std::string guid, std::string label) : JQHighlighter(Fields{std::move(guid), std::move(label), {}, true, false, false}, {})
  {
  }
  void makeActive() override {}
  std::string getHexColor() const override { return "#f4ed75"; }
  std::string getDarkHexColor() const override { return "#c9b800"; }
};

// Two chapters: a noted highlight, a blue one, a shared one of a sharer's highlighter.
std::shared_ptr<JQHighlightCollection> pictureCollection()
{
  auto records = collection({{7, 1, "h1", "Remember the spring tide."}, {8, 1, "h2"}, {9, 1, "h9"}, {10, 2, "h1"}})
                     ->records();
  records[0].text = "The tide comes in twice a day, pulled by the moon.";
  records[1].text = "Neap tides are the weakest of the month.";
  records[1].hexColor = "#7FD3F7";
  records[2].text = "A shared passage about the tides of the bay.";
  records[2].subscribed = true;
  records[2].publishedBy = "Ada Lovelace";
  records[2].hexColor = "#B5E61D";
  return std::make_shared<JQHighlightCollection>(bookId, records, std::weak_ptr<AnnotationStore>());
}

// A view's place in its window's picture.
std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

// The tab in a window, with the account's highlighters in its filter bar.
struct Shown {
  explicit Shown(std::shared_ptr<JQHighlightCollection> highlights, bool sideLoaded = false, bool populated = true)
      : book(std::make_shared<HighlightsBook>(chapters({"The Moon and the Sea", "Coasts"})))
  {
    HighlighterList list;
    for (int i = 1; i <= 6; ++i)
      list.push_back(std::make_shared<Listed>("h" + std::to_string(i), "Topic " + std::to_string(i)));
    delivered.send(list);
    book->_isSideLoaded = sideLoaded;
    book->highlights.send(std::move(highlights));
    toc = TableOfContentsViewModel2::make(book);
    model = make<WorkbookAnnotationsViewModel_V2>(book, toc, nullptr, nullptr);
    user = userWithHighlighters(delivered);
    tab = instantiateControllerOrFail<WorkbookAnnotationsViewController>(*make<NSStoryboard>("Workbook"));
    window = make<NSWindow>(NSRect{100, 100, 360, 700});
    tab->view()->setFrame({0, 0, 360, 700});
    window->contentView()->addSubview(tab->view());
    window->makeKeyAndOrderFront({});
    if (!populated) { // the indicator keeps moving: nothing settles
      VirtualScheduler::current().advance(0.5);
      window->layoutIfNeeded();
      return;
    }
    tab->populate(std::make_shared<BookViewModel>(book), model, nullptr, user, nullptr);
    settle();
    window->layoutIfNeeded();
  }
  ~Shown() { window->close(); }

  std::shared_ptr<HighlightsBook> book;
  CurrentValueSubject<HighlighterList> delivered{HighlighterList{}};
  std::shared_ptr<TableOfContentsViewModel2> toc;
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> model;
  std::shared_ptr<UserViewModel> user;
  std::shared_ptr<WorkbookAnnotationsViewController> tab;
  std::shared_ptr<NSWindow> window;
};

class HighlightsScreen : public testing::TestWithParam<bool> {
protected:
  HighlightsScreen() : dark(GetParam())
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  }
  ~HighlightsScreen() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  void capture(NSWindow& window, const std::string& what, bool settles = true)
  {
    if (settles)
      settle();
    window.layoutIfNeeded();
    const auto file = folder / ("highlights-" + what + (dark ? "-dark.png" : "-light.png"));
    EXPECT_TRUE(FrameCapture::onScreen(window).savePNG(file.c_str())) << what;
  }
  const bool dark;
};

} // namespace

TEST_P(HighlightsScreen, TheTabItsBarItsMenuAndItsEmptyScreens)
{
  registerUIKitScenes();
  registerReaderPanelScenes();
  registerWorkbookScenes();
  std::filesystem::create_directories(folder);
  std::ofstream places;
  if (!dark)
    places.open(folder / "highlights-places.txt");

  // The tab before its list arrives: the indicator on the tab's own ground.
  {
    Shown loading(pictureCollection(), false, false);
    capture(*loading.window, "loading", false);
    if (!dark)
      places << place("loading:header", *loading.tab->headerView());
  }

  // An open chapter: the noted highlight, the current one, the shared one.
  Shown shown(pictureCollection());
  auto& tab = *shown.tab;
  tab.openHighlight(shown.model->findHighlightItem(JQHighlightToken(8)));
  tab.finishPendingLoad();
  auto outline = tab.outlineView();
  // The rows made again, as scrolling makes them: the current one is marked.
  outline->reloadData();
  tab.expandAll(tab.itemsExpandedState(), false);
  ASSERT_EQ(outline->numberOfRows(), 6);
  auto noted = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 1, true));
  auto current = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 2, true));
  auto shared = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 3, true));
  ASSERT_TRUE(noted && current && shared);
  ASSERT_FALSE(current->currentPageLine()->isHidden());
  ASSERT_FALSE(shared->sharedByTextField()->isHidden());
  capture(*shown.window, "chapter");
  if (!dark)
    places << place("chapter:bar", *noted->highlightColorLine()) << place("chapter:mark", *current->currentPageLine())
           << place("chapter:badge", *shared->sharedByTextField()) << place("chapter:header", *tab.headerView())
           << place("chapter:list", *tab.scrollView());

  // The noted row under the pointer, on the accent-coloured ground.
  noted->setRowHovered(true);
  capture(*shown.window, "hovered");
  if (!dark)
    places << place("hovered:date", *noted->dateLabel()) << place("hovered:note", *noted->noteTextField())
           << place("hovered:passage", *noted->highlightedText());
  noted->setRowHovered(false);

  // A row's options menu.
  noted->optionsButton()->performClick({});
  settle();
  const auto menu = noted->annotationMenuCoordinator();
  ASSERT_TRUE(menu && menu->popupShowing() && menu->currentPopup()->windowController());
  capture(*menu->currentPopup()->windowController()->window(), "menu");
  menu->currentPopup()->close();
  settle();

  // The filter bar: the first swatch filtered and ringed, then the popup of the rest.
  auto& bar = *tab.filtersVC();
  ASSERT_GE(bar.buttons().size(), 2u);
  bar.buttons()[0]->performClick({});
  settle();
  capture(*shown.window, "filter-bar");
  ASSERT_FALSE(bar.clearFiltersButton()->isHidden());
  if (!dark)
    places << place("filter-bar:ringed", *bar.buttons()[0]) << place("filter-bar:plain", *bar.buttons()[1])
           << place("filter-bar:notes", *bar.notesButton()) << place("filter-bar:clear", *bar.clearFiltersButton());
  ASSERT_FALSE(bar.overflowButton()->isHidden());
  bar.overflowButton()->performClick({});
  settle();
  auto popup = bar.currentPopup();
  ASSERT_TRUE(popup && popup->windowController());
  capture(*popup->windowController()->window(), "filter-popup");
  ASSERT_FALSE(bar.filterOverflowVC()->highlightButtons().empty());
  if (!dark)
    places << place("filter-popup:swatch", *bar.filterOverflowVC()->highlightButtons()[0]);
  popup->close();
  settle();

  // The empty screens: a highlighter with nothing, notes when none is written, nothing
  // at all, and a side-loaded book.
  bar.buttons()[1]->performClick({}); // h2's one highlight
  settle();
  shown.book->highlights.send(collection({{7, 1, "h1"}, {10, 2, "h1"}}));
  settle();
  ASSERT_FALSE(tab.filteredNullView()->isHidden());
  capture(*shown.window, "empty-highlighter");
  bar.notesButton()->performClick({});
  settle();
  ASSERT_TRUE(tab.isFilteredByNotes());
  ASSERT_FALSE(tab.filteredNullView()->isHidden());
  capture(*shown.window, "empty-notes");
  // Each tip shows every line of its text.
  const auto& notesScreen = *tab.annotationsNoteNullVC();
  for (const auto& tip : {notesScreen.clickTextField(), notesScreen.commentTextField(), notesScreen.viewTextField()})
    EXPECT_LE(tip->cell()->cellSize(tip->bounds()).height, tip->frame().height() + 1) << tip->stringValue();
  if (!dark)
    places << place("empty-notes:last-tip", *notesScreen.viewTextField());
  bar.clearFiltersButton()->performClick({});
  settle();
  shown.book->highlights.send(collection({}));
  settle();
  ASSERT_FALSE(tab.nullView()->isHidden());
  capture(*shown.window, "empty");
  if (!dark)
    places << place("empty:header", *tab.headerView());

  Shown unavailable(pictureCollection(), true);
  ASSERT_FALSE(unavailable.tab->nullView()->isHidden());
  capture(*unavailable.window, "unavailable");
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, HighlightsScreen, testing::Values(false, true));
