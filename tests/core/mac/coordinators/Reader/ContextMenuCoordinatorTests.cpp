#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Reader/ContextMenuViewController.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "support/lexivane/ViewerDriver.h"

#include "platform/lexivane/viewer/ViewerEpub.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The menu as its coordinator drives it, every call written down.
class RecordingMenu : public ContextMenuViewController {
public:
  using ContextMenuViewController::ContextMenuViewController;
  void configure(const std::shared_ptr<ViewerBookViewController>&, const std::shared_ptr<HighlightersCoordinator>&,
                 const std::shared_ptr<ContextMenuCoordinator>&, const std::shared_ptr<BookPanelsCoordinator>&,
                 const std::shared_ptr<FlashcardsCoordinator>&, const std::shared_ptr<BookViewModel>&,
                 const std::shared_ptr<PreferencesCoordinator>&, bool) override
  {
    calls.push_back("configure");
  }
  void buildMenu(const std::shared_ptr<HighlightItem>& highlight, const std::shared_ptr<JQPopupMenuLocation>&,
                 const std::optional<JQBookTextRange>& range, const std::optional<std::string>& text,
                 const std::shared_ptr<JQHighlighter>& active,
                 const std::vector<std::shared_ptr<JQHighlighter>>& highlighters,
                 const std::vector<std::shared_ptr<FlashcardDeckViewModel>>&) override
  {
    std::string line = "build";
    line += highlight ? " highlight " + std::to_string(highlight->id) : "";
    line += range ? " range " + std::to_string(range->startLocation().offset()) : "";
    line += text ? " text '" + *text + "'" : " no text";
    line += " active " + (active ? active->getLabel() : std::string("none"));
    line += " swatches " + std::to_string(highlighters.size());
    calls.push_back(line);
  }
  void showHighlightPopup(NSPoint point) override
  {
    calls.push_back("show " + std::to_string(int(point.x)) + "," + std::to_string(int(point.y)));
  }
  void hideHighlightPopup() override { calls.push_back("hide"); }
  void closeHighlightPopup() override { calls.push_back("close"); }
  CGFloat totalSize() const override { return 100; }
  std::vector<std::string> calls;
};

std::vector<std::string>& menuCalls(const ContextMenuCoordinator& coordinator)
{
  return std::static_pointer_cast<RecordingMenu>(coordinator.contextMenuViewController())->calls;
}

std::shared_ptr<JQHighlighter> highlighter(std::string guid, std::string label, bool active = false,
                                           bool subscribed = false)
{
  return std::make_shared<JQHighlighter>(
      JQHighlighter::Fields{.guid = std::move(guid), .label = std::move(label), .active = active,
                            .subscribed = subscribed},
      std::weak_ptr<HighlighterStore>());
}

// A reader: a real viewer of a side-loaded book in a window, the account's highlighters
// from a subject, and a menu that records what it is asked.
struct MenuFixture {
  MenuFixture()
  {
    registerUIKitScenes();
    registerReaderScenes();
    registerControllerScene<RecordingMenu>("Highlighters", "ContextMenuViewController");
    ViewerEpub epub;
    epub.chapters = {{"ch1", "<h1>Shores</h1>" + ViewerEpub::paragraphs(4)}};
    const auto file = books.fixture.root() / "menu.epub";
    epub.write(file);
    book = books.sideLoad(file, "menu.epub");
    driver.emplace(book, 800, 600);
    driver->show();
    window = make<NSWindow>(NSRect{100, 100, 800, 600});
    window->setContentView(driver->viewer().view());
    list = withDependencies(
        [&](DependencyValues& values) {
          UserServiceClient service;
          service.observeHighlighters = [this] { return delivered.eraseToAnyPublisher(); };
          setUserService(values, service);
          setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue());
        },
        [] { return HighlighterListViewModel::make(); });
    highlighters = std::make_shared<HighlightersCoordinator>(driver->viewerPointer(), nullptr, list, book->id());
    coordinator = std::make_shared<ContextMenuCoordinator>(driver->viewerPointer(), highlighters, list, nullptr,
                                                           nullptr, nullptr, nullptr, true);
    coordinator->start();
  }
  ~MenuFixture() { registerControllerScene<ContextMenuViewController>("Highlighters", "ContextMenuViewController"); }

  std::shared_ptr<JQPopupMenuLocation> location(NSRect rect = {40, 300, 120, 18})
  {
    return std::make_shared<JQPopupMenuLocation>(driver->viewer().view(), rect);
  }
  JQBookTextRange range(std::int64_t start)
  {
    return JQBookTextRange(JQBookLocation(book->id(), 0, "ch1", start), JQBookLocation(book->id(), 0, "ch1", start + 5),
                           0);
  }
  std::shared_ptr<HighlightItem> item(std::int32_t id, const std::string& text)
  {
    JQHighlightCollection::Record record;
    record.id = id;
    record.text = text;
    return std::make_shared<HighlightItem>(
        JQHighlightToken(id), book,
        std::make_shared<JQHighlightCollection>(book->id(), std::vector{record}, std::weak_ptr<AnnotationStore>()));
  }
  void wait(double seconds) { VirtualScheduler::current().advance(seconds); }
  double interval() const { return NSEvent::doubleClickInterval(); }

  CurrentValueSubject<HighlighterList> delivered{HighlighterList{}};
  ViewerBookFixture books;
  std::shared_ptr<Book> book;
  std::optional<ViewerDriver> driver;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<HighlighterListViewModel> list;
  std::shared_ptr<HighlightersCoordinator> highlighters;
  std::shared_ptr<ContextMenuCoordinator> coordinator;
};

TEST(ContextMenuCoordinator, TheSwatchListIsTheActiveHighlighterThenTheOwnOnesAndItsSizeIsReported)
{
  MenuFixture fixture;
  auto a = highlighter("a", "A");
  auto b = highlighter("b", "B");
  auto c = highlighter("c", "C", true);
  auto d = highlighter("d", "D");
  fixture.delivered.send({a, b, c, d});
  // The list model puts the active one first, then by label.
  std::vector<std::string> labels;
  for (const auto& each : fixture.coordinator->highlighters())
    labels.push_back(each->getLabel());
  EXPECT_EQ(labels, (std::vector<std::string>{"C", "A", "B", "D"}));
  EXPECT_EQ(fixture.highlighters->highlighterCount(), 4);

  auto shared = highlighter("s", "Shared", true, true);
  fixture.delivered.send({shared, a, b});
  EXPECT_EQ(fixture.coordinator->activeHighlighter(), shared) << "a subscribed highlighter may be active";
  EXPECT_EQ(fixture.coordinator->highlighters().size(), 3u);
  EXPECT_EQ(fixture.highlighters->highlighterCount(), 3);

  fixture.coordinator->resetHighlighterSubscriptions();
  fixture.delivered.send({a});
  EXPECT_EQ(fixture.coordinator->highlighters().size(), 3u) << "no longer followed";
}

TEST(ContextMenuCoordinator, RequestsAreCollectedUntilADoubleClickIntervalPassesAndTheLastSelectionWins)
{
  MenuFixture fixture;
  fixture.delivered.send({highlighter("a", "Alpha", true)});
  // A highlight click, then three selection requests in a burst.
  fixture.coordinator->requestContextMenu(fixture.location(), fixture.item(5, "tide"), std::nullopt, false);
  fixture.wait(fixture.interval() / 2);
  fixture.coordinator->requestContextMenu(fixture.location({0, 0, 0, 0}), nullptr, fixture.range(10), false);
  fixture.coordinator->requestContextMenu(fixture.location({0, 0, 0, 0}), nullptr, fixture.range(20), false);
  fixture.wait(fixture.interval() * 0.9);
  EXPECT_EQ(fixture.coordinator->contextMenuViewController(), nullptr) << "still collecting";
  fixture.coordinator->requestContextMenu(fixture.location({0, 0, 0, 0}), nullptr, fixture.range(30), false);
  fixture.wait(fixture.interval() * 0.9);
  EXPECT_EQ(fixture.coordinator->contextMenuViewController(), nullptr);
  fixture.wait(fixture.interval() * 0.2);
  ASSERT_NE(fixture.coordinator->contextMenuViewController(), nullptr);
  // A zero rectangle: built without text and placed at once.
  EXPECT_EQ(menuCalls(*fixture.coordinator),
            (std::vector<std::string>{"configure", "build range 30 no text active Alpha swatches 1", "show 100,0"}));
  EXPECT_TRUE(fixture.coordinator->pendingShowContextMenu().empty());

  // Two highlight clicks: the first one's menu; its text is its own.
  menuCalls(*fixture.coordinator).clear();
  fixture.coordinator->requestContextMenu(fixture.location(), fixture.item(7, "first"), std::nullopt, false);
  fixture.coordinator->requestContextMenu(fixture.location(), fixture.item(8, "second"), std::nullopt, false);
  fixture.wait(fixture.interval() + 0.01);
  ASSERT_EQ(menuCalls(*fixture.coordinator).size(), 2u);
  EXPECT_EQ(menuCalls(*fixture.coordinator)[0], "build highlight 7 text 'first' active Alpha swatches 1");
}

TEST(ContextMenuCoordinator, BlankTextShowsNoMenuAndAFailedFetchShowsNothing)
{
  MenuFixture fixture;
  // A highlight whose text is empty or spaces: no menu, no delegate.
  for (const char* blank : {"", "   ", "\t", "\u00A0\u00A0"}) {
    const auto location = fixture.location();
    fixture.coordinator->requestContextMenu(location, fixture.item(3, blank), std::nullopt, false);
    fixture.wait(fixture.interval() + 0.01);
    EXPECT_EQ(location->delegate(), nullptr) << "'" << blank << "'";
  }
  ASSERT_NE(fixture.coordinator->contextMenuViewController(), nullptr);
  EXPECT_EQ(menuCalls(*fixture.coordinator), std::vector<std::string>{"configure"});

  // A selection: its text is fetched; the fetch's answer decides.
  struct Case {
    const char* text;
    bool error;
    bool shown;
  };
  const Case cases[] = {
      {"  \t ", false, false}, {"\n", false, true}, {"word", true, false}, {" two words ", false, true}};
  for (const auto& c : cases) {
    menuCalls(*fixture.coordinator).clear();
    const auto location = fixture.location();
    fixture.coordinator->requestContextMenu(location, nullptr, fixture.range(12), false);
    fixture.wait(fixture.interval() + 0.01);
    EXPECT_EQ(location->delegate(), fixture.coordinator) << "waiting for the text";
    fixture.coordinator->onComplete(c.text, c.error ? JQTaskError(3, "no selection", "viewer") : JQTaskError());
    fixture.driver->settle(); // the viewer's own answer (nothing is selected) changes nothing
    std::vector<std::string> expected;
    if (c.shown)
      expected = {std::string("build range 12 text '") + c.text + "' active none swatches 0", "show 140,"};
    auto calls = menuCalls(*fixture.coordinator);
    if (calls.size() == 2)
      calls[1] = calls[1].substr(0, calls[1].find(',') + 1);
    EXPECT_EQ(calls, expected) << "'" << c.text << "'";
  }
}

TEST(ContextMenuCoordinator, ASelectionOutsideEpubWaitsHalfASecondMoreAndANavigationCancelsIt)
{
  MenuFixture fixture;
  fixture.coordinator->requestContextMenu(fixture.location({0, 0, 0, 0}), nullptr, fixture.range(40), true);
  fixture.wait(fixture.interval() + 0.01);
  EXPECT_EQ(fixture.coordinator->contextMenuViewController(), nullptr) << "the 0.5 s delay";
  fixture.wait(0.5);
  EXPECT_EQ(fixture.coordinator->contextMenuViewController(), nullptr) << "collected again";
  fixture.wait(fixture.interval());
  ASSERT_NE(fixture.coordinator->contextMenuViewController(), nullptr);
  EXPECT_EQ(menuCalls(*fixture.coordinator)[1], "build range 40 no text active none swatches 0");

  menuCalls(*fixture.coordinator).clear();
  fixture.coordinator->requestContextMenu(fixture.location({0, 0, 0, 0}), nullptr, fixture.range(50), true);
  fixture.wait(fixture.interval() + 0.2);
  fixture.coordinator->cancelPendingMenu(); // the viewer navigated
  fixture.wait(2);
  EXPECT_TRUE(menuCalls(*fixture.coordinator).empty());
}

TEST(ContextMenuCoordinator, InteractionsHideMoveAndDismissTheMenu)
{
  MenuFixture fixture;
  bool dismissed = false;
  const auto location =
      std::make_shared<JQPopupMenuLocation>(fixture.driver->viewer().view(), NSRect{}, [&] { dismissed = true; });
  fixture.coordinator->requestContextMenu(location, nullptr, fixture.range(1), false);
  fixture.wait(fixture.interval() + 0.01);
  auto& calls = menuCalls(*fixture.coordinator);
  calls.clear();
  fixture.coordinator->hideMenuForInteraction();
  fixture.coordinator->contextMenuDidClose(); // the hidden window closing by itself
  EXPECT_FALSE(dismissed);
  fixture.coordinator->showMenuWithUpdatedTargetRect({10, 500, 50, 18});
  EXPECT_FALSE(fixture.coordinator->hidingForInteraction());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "hide");
  EXPECT_EQ(calls[1].substr(0, 8), "show 110");

  location->setMenuIsVisible(false);
  calls.clear();
  fixture.coordinator->requestContextMenu(location, nullptr, fixture.range(2), false);
  fixture.wait(fixture.interval() + 0.01);
  EXPECT_EQ(calls, std::vector<std::string>{"build range 2 no text active none swatches 0"}) << "prepared, not shown";

  calls.clear();
  fixture.coordinator->dismissMenu();
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(fixture.coordinator->menuLocation(), nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

TEST(ContextMenuPlacement, UnderTheSelectionUnlessTheMenuWouldLeaveTheScreenHoldingIt)
{
  // The main screen, and a second one below it.
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1},
                                           {{0, -1080, 1920, 1080}, {0, -1080, 1920, 1050}, 1}});
  struct Case {
    NSRect window;
    CGFloat bottomInWindow;
    NSPoint expected;
  };
  const Case cases[] = {
      {{0, 0, 800, 800}, 400, {50, 100}},            // room below
      {{0, 0, 800, 800}, 300, {50, 0}},              // just room
      {{0, 0, 800, 800}, 200, {50, 218}},            // flips onto the top edge
      {{0, -1000, 800, 800}, 300, {50, -1000}},      // second screen, room below zero
      {{0, -1050, 800, 800}, 100, {50, -932}},       // second screen's foot: flips
  };
  for (const auto& c : cases) {
    auto window = make<NSWindow>(c.window, NSWindowStyleMask::borderless);
    auto view = make<NSView>(NSRect{0, 0, c.window.width(), c.window.height()});
    window->setContentView(view);
    const auto point = ContextMenuCoordinator::menuPoint(*view, {50, c.bottomInWindow, 100, 18}, 300);
    EXPECT_EQ(point, c.expected) << c.window.minY() << " " << c.bottomInWindow;
  }
  const auto loose = make<NSView>(NSRect{0, 0, 400, 400});
  EXPECT_EQ(ContextMenuCoordinator::menuPoint(*loose, {50, 100, 100, 18}, 300), (NSPoint{100, 118}))
      << "without a window: the centre and the top edge in the view";
  NSPlatformSettings::shared().setScreens({});
}

} // namespace
