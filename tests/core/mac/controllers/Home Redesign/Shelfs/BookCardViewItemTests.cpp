#include "ui/KitWindow.h"

#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/JQCollectionDataSourceItem.h"
#include "core/mac/controllers/Library/Downloads/DownloadFailedViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/images/DragAndDropRelayView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/DownloadState.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/JQImage.h"
#include "support/PngOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A book whose cover, a picture of that width, arrives after a delay on the virtual clock.
class CardCoverBook : public MockBook {
public:
  CardCoverBook(const std::string& id, std::string title, bool downloaded, int coverWidth, double delay)
      : MockBook(downloaded, metadata(id, std::move(title))), coverWidth_(coverWidth), delay_(delay)
  {
    _edition = 0;
  }

  Task<ImageResult> loadCover(std::int32_t) override
  {
    auto wait = Task<>::sleep(delay_);
    co_await wait;
    if (coverWidth_ == 0)
      co_return nullptr;
    const auto png = pngOf(coverWidth_, 40);
    co_return JQImage::decode(JQImage::Bytes(png.begin(), png.end()));
  }

private:
  static std::shared_ptr<JQBookMetadata> metadata(const std::string& id, std::string title)
  {
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = id;
    fields.title = title;
    fields.titleNoEdition = std::move(title);
    return std::make_shared<JQBookMetadata>(std::move(fields));
  }
  int coverWidth_;
  double delay_;
};

class RecordingMenu : public BookOptionsMenuCoordinator {
public:
  void showMenu(const std::shared_ptr<BookViewModel>& book, const std::shared_ptr<NSView>& sourceView,
                const std::weak_ptr<PopupsWillCloseProtocol>& delegate) override
  {
    shown.push_back({book, sourceView, delegate.lock()});
  }
  struct Shown {
    std::shared_ptr<BookViewModel> book;
    std::shared_ptr<NSView> source;
    std::shared_ptr<PopupsWillCloseProtocol> delegate;
  };
  std::vector<Shown> shown;
};

std::shared_ptr<BookViewModel> shownBook(const std::string& id, const std::string& title, bool downloaded,
                                         int coverWidth = 30, double delay = 0.1)
{
  auto book =
      std::make_shared<BookViewModel>(std::make_shared<CardCoverBook>(id, title, downloaded, coverWidth, delay));
  book->setActive(true);
  return book;
}

void settleFor(double seconds = 1) { VirtualScheduler::current().advance(seconds); }

struct Shelf {
  Shelf() : kit({300, 450})
  {
    registerLibraryPageScenes();
    card = make<BookCardViewItem>();
    card->loadViewIfNeeded();
    kit.add(card->view());
  }
  void configure(const std::shared_ptr<BookViewModel>& book, bool withLibrary = true, long item = 0)
  {
    const JQCollectionDataSourceItem record(withLibrary ? library : nullptr, book, {}, {}, "", IndexPath(item, 0));
    card->configure(record, nullptr, nullptr, menu,
                    [this](const std::shared_ptr<BookViewModel>& book) { focused.push_back(book); });
  }

  KitWindow kit;
  std::shared_ptr<LibraryCoordinator> library = std::make_shared<LibraryCoordinator>(
      nullptr, nullptr, nullptr, "", false, "", "", false, false, "", "", false, false, "ocean");
  std::shared_ptr<RecordingMenu> menu = std::make_shared<RecordingMenu>();
  std::shared_ptr<BookCardViewItem> card;
  std::vector<std::shared_ptr<BookViewModel>> focused;
};

} // namespace

TEST(BookCardViewItem, TheCardsTextsOnTheDeviceAndInTheCloud)
{
  struct Case {
    bool downloaded;
    const char* card;
    const char* options;
    bool checkMark;
  };
  const Case cases[] = {
      {false, "Book card for Tides", "Book options for: Tides", false},
      {true, "Book card for downloaded book: Tides", "Book options for downloaded book: Tides", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    Shelf shelf;
    shelf.configure(shownBook("b1", "Tides", c.downloaded));
    const auto& card = *shelf.card;
    EXPECT_EQ(card.bookCardTooltip(), c.card);
    EXPECT_EQ(card.coverImageView()->toolTip(), c.card);
    EXPECT_EQ(card.outerBox()->accessibilityLabel(), c.card);
    EXPECT_EQ(card.menuButton()->toolTip(), c.options);
    EXPECT_EQ(card.menuButton()->accessibilityLabel(), c.options);
    EXPECT_EQ(card.titleLabel()->stringValue(), "Tides");
    EXPECT_EQ(card.titleLabel()->toolTip(), "Book Title: Tides");
    EXPECT_TRUE(card.bookEditionLabel()->isHidden()) << "edition 0 has no edition line";
    EXPECT_EQ(!card.downloadedImage()->isHidden(), c.checkMark);
    if (c.checkMark) {
      EXPECT_EQ(card.downloadedImage()->toolTip(), "Downloaded Book");
    }
  }
}

// The options button's dots follow each change of look: dark on the light card, light
// on the dark one, never the old look's tint on the new ground.
TEST(BookCardViewItem, TheOptionsDotsFollowEachChangeOfLook)
{
  Shelf shelf;
  shelf.configure(shownBook("b1", "Practical Bookbinding", true));
  settleFor();
  const auto luminance = [](const CGColor& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; };
  for (const bool dark : {true, false, true}) {
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    settleFor(0.1);
    const auto picture = FrameCapture::of(*shelf.kit.window);
    const auto menu = shelf.card->menuButton();
    const NSRect in = menu->convertTo(menu->bounds(), nullptr);
    const CGFloat height = shelf.kit.window->contentView()->bounds().height();
    double extreme = dark ? 0 : 1;
    for (int y = int(height - in.maxY()); y < int(height - in.minY()); ++y)
      for (int x = int(in.minX()); x < int(in.maxX()); ++x)
        extreme = dark ? std::max(extreme, luminance(picture.pixel(x, y))) : std::min(extreme, luminance(picture.pixel(x, y)));
    if (dark)
      EXPECT_GT(extreme, 0.7) << "light dots in the dark look";
    else
      EXPECT_LT(extreme, 0.3) << "dark dots in the light look";
  }
  NSApp->setAppearance(nullptr);
}

// What a screen reader hears follows the book's state as the download goes, without
// waiting for the shelf to configure the card again.
TEST(BookCardViewItem, TheSpokenCardFollowsADownloadAndARemoval)
{
  Shelf shelf;
  const auto book = shownBook("b1", "Tides", false);
  shelf.configure(book);
  const auto& card = *shelf.card;
  const auto says = [&](const char* cardText, const char* options) {
    EXPECT_EQ(card.outerBox()->accessibilityLabel(), cardText);
    EXPECT_EQ(card.coverImageView()->toolTip(), cardText);
    EXPECT_EQ(card.menuButton()->accessibilityLabel(), options);
    EXPECT_EQ(card.menuButton()->toolTip(), options);
  };
  book->downloadState() = DownloadState::downloading(0.4f);
  says("Book card for Tides", "Book options for: Tides");
  book->downloadState() = DownloadState::bookOnDevice();
  says("Book card for downloaded book: Tides", "Book options for downloaded book: Tides");
  book->downloadState() = DownloadState::bookInCloud();
  says("Book card for Tides", "Book options for: Tides");

  // While the information panel shows, the cover has no tool tip; it says the state again
  // once the panel closes.
  shelf.library->infoPanelShowing = true;
  book->downloadState() = DownloadState::bookOnDevice();
  EXPECT_FALSE(card.coverImageView()->toolTip());
  EXPECT_EQ(card.outerBox()->accessibilityLabel(), "Book card for downloaded book: Tides");
  shelf.library->infoPanelShowing = false;
  EXPECT_EQ(card.coverImageView()->toolTip(), "Book card for downloaded book: Tides");
}

TEST(BookCardViewItem, ABookWithoutMetadataShowsAnEmptyTitleAndNoEditionLine)
{
  Shelf shelf;
  auto book = std::make_shared<BookViewModel>(std::make_shared<MockBook>(false, nullptr));
  book->setActive(true);
  shelf.configure(book);
  EXPECT_EQ(shelf.card->titleLabel()->stringValue(), "");
  EXPECT_TRUE(shelf.card->bookEditionLabel()->isHidden());
  EXPECT_EQ(shelf.card->bookCardTooltip(), "Book card for ");
}

TEST(BookCardViewItem, ACoverThatFailsOrIsNoPictureShowsTheRoundedDefaultCover)
{
  Shelf shelf;
  shelf.configure(shownBook("b1", "Tides", false, /*coverWidth=*/0));
  settleFor();
  EXPECT_EQ(shelf.card->coverImageView()->image(), shelf.card->defaultCover());
  shelf.card->showCover(std::vector<std::uint8_t>{'n', 'o', 't'});
  EXPECT_EQ(shelf.card->coverImageView()->image(), shelf.card->defaultCover());
  EXPECT_EQ(shelf.card->coverImageView()->shadow(), shelf.card->dropShadow());
}

TEST(BookCardViewItem, AReusedCardNeverShowsTheFirstBooksCover)
{
  Shelf shelf;
  shelf.configure(shownBook("slow", "Slow", false, /*coverWidth=*/20, /*delay=*/1.0));
  shelf.card->prepareForReuse();
  const auto second = shownBook("fast", "Fast", false, /*coverWidth=*/24, /*delay=*/0.2);
  shelf.configure(second);
  EXPECT_EQ(shelf.card->coverImageView()->image(), shelf.card->defaultCover()) << "until the cover arrives";
  settleFor(2);
  const auto image = shelf.card->coverImageView()->image();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size().width, 24);
}

// Decoded covers are kept by their bytes for the cards of the next list: each card still
// shows its own.
TEST(BookCardViewItem, EachCoverShownAgainIsTheCardsOwn)
{
  Shelf shelf;
  const auto bytes = [](int width) {
    const auto png = pngOf(width, 40);
    return std::vector<std::uint8_t>(png.begin(), png.end());
  };
  std::vector<std::shared_ptr<NSImage>> shown;
  for (const int width : {20, 24, 20}) {
    shelf.card->showCover(bytes(width));
    shown.push_back(shelf.card->coverImageView()->image());
    ASSERT_TRUE(shown.back());
    EXPECT_EQ(shown.back()->size().width, width);
  }
  EXPECT_EQ(shown[2], shown[0]) << "decoded once";
}

TEST(BookCardViewItem, ACoverPressInTheCloudShowsTheRingAtOnceAndARefusedDownloadTakesItAway)
{
  DependencyScope network([] {
    auto values = DependencyValues::current();
    values.set(NetworkMonitorClient{.isExpensive = [] { return true; }});
    return values;
  }());
  Shelf shelf;
  const auto book = shownBook("b1", "Tides", false);
  shelf.configure(book);
  int asked = 0;
  book->onAskUserToDownloadWithCellularData = [&](const std::shared_ptr<BookViewModel>&) { ++asked; };
  const auto indicator = shelf.card->downloadedImage();
  ASSERT_TRUE(indicator->isHidden());
  shelf.card->coverImageView()->takeAction();
  EXPECT_FALSE(indicator->isHidden()) << "the ring, before any progress";
  EXPECT_EQ(indicator->endAngle(), 360);
  EXPECT_FALSE(shelf.card->coverBlurFilterView()->isHidden());
  settleFor(1);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(indicator->isHidden()) << "the undecided metered download started nothing";
  EXPECT_TRUE(shelf.card->coverBlurFilterView()->isHidden());
}

// The notice of a failed download comes once the download has ended: the card behind it
// shows the book back in the cloud, not the download running.
TEST(BookCardViewItem, AFailedDownloadsNoticeComesOverTheCardBackInTheCloud)
{
  DependencyScope network([] {
    auto values = DependencyValues::current();
    values.set(NetworkMonitorClient{.isExpensive = [] { return false; }});
    values.set(DependencyKey<NotificationCenterClient>::liveValue());
    return values;
  }());
  Shelf shelf;
  const auto mock = std::make_shared<CardCoverBook>("b1", "Tides", false, 30, 0.1);
  mock->asyncDownload = []() -> Task<> {
    return []() -> Task<> {
      co_await Task<>::sleep(0.5);
      throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::network, 503, "Download interrupted");
    }();
  };
  const auto book = std::make_shared<BookViewModel>(mock);
  book->setActive(true);
  shelf.configure(book);
  settleFor();
  std::optional<bool> ringBehind;
  std::optional<DownloadState> stateBehind;
  ModalScripts::push([&](NSWindow&) {
    ringBehind = !shelf.card->downloadedImage()->isHidden();
    stateBehind = book->downloadState().value();
    shelf.card->downloadFailedVC().closeButton()->firePressed();
  });
  shelf.card->coverImageView()->takeAction();
  settleFor(0.2);
  EXPECT_FALSE(shelf.card->downloadedImage()->isHidden()) << "the ring while it downloads";
  settleFor(2);
  ASSERT_TRUE(ringBehind) << "the notice came";
  EXPECT_FALSE(*ringBehind) << "no ring behind the notice";
  EXPECT_EQ(stateBehind, DownloadState::bookInCloud());
  EXPECT_EQ(NSApp->modalWindow(), nullptr) << "closed by its button";
}

TEST(BookCardViewItem, ADoubleClickOnTheCoverActsOnceAtOnce)
{
  DependencyScope network([] {
    auto values = DependencyValues::current();
    values.set(NetworkMonitorClient{.isExpensive = [] { return false; }});
    values.set(DependencyKey<NotificationCenterClient>::liveValue());
    return values;
  }());
  Shelf shelf;
  const auto mock = std::make_shared<CardCoverBook>("b1", "Tides", false, 30, 0.1);
  int downloads = 0;
  mock->asyncDownload = [&downloads]() -> Task<> {
    ++downloads;
    return [](double seconds) -> Task<> { co_await Task<>::sleep(seconds); }(60);
  };
  const auto book = std::make_shared<BookViewModel>(mock);
  book->setActive(true);
  shelf.configure(book);
  settleFor();
  int cancels = 0;
  const auto token = NotificationCenter::defaultCenter().addObserver(
      BookViewModel::bookDownloadCanceledNotification, {}, [&cancels](const Notification&) { ++cancels; });

  TestEvents::resetClickCounter();
  const auto cover = shelf.card->coverImageView();
  const NSPoint middle{cover->bounds().midX(), cover->bounds().midY()};
  TestEvents::click(*cover, middle, 1);
  TestEvents::click(*cover, middle, 2);
  VirtualScheduler::current().advance(0);
  EXPECT_EQ(downloads, 1) << "the download starts with the second click";
  EXPECT_FALSE(shelf.card->downloadedImage()->isHidden());
  settleFor(); // past the double-click interval
  EXPECT_EQ(downloads, 1);
  EXPECT_EQ(cancels, 0) << "nothing stops what the double click started";
  NotificationCenter::defaultCenter().removeObserver(token);
  book->onSuccessfulDownload = [](const std::shared_ptr<BookViewModel>&) {};
  mock->_isDownloaded = true;
  settleFor(60); // the download ends with the book on the device
}

TEST(BookCardViewItem, KeyboardSelectionShowsTheFocusAndReportsTheBook)
{
  for (bool fullKeyboardAccess : {true, false}) {
    SCOPED_TRACE(fullKeyboardAccess);
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(fullKeyboardAccess);
    Shelf shelf;
    const auto book = shownBook("b1", "Tides", false);
    shelf.configure(book, true, 3);
    shelf.card->showFocus(true);
    const auto root = shelf.card->theView();
    EXPECT_EQ(root->borderWidth(), fullKeyboardAccess ? 3 : 0);
    if (fullKeyboardAccess) {
      EXPECT_EQ(root->borderColor(), paletteLinkText());
    }
    EXPECT_EQ(shelf.kit.window->firstResponder(), shelf.card->menuButton());
    ASSERT_EQ(shelf.focused.size(), 1u);
    EXPECT_EQ(shelf.focused[0], book) << "asked to be scrolled into view";
    EXPECT_EQ(shelf.library->selectedBookViewModel, book);

    shelf.card->showFocus(false);
    EXPECT_EQ(root->borderWidth(), 0);
    EXPECT_FALSE(shelf.library->selectedBookViewModel);
  }
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

TEST(BookCardViewItem, ReturnAndSpaceOpenTheOptionsMenuNeverTheBook)
{
  Shelf shelf;
  const auto book = shownBook("b1", "Tides", true);
  shelf.configure(book);
  EXPECT_TRUE(shelf.card->performAction());
  ASSERT_EQ(shelf.menu->shown.size(), 1u);
  EXPECT_EQ(shelf.menu->shown[0].book, book);
  EXPECT_EQ(shelf.menu->shown[0].source, shelf.card->menuButton());
  EXPECT_EQ(shelf.menu->shown[0].delegate, shelf.card);
  EXPECT_TRUE(shelf.library->recordedCalls().empty()) << "nothing opened";
}

TEST(BookCardViewItem, TheCoverGrowsUnderThePointerUnlessThePanelShows)
{
  Shelf shelf;
  shelf.configure(shownBook("b1", "Tides", false));
  const auto width = shelf.card->coverImageViewWidthConstraint();
  const auto height = shelf.card->coverImageViewHeightConstraint();
  shelf.card->coverContainerView()->enteredTrackingArea().send();
  settleFor(0.3);
  EXPECT_EQ(width->constant(), 230);
  EXPECT_EQ(height->constant(), 302);
  shelf.library->infoPanelShowing = true;
  EXPECT_FALSE(shelf.card->titleLabel()->toolTip()) << "no tool tips beside the panel";
  EXPECT_FALSE(shelf.card->coverImageView()->toolTip());
  shelf.card->coverContainerView()->leftTrackingArea().send();
  settleFor(0.3);
  EXPECT_EQ(width->constant(), 220) << "leaving still shrinks it";
  shelf.card->coverContainerView()->enteredTrackingArea().send();
  settleFor(0.3);
  EXPECT_EQ(width->constant(), 220);
  shelf.library->infoPanelShowing = false;
  EXPECT_EQ(shelf.card->titleLabel()->toolTip(), "Book Title: Tides");
}
