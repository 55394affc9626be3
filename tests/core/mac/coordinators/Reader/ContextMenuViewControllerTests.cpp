// The context menu over a real book of the demo service: rows by selection and
// highlight, swatches and their presses, copying, and the encyclopedia address.
#include "core/mac/controllers/Reader/ContextMenuViewController.h"

#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardMenuViewController.h"
#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/controllers/SimpleButtonViewController.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/appkit/views/NSWindow.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/controllers/Reader/HighlightButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/HighlightEventsObserver.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "support/lexivane/ViewerDriver.h"
#include "support/RecordingAnalyticsLogger.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URLOpener.h"

#include "platform/lexivane/LibraryFixture.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace context_menu_view_controller_tests {

namespace {

// The flashcards coordinator, writing down the text each deck choice hands it.
class RecordingFlashcards : public FlashcardsCoordinator {
public:
  RecordingFlashcards() : FlashcardsCoordinator(Partners{}) {}
  void addTextToDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck, const std::string& text) override
  {
    calls.push_back("addTextToDeck " + (deck ? deck->deck.title : std::string("(none)")) + ": " + text);
  }
  std::vector<std::string> calls;
};


class ContextMenuTest : public LibraryTest {
protected:
  void SetUp() override
  {
    LibraryTest::SetUp();
    registerUIKitScenes();
    registerReaderScenes();
    fixture.service["highlighters"][0]["highlights"] = nlohmann::json::parse(R"js([
      {"book": "978-1", "start": "epubcfi(/6/4[ch1]!/4:24)", "end": "epubcfi(/6/4[ch1]!/4:28)",
       "text": "over", "note": "Ana's"}])js");
    openSession();
    signInAndRefresh();
    book = std::static_pointer_cast<JQBook>(bookNamed("978-1"));
    awaitTask(book->download(nullptr));
    driver.emplace(book, 800, 600);
    driver->show();
    LexivaneUserService().observeHighlighters().subscribe([&](const auto& list) { all = list; }).dispose();
    for (const auto& each : all)
      if (!each->isSubscribed())
        own.push_back(each);
    observer = HighlightEventsObserver::make(book, {});
    observer->highlights().subscribe([this](const auto& latest) { collection = latest; }).disposed(bag);
    driver->settle();
    highlighters = std::make_shared<HighlightersCoordinator>(driver->viewerPointer(), nullptr, nullptr, book->id());
    menu = instantiateMenu();
  }

  std::shared_ptr<ContextMenuViewController> instantiateMenu()
  {
    auto made = std::dynamic_pointer_cast<ContextMenuViewController>(
        make<NSStoryboard>("Highlighters")->instantiateController("ContextMenuViewController"));
    made->loadViewIfNeeded();
    made->configure(driver->viewerPointer(), highlighters, nullptr, nullptr, flashcards, nullptr, nullptr, true);
    return made;
  }
  JQBookLocation at(std::int64_t offset) const { return JQBookLocation("978-1", 1, "ch1", offset); }
  std::shared_ptr<JQPopupMenuLocation> location()
  {
    return std::make_shared<JQPopupMenuLocation>(driver->viewer().view(), NSRect{40, 300, 120, 18});
  }
  std::shared_ptr<HighlightItem> ownHighlight(std::int64_t start, std::int64_t end, const std::string& text,
                                              const std::string& note = "")
  {
    const auto id = *book->addHighlight(JQBookTextRange(at(start), at(end), 0), text, own.at(0));
    driver->settle();
    if (!note.empty()) {
      collection->setNoteText(JQHighlightToken(id), note);
      driver->settle();
    }
    return std::make_shared<HighlightItem>(JQHighlightToken(id), book, collection);
  }
  std::shared_ptr<HighlightItem> sharedHighlight()
  {
    for (const auto& token : collection->tokens())
      if (collection->isSubscribed(token))
        return std::make_shared<HighlightItem>(token, book, collection);
    return nullptr;
  }
  void build(const std::shared_ptr<HighlightItem>& highlight, const std::optional<std::string>& text)
  {
    const auto active = own.empty() ? nullptr : own.front();
    menu->buildMenu(highlight, location(), highlight ? std::nullopt : std::optional(JQBookTextRange(at(14), at(18), 0)),
                    text, active, own, {});
  }
  std::vector<std::string> swatchTooltips() const
  {
    std::vector<std::string> tips;
    for (const auto& view : menu->highlightersView()->subviews())
      tips.push_back(view->toolTip().value_or(""));
    return tips;
  }

  std::shared_ptr<JQBook> book;
  std::optional<ViewerDriver> driver;
  std::vector<std::shared_ptr<JQHighlighter>> all;
  std::vector<std::shared_ptr<JQHighlighter>> own;
  std::shared_ptr<HighlightEventsObserver> observer;
  std::shared_ptr<JQHighlightCollection> collection;
  DisposeBag bag;
  std::shared_ptr<HighlightersCoordinator> highlighters;
  std::shared_ptr<RecordingFlashcards> flashcards = std::make_shared<RecordingFlashcards>();
  std::shared_ptr<ContextMenuViewController> menu;
};

TEST_F(ContextMenuTest, ASelectionShowsSwatchesRowsByItsWordsAndAHeightOfWhatIsShown)
{
  ASSERT_GE(own.size(), 2u);
  struct Case {
    const char* text;
    bool define;
  };
  const Case cases[] = {{" tide ", true}, {"the tide", false}, {"tide\nrocks", true}, {"\t", false}};
  for (const auto& c : cases) {
    build(nullptr, std::string(c.text));
    EXPECT_FALSE(menu->copyButton()->isHidden()) << c.text;
    EXPECT_EQ(!menu->lookupButton()->isHidden(), c.define) << c.text;
    EXPECT_EQ(!menu->wikipediaButton()->isHidden(), c.define) << c.text;
    EXPECT_FALSE(menu->createFlashcardButton()->isHidden());
    EXPECT_TRUE(menu->readAloudFromHere()->isEnabled());
    // Label, one row of swatches, the line, the note row, copy, [define, search], flashcard, read aloud.
    const CGFloat expected = 17 + 40 + 24 + 10 + 32 + 10 + 37 + (c.define ? 74 : 0) + 37 + 43;
    EXPECT_EQ(menu->totalSize(), expected) << c.text;
  }
  EXPECT_TRUE(menu->sharedByLabel()->isHidden());
  EXPECT_EQ(menu->colorLabel()->stringValue(), own.front()->getLabel());
  const auto tips = swatchTooltips();
  ASSERT_EQ(tips.size(), own.size() + 1) << "a swatch each and the manage button";
  EXPECT_EQ(tips.front(), "Create " + own.front()->getLabel() + " highlight");
  EXPECT_EQ(tips.back(), "Add New Highlighter");
  EXPECT_EQ(menu->addViewNoteButton()->attributedTitle().string(), "Add Note");

  build(nullptr, std::nullopt);
  EXPECT_TRUE(menu->copyButton()->isHidden()) << "no text, no copy";
  EXPECT_TRUE(menu->createFlashcardButton()->isHidden());
}

TEST_F(ContextMenuTest, AnOwnHighlightCarriesTheCrossAndASharedOneShowsItsSharerThenTheNoteRowReturns)
{
  const auto item = ownHighlight(14, 18, "tide", "a note");
  build(item, std::string("tide"));
  EXPECT_EQ(swatchTooltips().front(), "Delete highlight");
  EXPECT_EQ(menu->addViewNoteButton()->attributedTitle().string(), "View note");
  EXPECT_FALSE(menu->addViewNoteButton()->isHidden());

  const auto shared = sharedHighlight();
  ASSERT_NE(shared, nullptr);
  build(shared, std::string("over"));
  EXPECT_FALSE(menu->sharedByLabel()->isHidden());
  EXPECT_EQ(menu->sharedByLabel()->stringValue(), "Shared by: Ana");
  EXPECT_TRUE(menu->highlightersScrollView()->isHidden());
  EXPECT_TRUE(menu->addViewNoteButton()->isHidden());

  // Same note state as the shared one had: the row must come back.
  build(item, std::string("tide"));
  EXPECT_FALSE(menu->addViewNoteButton()->isHidden());
  EXPECT_TRUE(menu->sharedByLabel()->isHidden());
}

TEST_F(ContextMenuTest, SwatchPressesChangeOrDeleteTheHighlightAndMakeTheHighlighterActive)
{
  ASSERT_GE(own.size(), 2u);
  const auto item = ownHighlight(14, 18, "tide");
  build(item, std::string("tide"));
  auto buttons = menu->highlightersView()->subviews();
  const auto other = std::dynamic_pointer_cast<HighlightButton>(buttons.at(1));
  ASSERT_NE(other, nullptr);
  const std::string otherGuid = other->highlighter->getGUID();
  other->firePressed();
  driver->settle();
  EXPECT_EQ(collection->getHighlighter(item->token)->getGUID(), otherGuid);
  LexivaneUserService().observeHighlighters().subscribe([&](const auto& list) { all = list; }).dispose();
  const auto active = std::find_if(all.begin(), all.end(), [](const auto& h) { return h->isActive(); });
  ASSERT_NE(active, all.end());
  EXPECT_EQ((*active)->getGUID(), otherGuid);

  // The crossed swatch deletes (no note: no question), on a later turn.
  const auto moved = std::make_shared<HighlightItem>(item->token, book, collection);
  build(moved, std::string("tide"));
  const auto crossed = std::dynamic_pointer_cast<HighlightButton>(menu->highlightersView()->subviews().front());
  EXPECT_EQ(crossed->highlighter->getGUID(), otherGuid);
  crossed->firePressed();
  driver->settle();
  EXPECT_FALSE(collection->getBookLocation(item->token).has_value());
}

TEST_F(ContextMenuTest, SwatchImagesAreKeptByLookAndTheRowIsRebuiltOnlyWhenItsInputsChange)
{
  build(nullptr, std::string("tide"));
  const auto builds = menu->swatchBuilds();
  const auto images = menu->imageCacheSize();
  const auto swatchButtons = menu->buttonCache();
  EXPECT_EQ(swatchButtons.size(), own.size());
  for (const auto& [guid, button] : swatchButtons)
    EXPECT_EQ(button->highlighter->getGUID(), guid) << "kept by its highlighter's GUID";
  build(nullptr, std::string("rocks"));
  EXPECT_EQ(menu->swatchBuilds(), builds) << "same list, same active, no highlight";
  const auto item = ownHighlight(14, 18, "tide");
  build(item, std::string("tide"));
  EXPECT_EQ(menu->swatchBuilds(), builds + 1);
  build(nullptr, std::string("tide"));
  EXPECT_EQ(menu->imageCacheSize(), images + 1) << "only the crossed look was new; colours compare by value";
  EXPECT_EQ(menu->buttonCache(), swatchButtons) << "one button a highlighter serves every menu";
}

// The highlighters button's drawing is made once; a change of look draws it again, so
// that its lines stay dark on the light menu and light on the dark one.
TEST_F(ContextMenuTest, TheHighlightersButtonFollowsAChangeOfLook)
{
  build(nullptr, std::string("tide"));
  auto window = make<NSWindow>(NSRect{0, 0, 400, 500});
  window->contentView()->addSubview(menu->view());
  window->makeKeyAndOrderFront({});
  VirtualScheduler::current().runUntilIdle();
  const auto ink = [&] {
    // The brightness of the icon's lines: its opaque pixels, darkest and brightest.
    const auto picture = FrameCapture::of(*menu->manageHighlightersButton());
    double darkest = 1, brightest = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (const CGColor p = picture.pixel(x, y); p.alpha > 0.6) {
          const double b = (p.red + p.green + p.blue) / 3;
          darkest = std::min(darkest, b);
          brightest = std::max(brightest, b);
        }
    return std::pair{darkest, brightest};
  };
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_GT(ink().second, 0.6) << "light lines in the dark look";
  EXPECT_GT(ink().first, 0.4) << "no black line left in the dark look";
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_LT(ink().first, 0.3) << "dark lines again in the light look";
  NSApp->setAppearance(nullptr);
}

// Every row's title starts at one inset from the menu's edge, the deck row with its chevron
// too: it started 6 points further left, where a bezelled row puts its title.
TEST_F(ContextMenuTest, EachRowsTitleStartsAtTheSameInset)
{
  build(nullptr, std::string("tide"));
  auto window = make<NSWindow>(NSRect{0, 0, 400, 600});
  window->contentView()->addSubview(menu->view());
  window->makeKeyAndOrderFront({});
  VirtualScheduler::current().runUntilIdle();
  const auto root = menu->view();
  const auto picture = FrameCapture::of(*root);
  // The first column from the left holding a pixel well apart from the row's ground.
  const auto textStart = [&](const std::shared_ptr<NSView>& row) {
    const NSRect box = row->convertTo(row->bounds(), root.get());
    const int top = int(root->isFlipped() ? box.minY() : root->bounds().height() - box.maxY());
    const CGColor ground = picture.pixel(int(box.minX()) + 1, top + 1);
    for (int x = int(box.minX()); x < int(box.maxX()); ++x)
      for (int y = top; y < top + int(box.height()); ++y) {
        const CGColor p = picture.pixel(x, y);
        if (std::abs(p.red - ground.red) + std::abs(p.green - ground.green) + std::abs(p.blue - ground.blue) > 0.6)
          return x;
      }
    return -1;
  };
  const int copy = textStart(menu->copyButton());
  ASSERT_GT(copy, 0);
  for (const auto& [row, name] : {std::pair{std::shared_ptr<NSView>(menu->addViewNoteButton()), "Add Note"},
                                  std::pair{std::shared_ptr<NSView>(menu->lookupButton()), "Define"},
                                  std::pair{std::shared_ptr<NSView>(menu->createFlashcardButton()), "Create Flashcard"}})
    EXPECT_NEAR(textStart(row), copy, 2) << name << " starts where Copy does";
}

TEST_F(ContextMenuTest, CopyPutsTheHighlightOnThePasteboard)
{
  const auto item = ownHighlight(14, 18, "tide");
  build(item, std::string("tide"));
  menu->copyText();
  driver->settle();
  const auto copied = NSPasteboard::general()->string(NSPasteboardType::string);
  ASSERT_TRUE(copied);
  EXPECT_EQ(*copied, "tide") << "attribution format 0: the text alone";
  EXPECT_TRUE(menu->validateMenuItemAction("copy:"));
  EXPECT_FALSE(menu->validateMenuItemAction("paste:"));
  EXPECT_FALSE(menu->validateMenuItemAction(""));
}

TEST_F(ContextMenuTest, TheDeckSubmenuOpensBesideTheRowStaysWithin15PointsAndHandsTheTextToTheChosenDeck)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}});
  std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks;
  for (const char* title : {"Shores", "Rocks"}) {
    JQFlashcardDeckRecord record;
    record.title = title;
    decks.push_back(FlashcardDeckViewModel::make(nullptr, record, {}, nullptr));
  }
  menu->buildMenu(nullptr, location(), JQBookTextRange(at(14), at(18), 0), std::string("tide"), own.front(), own,
                  decks);
  EXPECT_TRUE(menu->haveFlashcardDecks());
  menu->showHighlightPopup({200, 300});
  ASSERT_TRUE(menu->highlightPopupShowing());
  menu->toggleFlashcardMenu();
  const auto child = menu->highlightPopup()->childWin();
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->isVisible());
  EXPECT_TRUE(menu->childOnRight());
  EXPECT_EQ(child->contentViewController(), menu->flashcardMenuVC());
  EXPECT_TRUE(menu->highlightPopup()->neverResign);
  EXPECT_EQ(menu->flashcardMenuVC()->contentViewController()->itemVCs().size(), 2u);

  // Leaving the row towards the submenu keeps it; elsewhere it closes.
  const CGFloat width = menu->view()->window()->frame().width();
  menu->createFlashcardRowLeft({width - 15, 5});
  EXPECT_TRUE(child->isVisible());
  menu->createFlashcardRowLeft({width - 15.5, 5});
  EXPECT_EQ(menu->highlightPopup()->childWin(), nullptr);
  EXPECT_FALSE(menu->highlightPopup()->neverResign);

  // A second press closes what the first opened.
  menu->toggleFlashcardMenu();
  EXPECT_NE(menu->highlightPopup()->childWin(), nullptr);
  menu->toggleFlashcardMenu();
  EXPECT_EQ(menu->highlightPopup()->childWin(), nullptr);

  menu->toggleFlashcardMenu();
  menu->flashcardMenuVC()->rowSelected().send(1);
  EXPECT_EQ(flashcards->calls, std::vector<std::string>{"addTextToDeck Rocks: tide"});
  EXPECT_EQ(menu->highlightPopup()->childWin(), nullptr);

  // No decks: the one button hands the text over without a deck.
  menu->buildMenu(nullptr, location(), JQBookTextRange(at(14), at(18), 0), std::string("rocks"), own.front(), own, {});
  EXPECT_FALSE(menu->haveFlashcardDecks());
  menu->showHighlightPopup({200, 300});
  menu->toggleFlashcardMenu();
  ASSERT_NE(menu->highlightPopup()->childWin(), nullptr);
  EXPECT_EQ(menu->highlightPopup()->childWin()->contentViewController(), menu->flashcardButtonVC());
  menu->flashcardButtonVC()->actionMethod()();
  driver->settle();
  EXPECT_EQ(flashcards->calls.back(), "addTextToDeck (none): rocks");
  menu->closeHighlightPopup();
  NSPlatformSettings::shared().setScreens({});
}

// The pointer leaves the Create Flashcard row through its bottom edge on its way to the
// submenu, across the row below: the submenu waits for it. One that stops short, or
// leaves on the far side of the row's middle, closes it.
TEST_F(ContextMenuTest, TheDeckSubmenuWaitsForAPointerCrossingToItDiagonally)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}});
  JQFlashcardDeckRecord record;
  record.title = "Shores";
  const std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks{
      FlashcardDeckViewModel::make(nullptr, record, {}, nullptr)};
  struct Case {
    const char* what;
    bool nearSide;  // the exit lies on the submenu's side of the row's middle
    bool arrives;   // the pointer then reaches the submenu
    bool waits, staysOpen;
  };
  // The arriving pointer comes last: it is left in the submenu's place.
  for (const Case& each : {Case{"down the menu, on the far side", false, false, false, false},
                           Case{"towards the submenu, stopping short", true, false, true, false},
                           Case{"towards the submenu, arriving", true, true, true, true}}) {
    SCOPED_TRACE(each.what);
    menu->buildMenu(nullptr, location(), JQBookTextRange(at(14), at(18), 0), std::string("tide"), own.front(), own,
                    decks);
    menu->showHighlightPopup({200, 300});
    menu->showFlashcardMenu();
    const auto child = menu->highlightPopup()->childWin();
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(menu->childOnRight());
    const auto window = menu->view()->window();
    const auto row = menu->createFlashcardButton();
    const NSRect rowFrame = row->convertTo(row->bounds(), nullptr);
    // Just past the bottom edge, outside the trailing 15 points.
    const NSPoint exit{each.nearSide ? window->frame().width() - 40 : rowFrame.minX() + 20, rowFrame.minY() - 1};
    TestEvents::moveMouse(*window, exit);
    menu->createFlashcardRowLeft(exit);
    EXPECT_EQ(menu->highlightPopup()->childWin() != nullptr, each.waits);
    if (each.arrives)
      TestEvents::moveMouse(*child, {20, child->frame().height() - 40});
    VirtualScheduler::current().advance(ContextMenuViewController::submenuAimSeconds);
    EXPECT_EQ(menu->highlightPopup()->childWin() != nullptr, each.staysOpen);
    EXPECT_EQ(menu->highlightPopup()->neverResign, each.staysOpen);
    menu->closeHighlightPopup();
  }
  NSPlatformSettings::shared().setScreens({});
}

TEST_F(ContextMenuTest, DefineAndSearchActOnTheTextAndCloseTheMenuWhileWithoutTextNothingHappens)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  auto window = make<NSWindow>(NSRect{0, 0, 800, 600});
  window->setContentView(driver->viewer().view());
  window->makeKeyAndOrderFront(std::any());
  build(nullptr, std::string("tide"));
  menu->showHighlightPopup({100, 100});
  menu->lookupButton()->firePressed();
  EXPECT_EQ(analytics.events, std::vector<std::string>{"dictionary_lookup zpid=978-1"});
  EXPECT_EQ(window->childWindows().size(), 1u) << "the definition popup";
  EXPECT_FALSE(menu->highlightPopupShowing()) << "the menu closed";

  TestURLOpener::shared().reset();
  build(nullptr, std::string("AT&T"));
  menu->showHighlightPopup({100, 100});
  menu->wikipediaButton()->firePressed();
  ASSERT_EQ(TestURLOpener::shared().openedURLs().size(), 1u);
  EXPECT_EQ(TestURLOpener::shared().openedURLs()[0].absoluteString(),
            "https://en.wikipedia.org/wiki/Special:Search?search=AT%26T");
  EXPECT_FALSE(menu->highlightPopupShowing());

  build(nullptr, std::nullopt);
  menu->showHighlightPopup({100, 100});
  menu->lookupButton()->firePressed();
  menu->wikipediaButton()->firePressed();
  EXPECT_TRUE(menu->highlightPopupShowing()) << "no text: the menu stays";
  EXPECT_EQ(TestURLOpener::shared().openedURLs().size(), 1u);
  menu->closeHighlightPopup();
}

TEST_F(ContextMenuTest, WithoutHighlightingTheMenuHasNoHighlighterAreaAndStartsAtCopy)
{
  menu->configure(nullptr, highlighters, nullptr, nullptr, flashcards, nullptr, nullptr, false);
  build(nullptr, std::string("tide"));
  for (const auto& view : std::vector<std::shared_ptr<NSView>>{menu->sharedByLabel(), menu->colorLabel(),
                                                               menu->highlightersScrollView(), menu->addViewNoteButton(),
                                                               menu->topLine()})
    EXPECT_TRUE(view->isHidden());
  EXPECT_TRUE(menu->createFlashcardButton()->isHidden());
  EXPECT_EQ(menu->copyButtonTopConstraint()->constant(), 0) << "the rows start at the top";
  EXPECT_EQ(menu->totalSize(), 37 + 74 + 43);
}

TEST(ContextMenuSearch, TheEncyclopediaAddressCarriesTheTextAsOneFullyEncodedQueryItem)
{
  const std::pair<const char*, const char*> cases[] = {
      {"tide", "https://en.wikipedia.org/wiki/Special:Search?search=tide"},
      {"AT&T", "https://en.wikipedia.org/wiki/Special:Search?search=AT%26T"},
      {"C++", "https://en.wikipedia.org/wiki/Special:Search?search=C%2B%2B"},
      {"a=b", "https://en.wikipedia.org/wiki/Special:Search?search=a%3Db"},
      {"#1", "https://en.wikipedia.org/wiki/Special:Search?search=%231"},
      {"caf\u00E9", "https://en.wikipedia.org/wiki/Special:Search?search=caf%C3%A9"},
  };
  for (const auto& [text, address] : cases)
    EXPECT_EQ(ContextMenuViewController::searchAddress(text), std::optional<std::string>(address)) << text;
}

} // namespace

}  // namespace context_menu_view_controller_tests
