// A recent-activity card: cover sizes and hover, the action button that follows the
// download, the options menu, focus, and covers that arrive late.
#include "../HomeSections.h"
#include "ui/dialogs/QuestionSheetTestSupport.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NoGrowWrappingTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/DownloadState.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "support/BookViewModelOf.h"
#include "support/CoverBook.h"
#include "support/PngOf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace HomeSections;

std::shared_ptr<JQBookMetadata> metadata(const std::string& id, int edition = 0)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = "Title of " + id;
  fields.titleNoEdition = "Title of " + id;
  fields.editionNumber = edition;
  return std::make_shared<JQBookMetadata>(std::move(fields));
}

// A book in the cloud whose download takes two seconds; its model answers the
// library's callbacks quietly.
std::shared_ptr<BookViewModel> cloudBook(const std::string& id, std::shared_ptr<MockBook>* bookOut = nullptr)
{
  auto book = std::make_shared<CoverBook>(false, metadata(id), std::pair{220, 292});
  std::weak_ptr<MockBook> weak = book;
  book->asyncDownload = [weak]() -> Task<> {
    auto wait = Task<>::sleep(2);
    co_await wait;
    if (Task<>::isCancelled())
      co_return;
    if (const auto book = weak.lock())
      book->_isDownloaded = true;
  };
  if (bookOut)
    *bookOut = book;
  auto model = std::make_shared<BookViewModel>(book);
  model->onSuccessfulDownload = [](const std::shared_ptr<BookViewModel>&) {};
  model->onDownloadFailure = [] {};
  model->onError = [](const auto&) {};
  return model;
}

class RecordingMenu : public BookOptionsMenuCoordinator {
public:
  void showMenu(const std::shared_ptr<BookViewModel>& book, const std::shared_ptr<NSView>& source,
                const std::weak_ptr<PopupsWillCloseProtocol>& delegate) override
  {
    shown.push_back({book, source, delegate.lock()});
  }
  struct Shown {
    std::shared_ptr<BookViewModel> book;
    std::shared_ptr<NSView> source;
    std::shared_ptr<PopupsWillCloseProtocol> delegate;
  };
  std::vector<Shown> shown;
};

struct Card {
  Card()
  {
    registerLibraryPageScenes();
    card = instantiateControllerOrFail<RecentActivityBookCardViewController>(*make<NSStoryboard>("Home"));
    card->loadViewIfNeeded();
    card->view()->setFrame({20, 20, 440, 176});
    host.kit.add(card->view());
  }
  void configure(const std::shared_ptr<BookViewModel>& book)
  {
    card->configure(book, menu, host.library);
    card->view()->layoutSubtreeIfNeeded();
  }
  NSSize coverSize() const
  {
    return {card->bookCoverButtonWidthConstraint()->constant(), card->bookCoverButtonHeightConstraint()->constant()};
  }
  std::string action() const { return card->continueReadingButton()->title(); }

  Host host;
  std::shared_ptr<RecordingMenu> menu = std::make_shared<RecordingMenu>();
  std::shared_ptr<RecentActivityBookCardViewController> card;
};

TEST(RecentActivityBookCard, LargeCoversShrinkToTheCardKeepingTheirShapeSmallOnesStay)
{
  struct Case {
    int width, height;
    double shownWidth, shownHeight;
  } cases[] = {{220, 292, 110, 146}, {300, 146, 110, 53.53}, {80, 100, 80, 100}};
  for (const auto& c : cases) {
    Card card;
    card.configure(bookViewModelOf("b1"));
    const auto png = pngOf(c.width, c.height);
    card.card->setCoverImage(std::vector<std::uint8_t>(png.begin(), png.end()));
    EXPECT_NEAR(card.coverSize().width, c.shownWidth, 0.01) << c.width << "x" << c.height;
    EXPECT_NEAR(card.coverSize().height, c.shownHeight, 0.01) << c.width << "x" << c.height;
    card.card->setCoverImage(std::vector<std::uint8_t>{'n', 'o', 't'});
    EXPECT_NEAR(card.coverSize().width, c.shownWidth, 0.01) << "no picture keeps the size";
    EXPECT_EQ(card.card->bookCoverButton()->image(), NSImage::imageNamed("default-cover"));
  }
}

TEST(RecentActivityBookCard, TheCoverGrowsUnderThePointerWithinAFifthOfASecond)
{
  Card card;
  card.configure(bookViewModelOf("b1"));
  card.card->setHovering(true);
  settle(RecentActivityBookCardViewController::animationDuration);
  EXPECT_EQ(card.coverSize(), (NSSize{116, 152}));
  card.card->setHovering(false);
  settle(RecentActivityBookCardViewController::animationDuration);
  EXPECT_EQ(card.coverSize(), (NSSize{110, 146}));
}

TEST(RecentActivityBookCard, TheActionTitleFollowsTheDownloadState)
{
  const std::pair<std::optional<DownloadState>, const char*> cases[] = {
      {DownloadState::bookOnDevice(), "Continue Reading"},
      {DownloadState::downloading(0.3f), "Cancel Download"},
      {DownloadState::bookInCloud(), "Download Book"},
      {std::nullopt, "Download Book"},
  };
  Card card;
  const auto book = bookViewModelOf("b1");
  card.configure(book);
  for (const auto& [state, title] : cases) {
    book->downloadState() = state;
    EXPECT_EQ(card.action(), title);
    EXPECT_EQ(RecentActivityBookCardViewController::actionTitle(state), title);
  }
}

TEST(RecentActivityBookCard, APressDownloadsShowingTheRingAtOnceAPressCancelsAndAFinishedBookReads)
{
  Card card;
  const auto book = cloudBook("b1");
  book->setActive(true);
  card.configure(book);
  settle();
  EXPECT_EQ(card.action(), "Download Book");
  const auto ring = card.card->downloadedImageView();
  ASSERT_TRUE(ring->isHidden());

  clickButton(*card.card->continueReadingButton());
  settle(1); // the single click lands one double-click interval after its release
  EXPECT_FALSE(ring->isHidden()) << "the ring, before any progress";
  EXPECT_EQ(card.action(), "Cancel Download");
  clickButton(*card.card->continueReadingButton());
  settle(3);
  EXPECT_EQ(card.action(), "Download Book") << "cancelled";
  EXPECT_FALSE(book->isBookOnDevice());

  card.card->downloadedImageView()->takeAction(); // the ring acts as the button does
  settle(3);
  EXPECT_EQ(card.action(), "Continue Reading");
  EXPECT_TRUE(book->isBookOnDevice());
}

TEST(RecentActivityBookCard, ARefusedMeteredDownloadTakesTheRingAwayAgain)
{
  DependencyScope network([] {
    auto values = DependencyValues::current();
    values.set(NetworkMonitorClient{.isExpensive = [] { return true; }});
    return values;
  }());
  Card card;
  const auto book = cloudBook("b1");
  book->setActive(true);
  int asked = 0;
  book->onAskUserToDownloadWithCellularData = [&](const std::shared_ptr<BookViewModel>&) { ++asked; };
  card.configure(book);
  settle();
  const auto ring = card.card->downloadedImageView();
  card.card->bookCoverButton()->takeAction();
  EXPECT_FALSE(ring->isHidden()) << "at once";
  EXPECT_FALSE(card.card->coverBlurFilterView()->isHidden());
  settle(1);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(ring->isHidden()) << "no download started";
  EXPECT_EQ(card.action(), "Download Book");
}

TEST(RecentActivityBookCard, AReconfiguredCardNeverShowsTheFirstBooksCover)
{
  Card card;
  auto slow = std::make_shared<BookViewModel>(std::make_shared<CoverBook>(false, metadata("slow"), std::pair{50, 60}, 1.0));
  auto fast = std::make_shared<BookViewModel>(std::make_shared<CoverBook>(false, metadata("fast"), std::pair{70, 90}, 0.2));
  card.configure(slow);
  card.configure(fast);
  settle(2);
  EXPECT_EQ(card.coverSize(), (NSSize{70, 90}));
  ASSERT_TRUE(card.card->bookCoverButton()->image());
  EXPECT_EQ(card.card->bookCoverButton()->image()->size(), (NSSize{70, 90}));
}

TEST(RecentActivityBookCard, TitleEditionLabelsAndTheOptionsMenu)
{
  Card card;
  auto edited = std::make_shared<BookViewModel>(std::make_shared<CoverBook>(true, metadata("e1", 3)));
  edited->setActive(true);
  card.configure(edited);
  EXPECT_EQ(card.card->bookTitleLabel()->realAttributedString().string(), "Title of e1");
  EXPECT_FALSE(card.card->bookEditionLabel()->isHidden());
  EXPECT_EQ(card.card->bookEditionLabel()->stringValue(), "3rd Edition");
  EXPECT_EQ(card.card->bookCoverButton()->accessibilityLabel(), "Book card for downloaded book: Title of e1");
  EXPECT_EQ(card.card->menuButton()->toolTip(), "Book options for downloaded book: Title of e1");

  card.configure(bookViewModelOf("b2"));
  EXPECT_TRUE(card.card->bookEditionLabel()->isHidden());
  EXPECT_EQ(card.card->bookCoverButton()->accessibilityLabel(), "Book card for Title of b2");

  const auto dots = card.card->menuButton()->image();
  card.card->configure(card.card->bookViewModel(), card.menu, card.host.library);
  clickButton(*card.card->menuButton());
  settle(1);
  ASSERT_EQ(card.menu->shown.size(), 1u) << "configured twice, shown once";
  EXPECT_EQ(card.menu->shown[0].source, card.card->menuButton());
  EXPECT_EQ(card.menu->shown[0].delegate, card.card);
  card.card->menuButton()->setImage(nullptr); // as a popup's tint replaces it
  card.card->popupWillClose();
  EXPECT_EQ(card.card->menuButton()->image(), dots);
}

TEST(RecentActivityBookCard, ItsButtonsReportTheFocusTheCoverTakesNone)
{
  Card card;
  card.configure(bookViewModelOf("b1"));
  std::vector<bool> changes;
  Cancellables kept;
  card.card->focusChange().sink([&](bool focused) { changes.push_back(focused); }).store(kept);
  const auto& window = card.host.kit.window;
  EXPECT_FALSE(card.card->bookCoverButton()->acceptsFirstResponder());
  window->makeFirstResponder(card.card->continueReadingButton());
  window->makeFirstResponder(card.card->menuButton());
  window->makeFirstResponder(nullptr);
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

} // namespace
