// The reader's help and onboarding in runs of the whole application: the one-time note
// for side-loaded books and the open counts, the help popup and its three requests,
// What's New half a second after help, and the keyboard through them.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Home Redesign/Home/OnBoarding/SideloadingOnboardingViewController.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/HelpViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/ReaderFeaturesOverlayViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudOnboardingViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/buttons/ImageAndTextButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/popups/TitlebarViewController.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/UserState.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

std::shared_ptr<BookViewModel> sideLoaded(const std::string& id, const std::string& title)
{
  return std::make_shared<BookViewModel>(ReadableBooks::shared().sideLoadedBook(id, title));
}

std::shared_ptr<ReaderCoordinator> readerOf(const std::string& id)
{
  const auto controller = library::reader(id);
  return controller ? controller->readerCoordinator : nullptr;
}

// What the reader looked like while a popup was up.
struct Seen {
  bool shown = false;
  bool overlayVisible = false;
  bool overlayBlurred = false;
  NSRect frame{};
  std::string title;
  std::vector<std::string> announcements;
};

bool blurred(const BasicView& overlay)
{
  const auto layer = overlay.layer();
  return layer && layer->backgroundFilters() && !layer->backgroundFilters()->empty();
}

// Records the popup and the reader's overlay, then does `then` in the popup's window.
ModalScripts::Script seeing(Seen& seen, const std::weak_ptr<ReaderCoordinator>& reader,
                            std::function<void(NSWindow&)> then)
{
  return [&seen, reader, then = std::move(then)](NSWindow& window) {
    seen.shown = true;
    seen.frame = window.frame();
    seen.title = window.accessibilityTitle().value_or("");
    seen.announcements = AnnouncementLog::announcements();
    const auto coordinator = reader.lock();
    const auto overlay = coordinator ? coordinator->overlayView.lock() : nullptr;
    seen.overlayVisible = overlay && !overlay->isHidden();
    seen.overlayBlurred = overlay && blurred(*overlay);
    then(window);
  };
}

void escape(NSWindow& window) { TestEvents::pressKey(window, NSKeyCode::escape); }

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

long whatsNewEvents()
{
  const auto events = RecordingAnalyticsSDK::shared().events();
  return std::count_if(events.begin(), events.end(), [](const auto& event) { return event.name == "whats_new"; });
}

// The reader left usable: no overlay, its split view back in the accessibility tree.
void expectReaderUncovered(const ReaderCoordinator& reader)
{
  const auto overlay = reader.overlayView.lock();
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->isHidden());
  EXPECT_FALSE(blurred(*overlay));
  EXPECT_EQ(reader.viewForSplitview.lock()->accessibilityRole(), NSAccessibilitySplitGroupRole);
}

struct Help : OpenReader {
  Help()
  {
    help = coordinator->helpAndOnboardingCoordinator;
    menuButton = std::static_pointer_cast<BookViewController>(coordinator->bookViewController.lock())->menuButton();
    AnnouncementLog::clear();
    RecordingAnalyticsSDK::shared().reset();
    TestURLOpener::shared().reset();
  }
  // Shows help; the script acts on the help screen while it is up.
  void showHelp(std::function<void(HelpViewController&, NSWindow&)> script)
  {
    ModalScripts::push([this, script = std::move(script)](NSWindow& window) {
      helpWindow = std::static_pointer_cast<NSWindow>(window.shared_from_this());
      script(*help->helpVC(), window);
    });
    help->showHelp();
  }
  std::shared_ptr<HelpAndOnboardingCoordinator> help;
  std::shared_ptr<TintedImageButton> menuButton;
  std::shared_ptr<NSWindow> helpWindow;
};

} // namespace

TEST(SideLoadedNote, TheFirstSideLoadedBookShowsItOverThePlainOverlayAndLaterOnesNothing)
{
  SignedIn app;
  ASSERT_FALSE(UserState().getFlag(UserState::UserHasSeenSideLoadingOnboardingKey, false));
  AnnouncementLog::clear();
  Seen seen;
  std::weak_ptr<ReaderCoordinator> reader;
  bool flagSetBeforeShowing = false;
  ModalScripts::push([&](NSWindow& window) {
    reader = readerOf("978-7");
    flagSetBeforeShowing = UserState().getFlag(UserState::UserHasSeenSideLoadingOnboardingKey, false);
    seeing(seen, reader, escape)(window);
  });
  const auto records = ModalScripts::records().size();
  library::open(sideLoaded("978-7", "Driftwood"));
  ApplicationRun::advance(1.0);

  ASSERT_TRUE(seen.shown) << "the note came up once the first page showed";
  EXPECT_EQ(ModalScripts::records().size(), records + 1);
  EXPECT_TRUE(flagSetBeforeShowing) << "so that quitting over the note never brings it back";
  EXPECT_TRUE(seen.overlayVisible);
  EXPECT_FALSE(seen.overlayBlurred) << "the plain overlay";
  EXPECT_EQ(seen.title, "Sideloaded Information");
  EXPECT_TRUE(contains(seen.announcements, "Showing Sideloaded Information"));
  EXPECT_EQ(seen.frame.size.width, 480);
  const auto readerWindow = library::reader("978-7")->view()->window();
  ASSERT_TRUE(readerWindow);
  EXPECT_NEAR(seen.frame.midX(), readerWindow->frame().midX(), 0.5) << "centred on the reader";
  EXPECT_NEAR(seen.frame.midY(), readerWindow->frame().midY(), 0.5);
  const auto help = readerOf("978-7")->helpAndOnboardingCoordinator;
  EXPECT_EQ(seen.frame.size, help->sideloadingOnBoardingVC()->fitDescription());
  // Escape is no way around the note's button: the reader comes back all the same.
  expectReaderUncovered(*readerOf("978-7"));

  library::open(sideLoaded("978-8", "Flotsam"));
  ApplicationRun::advance(1.0);
  EXPECT_EQ(ModalScripts::records().size(), records + 1) << "a later side-loaded book shows nothing";
  ASSERT_TRUE(readerOf("978-8"));
  EXPECT_FALSE(readerOf("978-8")->helpAndOnboardingCoordinator->currentPopup);
}

TEST(SideLoadedNote, GetStartedHandsTheKeyboardToTheMenuButton)
{
  SignedIn app;
  std::shared_ptr<NSResponder> focused;
  std::shared_ptr<NSResponder> menu;
  bool readerKey = false;
  ModalScripts::push([&](NSWindow& window) {
    const auto reader = readerOf("978-7");
    const auto button = reader->helpAndOnboardingCoordinator->sideloadingOnBoardingVC()->closeButton();
    window.makeFirstResponder(button);
    TestEvents::pressKey(window, NSKeyCode::returnKey);
    const auto menuButton =
        std::static_pointer_cast<BookViewController>(reader->bookViewController.lock())->menuButton();
    menu = menuButton;
    ASSERT_TRUE(menuButton->window());
    readerKey = menuButton->window()->isKeyWindow();
    focused = menuButton->window()->firstResponder();
  });
  library::open(sideLoaded("978-7", "Driftwood"));
  ApplicationRun::advance(1.0);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(readerKey);
  EXPECT_EQ(focused, menu) << "as the note closes";
  expectReaderUncovered(*readerOf("978-7"));
}

TEST(OpenCounts, EachReaderCountsItsBookOnceAsTheUserAndTheBooksHistorySay)
{
  SignedIn app;
  struct Case {
    const char* name;
    bool returningUser;
    bool onboardingEnabled;
    std::int64_t before;
    bool seen10_0;
    std::int64_t after;
    std::optional<std::string> version;
  };
  // First-time users first: a recorded update check makes every later user returning.
  const Case cases[] = {
      {"first-time user, a new book", false, true, 0, false, 1, std::nullopt},
      {"first-time user, opened 3 times", false, true, 3, true, 4, std::nullopt},
      {"onboarding off counts nothing", false, false, 3, false, 3, std::nullopt},
      {"returning user, counted book", true, true, 2, true, 3, std::nullopt},
      {"returning user, uncounted book, 10.0 seen", true, true, 0, true, 2, "10.4"},
      {"returning user, uncounted book", true, true, 0, false, 1, std::nullopt},
  };
  int index = 0;
  for (const auto& each : cases) {
    if (each.returningUser)
      UserState().setLastUpdateCheck("978-1");
    const auto userState = std::make_shared<UserState>();
    ASSERT_EQ(userState->firstTimeUser(), !each.returningUser) << each.name;
    userState->setFlag(each.seen10_0, UserState::UserHasSeen10_0OnboardingKey);
    userState->setText(std::nullopt, UserState::UserOnboardingVersionKey);
    const auto book = library::book("978-2" + std::to_string(index++), "Counted");
    book->setBookOpenCount(each.before);
    const auto coordinator = std::make_shared<HelpAndOnboardingCoordinator>(
        each.onboardingEnabled, book, userState, nullptr, nullptr, std::nullopt, nullptr, "");
    coordinator->handleInitialPageLoaded();
    coordinator->handleInitialPageLoaded();
    EXPECT_EQ(book->bookOpenCount(), each.after) << each.name << ": decided once";
    EXPECT_EQ(userState->getText(UserState::UserOnboardingVersionKey, std::nullopt), each.version) << each.name;
  }
}

TEST(OpenCounts, TheFirstPageDecidesOnceHoweverOftenTheContainerReportsIt)
{
  OpenReader reader;
  ApplicationRun::advance(1.0);
  const auto book = reader.coordinator->bookViewModel.lock();
  const auto help = reader.coordinator->helpAndOnboardingCoordinator;
  ASSERT_TRUE(book && help);
  EXPECT_TRUE(help->hasInitialPageLoaded());
  const auto counted = book->bookOpenCount();
  EXPECT_GE(counted, 1);
  const auto& container = reader.coordinator->bookPanelsCoordinator->bookContainerVC();
  container->initialPageLoaded.send(false);
  container->initialPageLoaded.send(true);
  ApplicationRun::advance(0);
  EXPECT_EQ(book->bookOpenCount(), counted);

  // A new reader window for the book counts one more opening.
  ApplicationRun::manager()->close(book);
  library::open(book);
  ApplicationRun::advance(1.0);
  EXPECT_EQ(book->bookOpenCount(), counted + 1);
}

TEST(HelpPopup, TheToolbarAndTheBookMenuOpenItAnnouncedInThePresentersPlace)
{
  Help reader;
  std::optional<std::string> shownTitle;
  reader.showHelp([&](HelpViewController& screen, NSWindow& window) {
    shownTitle = window.accessibilityTitle();
    EXPECT_EQ(screen.view()->window().get(), &window);
    escape(window);
  });
  EXPECT_EQ(shownTitle, std::optional<std::string>("Help"));
  EXPECT_TRUE(contains(AnnouncementLog::announcements(), "Help window opened"));
  EXPECT_FALSE(reader.helpWindow->isVisible()) << "Escape closed it";
  EXPECT_TRUE(reader.coordinator->overlayView.lock()->isHidden()) << "help leaves the reader as it was";

  // The book menu's command reaches the same coordinator, which reuses its screen with
  // its buttons bound once.
  const auto screen = reader.help->helpVC();
  bool shownAgain = false;
  ModalScripts::push([&](NSWindow&) {
    shownAgain = true;
    screen->readerOverviewButton()->performClick({});
  });
  AnnouncementLog::clear();
  const auto controller = library::reader("978-1");
  controller->BookMenuViewController::showHelp({});
  EXPECT_TRUE(shownAgain);
  EXPECT_EQ(reader.help->helpVC(), screen);
  const auto said = AnnouncementLog::announcements();
  EXPECT_EQ(std::count(said.begin(), said.end(), "Showing Reader Overview"), 1);
}

TEST(HelpPopup, ThreeCaptionedPictureButtonsOfOneHeight)
{
  Help reader;
  const auto& screen = reader.help->helpVC();
  struct Row {
    std::shared_ptr<ImageAndTextButton> button;
    std::shared_ptr<NSLayoutConstraint> height;
    const char* caption;
    const char* image;
  };
  const Row rows[] = {
      {screen->whatsNewButton(), screen->whatsNewHeightConstraint(), "What's New", "graphichelp-whats-new"},
      {screen->readerOverviewButton(), screen->readerOverviewHeightConstraint(), "Reader Overview",
       "graphichelp-reader-overview"},
      {screen->contactSupportButton(), screen->contactSupportHeightConstraint(), "Contact Support",
       "graphichelp-contact-support"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.button->toolTip(), std::optional<std::string>(row.caption));
    EXPECT_EQ(row.button->accessibilityLabel(), std::optional<std::string>(row.caption));
    EXPECT_EQ(row.button->accessibilityHelp(), std::nullopt) << row.caption;
    EXPECT_EQ(row.button->cornerRadius(), 10);
    EXPECT_EQ(row.button->bottomText(), std::optional<std::string>(row.caption));
    EXPECT_EQ(row.button->topImage(), NSImage::imageNamed(row.image)) << row.caption;
    EXPECT_TRUE(row.button->topImage()) << row.caption;
    EXPECT_EQ(row.height->constant(), 108) << "one line of 13 points and 87 stay below the least height";
  }
  EXPECT_EQ(screen->theView()->backgroundColor(), paletteDefaultBackground());

  // Captions that wrap raise all three together, to the tallest caption plus 87.
  struct Narrow : HelpViewController {
    using HelpViewController::HelpViewController;
    void loadView() override
    {
      HelpViewController::loadView();
      auto button = whatsNewButton();
      button->setFrameSize({30, button->frame().height()});
    }
  };
  const auto narrow = make<Narrow>(std::nullopt, nullptr);
  narrow->loadViewIfNeeded();
  const auto attributes = narrow->whatsNewButton()->bottomAttributes();
  CGFloat tallest = 0;
  for (const char* caption : {"What's New", "Reader Overview", "Contact Support"})
    tallest = std::max(tallest, height(NSAttributedString(caption, attributes), 30, 0));
  ASSERT_GT(tallest + 87, 108) << "the captions wrap at 30 points";
  for (const auto& constraint : {narrow->whatsNewHeightConstraint(), narrow->readerOverviewHeightConstraint(),
                                 narrow->contactSupportHeightConstraint()})
    EXPECT_DOUBLE_EQ(constraint->constant(), tallest + 87);
  EXPECT_DOUBLE_EQ(narrow->theView()->frame().height(), tallest + 87 + 2 * HelpViewController::margin)
      << "the screen grows with its buttons";
}

TEST(HelpPopup, WhatsNewComesHalfASecondAfterHelpClosesOverThePlainOverlay)
{
  Help reader;
  const std::weak_ptr<ReaderCoordinator> weakReader = reader.coordinator;
  Seen seen;
  reader.showHelp([](HelpViewController& screen, NSWindow&) { screen.whatsNewButton()->performClick({}); });
  ModalScripts::push(seeing(seen, weakReader, [&](NSWindow& window) {
    const auto ok = reader.help->readAloudOnBoardingVC()->okButton();
    window.makeFirstResponder(ok);
    TestEvents::pressKey(window, NSKeyCode::returnKey);
  }));
  EXPECT_FALSE(reader.helpWindow->isVisible()) << "help closes at once";
  EXPECT_FALSE(seen.shown);
  EXPECT_TRUE(reader.coordinator->overlayView.lock()->isHidden());
  ApplicationRun::advance(0.45);
  EXPECT_FALSE(seen.shown) << "not before half a second";
  EXPECT_EQ(whatsNewEvents(), 0);
  ApplicationRun::advance(0.1);

  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.title, "What's New");
  EXPECT_TRUE(seen.overlayVisible);
  EXPECT_FALSE(seen.overlayBlurred);
  EXPECT_TRUE(contains(seen.announcements, "Showing what's new"));
  EXPECT_EQ(seen.frame.size, reader.help->readAloudOnBoardingVC()->theView()->frame().size);
  EXPECT_EQ(whatsNewEvents(), 1);
  // "Got It" pressed from the keyboard: the keys go to the reader's menu button.
  ASSERT_TRUE(reader.menuButton->window());
  EXPECT_EQ(reader.menuButton->window()->firstResponder(), reader.menuButton);
  expectReaderUncovered(*reader.coordinator);
  ApplicationRun::advance(2.0);
  EXPECT_EQ(whatsNewEvents(), 1);
}

TEST(HelpPopup, WhatsNewClosedWithEscapeLeavesTheReaderUncovered)
{
  Help reader;
  Seen seen;
  reader.showHelp([](HelpViewController& screen, NSWindow&) { screen.whatsNewButton()->performClick({}); });
  ModalScripts::push(seeing(seen, reader.coordinator, escape));
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(seen.shown);
  EXPECT_TRUE(seen.overlayVisible);
  expectReaderUncovered(*reader.coordinator);
}

TEST(HelpPopup, TheWhatsNewDelayOutlivesAClosedReader)
{
  Help reader;
  const auto book = reader.coordinator->bookViewModel.lock();
  const std::weak_ptr<HelpAndOnboardingCoordinator> help = reader.help;
  reader.showHelp([](HelpViewController& screen, NSWindow&) { screen.whatsNewButton()->performClick({}); });
  const std::weak_ptr<ReaderCoordinator> closed = reader.coordinator;
  reader.coordinator.reset();
  reader.delegate.reset();
  reader.viewer.reset();
  reader.help.reset();
  reader.menuButton.reset();
  ApplicationRun::manager()->close(book);
  ApplicationRun::advance(0);
  EXPECT_FALSE(closed.lock()) << "the reader has gone";
  ASSERT_TRUE(help.lock()) << "the pending What's New keeps its coordinator";

  Seen seen;
  ModalScripts::push(seeing(seen, closed, escape));
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(seen.shown);
  EXPECT_FALSE(seen.overlayVisible);
  EXPECT_EQ(whatsNewEvents(), 1);
  EXPECT_FALSE(help.lock()) << "and lets it go once shown";
}

TEST(HelpPopup, ReaderOverviewClosesHelpAndShowsTheBlurredCoachMarks)
{
  Help reader;
  reader.showHelp([](HelpViewController& screen, NSWindow&) { screen.readerOverviewButton()->performClick({}); });
  EXPECT_FALSE(reader.helpWindow->isVisible());
  const auto overlay = reader.coordinator->overlayView.lock();
  EXPECT_FALSE(overlay->isHidden());
  EXPECT_TRUE(blurred(*overlay));
  EXPECT_EQ(reader.coordinator->featuresOverlayVC()->view()->superview(), overlay);
  EXPECT_TRUE(contains(AnnouncementLog::announcements(), "Showing Reader Overview"));
}

TEST(HelpPopup, ContactSupportClosesHelpAndOpensTheSupportPageInTheBrowser)
{
  Help reader;
  reader.showHelp([](HelpViewController& screen, NSWindow&) { screen.contactSupportButton()->performClick({}); });
  EXPECT_FALSE(reader.helpWindow->isVisible());
  // The fixture service names no support page: the reader gets an empty address.
  const auto expected = URL::parse(reader.help->supportUrlString());
  ASSERT_TRUE(expected) << reader.help->supportUrlString();
  EXPECT_EQ(TestURLOpener::shared().openedURLs(), std::vector<URL>{*expected});

  struct Case {
    const char* name;
    std::optional<std::string> address;
    std::vector<URL> opened;
  };
  const Case cases[] = {
      {"no address: the support site", std::nullopt, {*URL::parse("https://support.libravo.com/hc/en-us")}},
      {"an empty address: the support site", std::string(), {*URL::parse("https://support.libravo.com/hc/en-us")}},
      {"the reader's address", std::string("https://help.example.com/contact"),
       {*URL::parse("https://help.example.com/contact")}},
      {"not an address: nothing, silently", std::string("support page"), {}},
      {"not a web page: refused", std::string("file:///etc/passwd"), {}},
  };
  for (const auto& each : cases) {
    TestURLOpener::shared().reset();
    const auto coordinator = std::make_shared<HelpAndOnboardingCoordinator>(
        true, nullptr, nullptr, nullptr, reader.coordinator, each.address, nullptr, "");
    coordinator->openSupportPage();
    EXPECT_EQ(TestURLOpener::shared().openedURLs(), each.opened) << each.name;
  }
}

TEST(HelpPopup, TabWalksTheThreeButtonsAndEscapeCloses)
{
  Help reader;
  std::vector<std::shared_ptr<NSResponder>> walked;
  reader.showHelp([&](HelpViewController& screen, NSWindow& window) {
    walked.push_back(window.firstResponder());
    TestEvents::pressKey(window, NSKeyCode::tab);
    walked.push_back(window.firstResponder());
    TestEvents::pressKey(window, NSKeyCode::tab);
    walked.push_back(window.firstResponder());
    EXPECT_EQ(screen.contactSupportButton()->window().get(), &window);
    escape(window);
  });
  const auto& screen = reader.help->helpVC();
  const std::vector<std::shared_ptr<NSResponder>> buttons{screen->whatsNewButton(), screen->readerOverviewButton(),
                                                          screen->contactSupportButton()};
  EXPECT_EQ(walked, buttons);
  EXPECT_FALSE(reader.helpWindow->isVisible());
  EXPECT_TRUE(TestURLOpener::shared().openedURLs().empty()) << "Escape asked for nothing";

  // Return on the focused button presses it.
  reader.showHelp([](HelpViewController& screen, NSWindow& window) {
    window.makeFirstResponder(screen.contactSupportButton());
    TestEvents::pressKey(window, NSKeyCode::returnKey);
  });
  EXPECT_EQ(TestURLOpener::shared().openedURLs().size(), 1u);
}
