// The library window's content over the shipped demo service: the home page for each
// demo account, its banner and heroes, the pages of the tabs, the updating overlay,
// the switch between AppKit and declarative screens, library search and files dropped
// on the window.
#include "support/DataHome.h"
#include "support/TemporaryDirectory.h"
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/shared/configuration/AppConfiguration.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksViewController.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockViewController.h"
#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchCoordinator.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Library/AppKitSidebarViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/popups/BannerViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NoGrowWrappingTextField.h"
#include "core/mac/ui/views/DragAndDropView.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSHostingController.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestDrag.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/system/FakeDefaultApplicationRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace library_window_tests {

namespace {

namespace fs = std::filesystem;

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

struct SignedIn {
  explicit SignedIn(const char* account)
  {
    std::filesystem::copy(LEXISHELF_RESOURCES_DIR "/demo-service", harness.framework().demoDirectory(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    DemoSignInPage::queueAccount(account);
    launch();
  }
  void launch()
  {
    harness.launch();
    // No desktop entry: the default-reader question is not asked.
    FakeDefaultApplicationRegistry::shared().registered.reset();
    advance(5.0);
  }
  static std::shared_ptr<WindowController> manager() { return WindowController::shared(); }
  static std::shared_ptr<LibraryCoordinator> library() { return manager() ? manager()->libraryCoordinator : nullptr; }
  static std::shared_ptr<TopViewController> top()
  {
    const auto coordinator = library();
    return coordinator && coordinator->containerCoordinator ? coordinator->containerCoordinator->topViewController
                                                            : nullptr;
  }
  static std::shared_ptr<LibraryViewModel_V2> model() { return library()->libraryViewModel.lock(); }
  static std::string title() { return manager()->NSWindowController::window()->title(); }
  static void show(Tab tab)
  {
    model()->selectedTab = tab;
    advance(0.5);
  }
  static std::vector<std::shared_ptr<NSViewController>> homeSections()
  {
    return top()->homeViewController().homeVC()->itemVCs();
  }

  DependencyScope clients{liveClients()};
  TemporaryDirectory home{"library-window"};
  DataHome dataHome{home.path() / "data"};
  ApplicationHarness harness{[] { prepareApplication(); }};
};

template <class View>
void collect(const std::shared_ptr<NSView>& view, std::vector<std::shared_ptr<View>>& found)
{
  if (auto match = std::dynamic_pointer_cast<View>(view))
    found.push_back(match);
  for (const auto& child : view->subviews())
    collect(child, found);
}

std::vector<std::string> textsIn(const std::shared_ptr<NSView>& view)
{
  std::vector<std::shared_ptr<NSTextField>> fields;
  collect(view, fields);
  std::vector<std::string> texts;
  for (const auto& field : fields)
    texts.push_back(field->stringValue());
  return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& text)
{
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The first list after a sign-in shows My Library (more than one new book); the home
// page is one tab away.
TEST(LibraryWindow, RobinsHomePageStacksBannerRecentActivityBlocksTheStoreAndTheStudyQuestionBlock)
{
  SignedIn robin("robin");
  ASSERT_TRUE(SignedIn::top());
  SignedIn::show(Tab::home);
  EXPECT_EQ(SignedIn::title(), "Home");
  auto& page = SignedIn::top()->homeViewController();
  EXPECT_EQ(SignedIn::top()->currentSubViewController.get(), &page);
  const std::vector<NSViewController*> expected{&page.onBoardingVC(), &page.recentActivityVC(), &page.featureBlocksVC(),
                                                &page.storeBannerViewController(), &page.featureSideBlockVC()};
  std::vector<NSViewController*> shown;
  for (const auto& section : SignedIn::homeSections())
    shown.push_back(section.get());
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(page.featureBlocksVC().headerLabel()->stringValue(), "Enhance Your Experience");
  robin.harness.quit();
}

TEST(LibraryWindow, MorgansHomePageEndsWithReadAndStudy)
{
  SignedIn morgan("morgan");
  SignedIn::show(Tab::home);
  auto& page = SignedIn::top()->homeViewController();
  EXPECT_EQ(SignedIn::homeSections().back().get(), &page.featureBlocksVC2());
  EXPECT_EQ(page.featureBlocksVC2().headerLabel()->stringValue(), "Read & Study");
  morgan.harness.quit();
}

TEST(LibraryWindow, SamsHomePageHasNoRecentActivityAndGetsStartedWithFavorites)
{
  SignedIn sam("sam");
  SignedIn::show(Tab::home);
  auto& page = SignedIn::top()->homeViewController();
  const auto sections = SignedIn::homeSections();
  EXPECT_TRUE(std::none_of(sections.begin(), sections.end(),
                           [&](const auto& s) { return s.get() == &page.recentActivityVC(); }));
  EXPECT_EQ(page.featureBlocksVC().headerLabel()->stringValue(), "Get Started");
  EXPECT_EQ(page.featureBlocksVC().blockVC(0).featureBlock(), FeatureBlocks::favorites);
  sam.harness.quit();
}

TEST(LibraryWindow, AClosedBannerStaysClosedAfterARelaunch)
{
  SignedIn robin("robin");
  SignedIn::show(Tab::home);
  auto& banner = SignedIn::top()->homeViewController().onBoardingVC();
  banner.closeButton()->takeAction();
  advance(0.5);
  EXPECT_NE(SignedIn::homeSections().front().get(), &banner);
  robin.harness.quit();
  robin.launch();
  ASSERT_TRUE(SignedIn::top());
  SignedIn::show(Tab::home);
  const auto& page = SignedIn::top()->homeViewController();
  EXPECT_EQ(SignedIn::homeSections().front().get(), &const_cast<HomeViewController&>(page).recentActivityVC());
  robin.harness.quit();
}

TEST(LibraryWindow, TheStoreHeroOpensTheStoreOnceAfterSeveralShowings)
{
  SignedIn robin("robin");
  for (const auto tab : {Tab::myLibrary, Tab::home, Tab::favorites, Tab::home})
    SignedIn::show(tab);
  TestURLOpener::shared().reset();
  SignedIn::top()->homeViewController().storeBannerViewController().storeButton()->takeAction();
  advance(3.0);
  EXPECT_EQ(TestURLOpener::shared().openedURLs().size() + TestURLOpener::shared().refusedURLs().size(), 1u);
  robin.harness.quit();
}

TEST(LibraryWindow, EachTabShowsItsPageAndTitleAndClearsTheSelectedBook)
{
  SignedIn robin("robin");
  const auto top = SignedIn::top();
  const auto book = SignedIn::library()->unfilteredBooklist.value()->front();
  struct Case {
    Tab tab;
    std::string title;
  };
  for (const auto& c : {Case{Tab::myLibrary, "My Library"}, Case{Tab::favorites, "Favorites"},
                        Case{Tab::search, "Search"}, Case{Tab::explore, "Explore"}, Case{Tab::home, "Home"}}) {
    SignedIn::library()->selectBook(book, std::nullopt);
    SignedIn::show(c.tab);
    EXPECT_EQ(SignedIn::title(), c.title);
    EXPECT_FALSE(SignedIn::library()->selectedBookViewModel) << c.title;
    const auto page = top->currentSubViewController;
    ASSERT_TRUE(page) << c.title;
    SignedIn::show(Tab::home);
    SignedIn::show(c.tab);
    EXPECT_EQ(top->currentSubViewController, page) << c.title << ": the same controller again";
  }
  EXPECT_EQ(top->libraryVC->descriptionLabel()->stringValue(), "7 Titles");
  robin.harness.quit();
}

TEST(LibraryWindow, TheSearchPagesFieldTakesTheKeysEachTimeThePageShows)
{
  SignedIn robin("robin");
  const auto window = SignedIn::manager()->NSWindowController::window();
  for (int showing = 0; showing < 2; ++showing) {
    SignedIn::show(Tab::search);
    const auto field = std::dynamic_pointer_cast<NSView>(window->firstResponder());
    ASSERT_TRUE(field) << "showing " << showing;
    EXPECT_EQ(field->accessibilityPlaceholderValue().value_or(""), "Search by ISBN, title, author or publisher...")
        << "showing " << showing;
    SignedIn::show(Tab::home);
  }
  robin.harness.quit();
}

// The account's flags come a moment after the library shows, and again unchanged; the
// page chosen meanwhile keeps its field, the letters typed into it and the keys.
TEST(LibraryWindow, TheAccountsFlagsComingLateLeaveTheSearchPageWithWhatIsTyped)
{
  SignedIn robin("robin");
  const auto window = SignedIn::manager()->NSWindowController::window();
  const auto user = SignedIn::library()->userViewModel.lock();
  ASSERT_TRUE(user);
  const bool enabled = user->askwynIsEnabled.value();
  SignedIn::show(Tab::search);
  const auto page = SignedIn::top()->currentSubViewController;
  const auto field = std::dynamic_pointer_cast<NSView>(window->firstResponder());
  ASSERT_TRUE(field);
  for (const bool told : {enabled, !enabled, enabled}) {
    TestEvents::keyDown(*window, 8, {}, false, "c");
    user->askwynIsEnabled = told;
    // Past the sidebar's delayed focus of Home, had it been built again.
    advance(AppKitSidebarViewController::homeFocusDelay + 0.5);
    TestEvents::keyDown(*window, 4, {}, false, "h");
    EXPECT_EQ(SignedIn::model()->selectedTab.value(), Tab::search) << "told " << told;
    EXPECT_EQ(SignedIn::top()->currentSubViewController, page) << "told " << told;
    EXPECT_EQ(SignedIn::title(), "Search") << "told " << told;
  }
  EXPECT_EQ(window->firstResponder(), field);
  const auto typed = std::dynamic_pointer_cast<NSTextField>(field);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->stringValue(), "chchch");

  // Home, shown next, follows the flag last told: its study-question block comes and goes.
  for (const bool told : {!enabled, enabled}) {
    user->askwynIsEnabled = told;
    SignedIn::show(Tab::home);
    const auto sections = SignedIn::homeSections();
    const auto& block = SignedIn::top()->homeViewController().featureSideBlockVC();
    EXPECT_EQ(std::find_if(sections.begin(), sections.end(), [&](const auto& each) { return each.get() == &block; }) !=
                  sections.end(),
              told);
    SignedIn::show(Tab::myLibrary);
  }
  robin.harness.quit();
}

TEST(LibraryWindow, SearchingTheLibraryShowsTheSearchPageAndRunsATitleSearch)
{
  SignedIn robin("robin");
  SignedIn::library()->searchLibrary("");
  advance(0.5);
  EXPECT_EQ(SignedIn::model()->selectedTab.value(), Tab::search);
  EXPECT_EQ(SignedIn::top()->currentSubViewController, SignedIn::top()->librarySearchCoordinator->searchPage());
  EXPECT_FALSE(SignedIn::top()->librarySearchCoordinator->currentQuery());

  SignedIn::library()->searchLibrary("Garden");
  advance(1.0);
  EXPECT_EQ(SignedIn::top()->librarySearchCoordinator->currentQuery(), "Garden");
  robin.harness.quit();
}

TEST(LibraryWindow, UpdatingTheBookListShowsTheOverlayUntilItEnds)
{
  SignedIn robin("robin");
  SignedIn::library()->updateLibrary();
  const auto overlay = SignedIn::top()->updatingOverlay();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->first, "Updating Library");
  EXPECT_EQ(overlay->second, "this may take a moment...");
  for (int i = 0; i < 60 && SignedIn::top()->updatingOverlay(); ++i)
    advance(0.5);
  EXPECT_FALSE(SignedIn::top()->updatingOverlay()) << "hidden at the end";
  robin.harness.quit();
}

TEST(LibraryWindow, TheDeveloperSwitchShowsHomeInTheOtherTechnologyAndBack)
{
  SignedIn robin("robin");
  const auto top = SignedIn::top();
  SignedIn::show(Tab::myLibrary);
  const auto shelf = top->libraryVC;
  const auto brand = top->appKitSidebarVC().titleLabel()->stringValue();
  top->appKitSidebarVC().titleLabel()->setStringValue("");

  SignedIn::library()->showDeclarativeLibrary();
  advance(0.5);
  ASSERT_TRUE(top->sidebarViewHost);
  EXPECT_EQ(top->sideView()->subviews().front(), top->sidebarViewHost->view());
  EXPECT_EQ(top->currentSubViewController, top->homeViewHost);

  SignedIn::show(Tab::myLibrary);
  ASSERT_TRUE(top->myLibraryViewHost);
  const auto texts = textsIn(top->myLibraryViewHost->view());
  EXPECT_TRUE(contains(texts, "My Library"));
  EXPECT_TRUE(contains(texts, "7 Titles"));
  SignedIn::show(Tab::favorites);
  EXPECT_TRUE(contains(textsIn(top->favoritesViewHost->view()), "Favorites"));

  SignedIn::library()->showAppKitLibrary();
  advance(0.5);
  EXPECT_EQ(top->sideView()->subviews().front(), top->appKitSidebarVC().view());
  EXPECT_EQ(top->appKitSidebarVC().titleLabel()->stringValue(), brand) << "built again";
  EXPECT_EQ(top->currentSubViewController.get(), &top->homeViewController());
  SignedIn::show(Tab::myLibrary);
  EXPECT_EQ(top->libraryVC, shelf) << "reused";
  robin.harness.quit();
}

TEST(LibraryWindow, AFavouriteAddedShowsOnTheDeclarativeFavoritesPage)
{
  SignedIn robin("robin");
  SignedIn::library()->showDeclarativeLibrary();
  advance(0.5);
  SignedIn::show(Tab::favorites);
  const auto top = SignedIn::top();
  const auto before = SignedIn::library()->favoritesBooklist.value().value_or(LibraryCoordinator::BookList()).size();
  std::shared_ptr<BookViewModel> book;
  for (const auto& candidate : *SignedIn::library()->unfilteredBooklist.value())
    if (!candidate->isFavorite().value())
      book = candidate;
  ASSERT_TRUE(book);
  book->addToFavorites();
  for (int i = 0; i < 20 && SignedIn::library()->favoritesBooklist.value().value_or(LibraryCoordinator::BookList()).size() == before; ++i)
    advance(0.5);
  const auto count = before + 1;
  advance(0.5);
  EXPECT_TRUE(contains(textsIn(top->favoritesViewHost->view()),
                       count == 1 ? std::string("1 Title") : std::to_string(count) + " Titles"));
  robin.harness.quit();
}

TEST(LibraryWindow, AnEPUBDroppedOnTheWindowIsSideLoadedAndOpens)
{
  SignedIn robin("robin");
  const fs::path downloads = robin.home.path() / "Downloads";
  fs::create_directories(downloads);
  const fs::path samples = fs::path(LEXISHELF_RESOURCES_DIR) / "demo-service" / "sideload-samples";
  fs::copy_file(samples / "Garden-Notes.epub", downloads / "Garden-Notes.epub");
  auto pasteboard = std::make_shared<NSPasteboard>();
  pasteboard->writeURLs({(downloads / "Garden-Notes.epub").string()});
  const auto top = SignedIn::top();
  advance(0.1);
  TestDrag drag(*SignedIn::manager()->NSWindowController::window(), pasteboard);
  EXPECT_NE(drag.moveTo(*top->mainView(), {200, 200}), NSDragOperation::none);
  bool noteShown = false;
  ModalScripts::push([&noteShown](NSWindow& note) {
    noteShown = true;
    TestEvents::pressKey(note, NSKeyCode::escape);
  });
  EXPECT_TRUE(drag.drop());
  for (int i = 0; i < 20; ++i)
    advance(0.5);
  EXPECT_TRUE(fs::exists(fs::path(SignedIn::manager()->appConfig->getSideLoadedBooksFolder()) / "Garden-Notes.epub"));
  std::shared_ptr<BookViewModel> sideLoaded;
  for (const auto& book : SignedIn::library()->unfilteredBooklist.value().value_or(LibraryCoordinator::BookList()))
    if (book->isSideLoaded())
      sideLoaded = book;
  ASSERT_TRUE(sideLoaded);
  EXPECT_TRUE(SignedIn::manager()->bookViewControllerForBookID(sideLoaded->bookid())) << "it opened";
  EXPECT_TRUE(noteShown) << "the first side-loaded book shows its one-time note";
  robin.harness.quit();
}

// A file named like a book that is none: the summary names it as failed, its copy leaves
// the side-loaded folder, and the dropped file and the library are as they were.
TEST(LibraryWindow, ADamagedEPUBDroppedOnTheWindowIsReportedAndLosesNothing)
{
  SignedIn robin("robin");
  const fs::path downloads = robin.home.path() / "Downloads";
  fs::create_directories(downloads);
  std::ofstream(downloads / "Broken.epub") << "PK\x03\x04 not really a package";
  const auto before = SignedIn::library()->unfilteredBooklist.value().value_or(LibraryCoordinator::BookList()).size();
  auto pasteboard = std::make_shared<NSPasteboard>();
  pasteboard->writeURLs({(downloads / "Broken.epub").string()});
  advance(0.1);
  TestDrag drag(*SignedIn::manager()->NSWindowController::window(), pasteboard);
  EXPECT_NE(drag.moveTo(*SignedIn::top()->mainView(), {200, 200}), NSDragOperation::none) << "named like a book";
  std::vector<std::string> said;
  inspectThen(
      [&said](NSWindow& window) {
        if (const auto sheet = sheetController<AskQuestionViewController>(window))
          said.push_back(sheet->questionLabel()->stringValue());
      },
      [](NSWindow& window) { clickButton(*sheetController<AskQuestionViewController>(window)->okButton()); });
  EXPECT_TRUE(drag.drop());
  for (int i = 0; i < 10; ++i)
    advance(0.5);
  ASSERT_EQ(said.size(), 1u) << "one summary";
  EXPECT_EQ(said[0], "Failed importing 1:\n'Broken.epub' - not a ZIP\n\n") << "the reason is named";
  EXPECT_FALSE(fs::exists(fs::path(SignedIn::manager()->appConfig->getSideLoadedBooksFolder()) / "Broken.epub"));
  EXPECT_TRUE(fs::exists(downloads / "Broken.epub")) << "nothing lost";
  EXPECT_EQ(SignedIn::library()->unfilteredBooklist.value().value_or(LibraryCoordinator::BookList()).size(), before);
  robin.harness.quit();
}

TEST(LibraryWindow, AFileThatIsNoBookIsNotTakenByTheWindow)
{
  SignedIn robin("robin");
  const fs::path downloads = robin.home.path() / "Downloads";
  fs::create_directories(downloads);
  std::ofstream(downloads / "notes.txt") << "not a book";
  auto pasteboard = std::make_shared<NSPasteboard>();
  pasteboard->writeURLs({(downloads / "notes.txt").string()});
  const auto before = SignedIn::library()->unfilteredBooklist.value().value_or(LibraryCoordinator::BookList()).size();
  TestDrag drag(*SignedIn::manager()->NSWindowController::window(), pasteboard);
  EXPECT_EQ(drag.moveTo(*SignedIn::top()->mainView(), {200, 200}), NSDragOperation::none);
  EXPECT_FALSE(drag.drop());
  advance(3.0);
  EXPECT_EQ(SignedIn::library()->unfilteredBooklist.value().value_or(LibraryCoordinator::BookList()).size(), before);
  EXPECT_TRUE(fs::exists(downloads / "notes.txt")) << "nothing lost";
  robin.harness.quit();
}

// The library window resized to this width, settled and laid out.
void layOutAtWidth(CGFloat width)
{
  const auto window = SignedIn::manager()->NSWindowController::window();
  window->setContentSize({width, 800});
  advance(0.5);
  window->layoutIfNeeded();
}

} // namespace

// The home page fills the page area beside the sidebar and no more: its sections end
// inside it, however wide the window.
TEST(LibraryWindow, TheHomePagesSectionsEndInsideThePageAreaAtEachWindowWidth)
{
  SignedIn robin("robin");
  SignedIn::show(Tab::home);
  const auto area = SignedIn::top()->mainView();
  for (const CGFloat width : {1296.0, 1000.0}) {
    layOutAtWidth(width);
    const NSRect page = area->bounds();
    for (const auto& section : SignedIn::homeSections()) {
      const NSRect inArea = area->convertFrom(section->view()->bounds(), section->view().get());
      EXPECT_LE(inArea.maxX(), page.maxX() + 0.5) << "window " << width;
      EXPECT_GE(inArea.minX(), page.minX() - 0.5) << "window " << width;
      // Only the vertical scroller's strip is left beside them.
      EXPECT_GE(inArea.maxX(), page.maxX() - 20) << "window " << width;
    }
  }
  robin.harness.quit();
}

// Both recent-activity cards stay whole at every width the window allows: side by side
// while the row holds two (1050 narrows them, so their titles wrap), the second under
// the first below that, and no title cut.
TEST(LibraryWindow, TheRecentActivityCardsLieWholeInsideTheirRowAtEachWindowWidth)
{
  SignedIn robin("robin");
  SignedIn::show(Tab::home);
  auto& row = SignedIn::top()->homeViewController().recentActivityVC();
  const auto area = SignedIn::top()->mainView();
  auto inArea = [&](const std::shared_ptr<NSView>& view) { return area->convertFrom(view->bounds(), view.get()); };
  auto inside = [](const NSRect& inner, const NSRect& outer) {
    return inner.minX() >= outer.minX() - 0.5 && inner.maxX() <= outer.maxX() + 0.5 &&
           inner.minY() >= outer.minY() - 0.5 && inner.maxY() <= outer.maxY() + 0.5;
  };
  bool sawStacked = false;
  for (const CGFloat width : {850.0, 1000.0, 1050.0, 1296.0}) {
    layOutAtWidth(width);
    const NSRect page = area->bounds();
    const NSRect section = inArea(row.view());
    ASSERT_FALSE(row.secondCardView()->isHidden());
    const NSRect first = inArea(row.firstCardView());
    const NSRect second = inArea(row.secondCardView());
    for (const NSRect& card : {first, second}) {
      EXPECT_TRUE(inside(card, section)) << "window " << width;
      EXPECT_GE(card.minX(), page.minX() - 0.5) << "window " << width;
      EXPECT_LE(card.maxX(), page.maxX() + 0.5) << "window " << width;
      EXPECT_GE(card.width(), RecentActivityBookCardViewController::leastWidth) << "window " << width;
    }
    EXPECT_FALSE(first.intersects(second)) << "window " << width;
    const bool sideBySide = first.minY() == second.minY();
    sawStacked = sawStacked || !sideBySide;
    // The next section moves down with a taller row.
    const auto sections = SignedIn::homeSections();
    const auto at = std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.get() == &row; });
    ASSERT_TRUE(at != sections.end() && at + 1 != sections.end());
    EXPECT_FALSE(inArea((*(at + 1))->view()).intersects(section)) << "window " << width;
    // Back to one line, the row is as short as before.
    if (sideBySide) {
      EXPECT_EQ(section.height(), RecentActivityViewController::rowHeight) << "window " << width;
    }
    for (auto* card : {&row.firstCardVC(), &row.secondCardVC()}) {
      const NSRect frame = inArea(card->view());
      const std::vector<std::shared_ptr<NSView>> parts{card->bookTitleLabel(), card->continueReadingButton(),
                                                       card->menuButton(), card->bookCoverView()};
      for (const auto& part : parts)
        EXPECT_TRUE(inside(inArea(part), frame)) << "window " << width;
      // A two-line title pushes the lines under it down, but never onto the button.
      const NSRect action = inArea(card->continueReadingButton());
      const std::vector<std::shared_ptr<NSView>> lines{card->bookTitleLabel(), card->resourceKindView()};
      for (const auto& line : lines)
        EXPECT_FALSE(inArea(line).intersects(action)) << "window " << width;
      const auto title = card->bookTitleLabel();
      EXPECT_GE(title->frame().height(), title->heightForWidth(title->frame().width()) - 0.5)
          << "window " << width << ": " << title->realAttributedString().string();
    }
  }
  EXPECT_TRUE(sawStacked);
  robin.harness.quit();
}

// The welcome banner is as tall as its texts at the width they get in the window, right
// after a resize and also when the page comes back from another tab.
TEST(LibraryWindow, TheWelcomeBannerFitsItsTextsAfterAResizeAndAnotherPage)
{
  SignedIn robin("robin");
  SignedIn::show(Tab::home);
  const auto window = SignedIn::manager()->NSWindowController::window();
  auto& banner = SignedIn::top()->homeViewController().onBoardingVC();
  const auto area = SignedIn::top()->mainView();
  auto card = [&] { return area->convertFrom(banner.innerView()->bounds(), banner.innerView().get()); };
  auto texts = [&] {
    return banner.welcomeLabel()->frame().height() + banner.detailsLabel()->frame().height() +
           OnBoardingViewController::textTop + OnBoardingViewController::textGap +
           OnBoardingViewController::textBottom;
  };
  for (const CGFloat width : {1000.0, 1296.0}) {
    window->setContentSize({width, 800});
    advance(0.5);
    const NSRect before = card();
    EXPECT_EQ(before.height(), texts()) << "window " << width;
    for (const auto tab : {Tab::myLibrary, Tab::home})
      SignedIn::show(tab);
    const NSRect after = card();
    EXPECT_EQ(after.minY(), before.minY()) << "window " << width;
    EXPECT_EQ(after.height(), before.height()) << "window " << width;
    EXPECT_EQ(after.width(), before.width()) << "window " << width;
  }
  robin.harness.quit();
}

}  // namespace library_window_tests
