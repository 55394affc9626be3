// The downloads strip, its popover's queue and rows, driven as the library drives
// them, on the virtual clock.
#include "ui/KitWindow.h"

#include "core/mac/controllers/Library/Downloads/DownloadDetailsItem.h"
#include "core/mac/controllers/Library/Downloads/DownloadsDetailsViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadsViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Model = std::shared_ptr<BookViewModel>;

void settle() { VirtualScheduler::current().runUntilIdle(); }
// Runs only what falls due within `seconds`: downloads that take longer keep going.
void advanceClock(double seconds) { VirtualScheduler::current().advance(seconds); }

// The services a book's download reaches: notifications are recorded, the network is
// free.
DependencyValues services(std::vector<std::string>& posts)
{
  auto values = DependencyValues::current();
  values.set(NotificationCenterClient{.post = [&posts](const std::string& name, const NotificationObject& object) {
    const auto* book = std::any_cast<std::shared_ptr<Book>>(&object.value());
    posts.push_back(name + " " + (book ? (*book)->id() : "?"));
  }});
  values.set(NetworkMonitorClient{.isExpensive = [] { return false; }});
  return values;
}

// A book whose download runs until the test's clock passes `seconds`.
Model slowBook(const std::string& id, double seconds = 1000)
{
  auto model = bookViewModelOf(id);
  auto* mock = static_cast<MockBook*>(model->book().get());
  mock->asyncDownload = [seconds]() -> Task<> {
    auto wait = Task<>::sleep(seconds);
    co_await wait;
  };
  model->onSuccessfulDownload = [](const Model&) {};
  model->onDownloadFailure = [] {};
  model->onError = [](const ErrorMessage&) {};
  return model;
}

// A book whose download breaks off after `seconds`, as the service's interrupted one does.
Model failingBook(const std::string& id, double seconds, std::vector<ErrorMessage>& errors)
{
  auto model = slowBook(id);
  auto* mock = static_cast<MockBook*>(model->book().get());
  mock->asyncDownload = [seconds]() -> Task<> {
    auto wait = Task<>::sleep(seconds);
    co_await wait;
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::network, 503, "Download interrupted");
  };
  model->onError = [&errors](const ErrorMessage& error) { errors.push_back(error); };
  return model;
}

class DownloadsStrip : public testing::Test {
protected:
  DownloadsStrip() : scope_(services(posts))
  {
    registerUIKitScenes();
    registerLibraryPageScenes();
    coordinator = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", false, false,
                                                       "lexishelf", "", false, false, "ocean");
    auto library = make<NSStoryboard>("Library");
    strip = std::static_pointer_cast<DownloadsViewController>(library->instantiateController("DownloadsViewController"));
    strip->loadViewIfNeeded();
    strip->configure(coordinator);
    kit.add(strip->view());
    AnnouncementLog::clear();
  }

  DownloadsDetailsViewController& details() { return *strip->currentDownloadsVC(); }
  NSProgressIndicator& bar() { return *strip->downloadProgressIndicatorVC()->standardProgressIndicator(); }
  bool barShown() { return !strip->downloadProgressView()->isHidden(); }
  std::string title() { return strip->downloadDetailsButton()->title(); }
  std::vector<std::string> waiting()
  {
    std::vector<std::string> ids;
    for (const auto& book : details().pendingBookDownloads())
      ids.push_back(book->bookid());
    return ids;
  }
  // What the library does when a book's download was asked for.
  void request(const Model& model)
  {
    strip->downloadRequested(model);
    settle();
  }

  std::vector<std::string> posts;
  KitWindow kit{{500, 400}};
  std::shared_ptr<LibraryCoordinator> coordinator;
  std::shared_ptr<DownloadsViewController> strip;

private:
  DependencyScope scope_;
};

TEST_F(DownloadsStrip, TheButtonCountsTheQueueAndTheBarCountsEachBookAsOneUnit)
{
  const Model first = bookViewModelOf("first"), second = bookViewModelOf("second"), third = bookViewModelOf("third");
  EXPECT_FALSE(barShown()) << "hidden until the first request";

  request(first);
  EXPECT_EQ(title(), "1 download in progress...");
  EXPECT_EQ(strip->downloadDetailsButton()->toolTip(), "1 download in progress...");
  EXPECT_EQ(strip->downloadDetailsButton()->accessibilityLabel(), "1 download in progress...");
  EXPECT_TRUE(barShown());
  EXPECT_DOUBLE_EQ(bar().maxValue(), 1);
  EXPECT_EQ(details().activelyDownloadingViewModel(), first);

  first->downloadState() = DownloadState::downloading(0.25f);
  EXPECT_EQ(details().currentProgress().value(), 0.25) << "published at once";
  settle();
  EXPECT_DOUBLE_EQ(bar().doubleValue(), 0.25) << "the strip follows on a later turn";

  request(second);
  EXPECT_EQ(title(), "2 downloads in progress...");
  request(third);
  EXPECT_EQ(title(), "3 downloads in progress...");
  EXPECT_DOUBLE_EQ(bar().maxValue(), 3);
  EXPECT_EQ(waiting(), (std::vector<std::string>{"second", "third"}));
  EXPECT_DOUBLE_EQ(details().coverContainerViewBottomConstraint()->constant(),
                   DownloadsDetailsViewController::openedHeight);

  first->downloadState() = DownloadState::downloading(0.5f);
  settle();
  EXPECT_DOUBLE_EQ(bar().doubleValue() / bar().maxValue(), 1.0 / 6) << "half of the first of three";

  details().currentProgress() = std::nullopt;
  settle();
  EXPECT_FALSE(barShown()) << "no progress hides the bar";
  EXPECT_EQ(title(), "3 downloads in progress...");
  EXPECT_DOUBLE_EQ(bar().maxValue(), 3);
}

TEST_F(DownloadsStrip, CancellingTakesBooksOutUntilTheEmptyQueueHidesEverything)
{
  const Model first = bookViewModelOf("first"), second = bookViewModelOf("second"), third = bookViewModelOf("third");
  for (const auto& model : {first, second, third})
    request(model);
  strip->downloadDetailsButton()->firePressed();
  const auto popover = strip->downloadDetailsPopup();
  ASSERT_TRUE(popover);
  EXPECT_TRUE(popover->popover()->isShown());
  EXPECT_EQ(popover->preferredEdge(), NSRectEdge::minY);
  strip->downloadDetailsButton()->firePressed();
  EXPECT_NE(strip->downloadDetailsPopup(), popover) << "every press opens a fresh popover";
  EXPECT_FALSE(popover->popover()->isShown());
  EXPECT_TRUE(strip->downloadDetailsPopup()->popover()->isShown());

  strip->downloadCanceled(second->book());
  EXPECT_EQ(title(), "2 downloads in progress...") << "at once";
  EXPECT_DOUBLE_EQ(bar().maxValue(), 2);
  EXPECT_EQ(waiting(), (std::vector<std::string>{"third"}));

  third->downloadState() = DownloadState::downloading(0.4f);
  strip->downloadCanceled(first->book());
  EXPECT_EQ(details().activelyDownloadingViewModel(), third) << "the next waiting book starts at once";
  EXPECT_EQ(title(), "1 download in progress...");
  EXPECT_TRUE(barShown());
  settle();
  EXPECT_TRUE(strip->downloadDetailsPopup()->popover()->isShown());

  strip->downloadCanceled(third->book());
  EXPECT_EQ(title(), "0 downloads in progress...");
  EXPECT_TRUE(strip->view()->isHidden());
  EXPECT_FALSE(barShown());
  EXPECT_FALSE(strip->downloadDetailsPopup()->popover()->isShown()) << "the empty queue closes the popover";
  settle();
  EXPECT_FALSE(barShown());
  EXPECT_DOUBLE_EQ(details().coverContainerViewBottomConstraint()->constant(),
                   DownloadsDetailsViewController::closedHeight);
}

TEST_F(DownloadsStrip, TheLastFinishedDownloadPutsTheStripAndItsPopoverAway)
{
  const Model first = bookViewModelOf("first"), second = bookViewModelOf("second");
  request(first);
  request(second);
  strip->downloadDetailsButton()->firePressed();
  first->downloadState() = DownloadState::bookOnDevice();
  settle();
  EXPECT_EQ(title(), "1 download in progress...");
  EXPECT_FALSE(strip->view()->isHidden());
  EXPECT_TRUE(strip->downloadDetailsPopup()->popover()->isShown());

  second->downloadState() = DownloadState::downloading(1.0f);
  settle();
  EXPECT_EQ(title(), "0 downloads in progress...");
  EXPECT_TRUE(strip->view()->isHidden());
  EXPECT_FALSE(strip->downloadDetailsPopup()->popover()->isShown());
  EXPECT_FALSE(barShown());

  request(bookViewModelOf("third"));
  EXPECT_FALSE(strip->view()->isHidden()) << "back with the next request";
}

// A failed download leaves the queue as a cancelled one does: the next book takes its
// place, and the last one puts the strip away. A book still waiting for its first
// progress is not taken for a failed one.
TEST_F(DownloadsStrip, AFailedDownloadLeavesTheQueueAsIfItHadNeverBeenAskedFor)
{
  std::vector<ErrorMessage> errors;
  const Model first = failingBook("first", 2, errors), second = failingBook("second", 4, errors);
  request(first);
  request(second);
  EXPECT_EQ(details().activelyDownloadingViewModel(), first) << "still in the cloud before its download starts";
  EXPECT_EQ(title(), "2 downloads in progress...");
  first->openOrDownload();
  second->openOrDownload();
  advanceClock(0.1);
  EXPECT_EQ(title(), "2 downloads in progress...");
  EXPECT_EQ(details().activelyDownloadingViewModel(), first);

  advanceClock(2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(first->downloadState().value(), DownloadState::bookInCloud());
  EXPECT_EQ(details().activelyDownloadingViewModel(), second);
  EXPECT_TRUE(waiting().empty());
  EXPECT_EQ(title(), "1 download in progress...");
  EXPECT_FALSE(strip->view()->isHidden());

  advanceClock(2);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(details().activelyDownloadingViewModel(), nullptr);
  EXPECT_EQ(details().downloadCount(), 0);
  EXPECT_EQ(title(), "0 downloads in progress...");
  EXPECT_TRUE(strip->view()->isHidden());
  EXPECT_FALSE(barShown());
  EXPECT_EQ(details().currentProgress().value(), std::nullopt);

  // A new try shows the strip again, and a failure then puts it away once more.
  request(first);
  EXPECT_FALSE(strip->view()->isHidden());
  EXPECT_EQ(title(), "1 download in progress...");
  first->openOrDownload();
  advanceClock(2.1);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(strip->view()->isHidden());
  EXPECT_EQ(details().downloadCount(), 0);
}

TEST_F(DownloadsStrip, TheQueueSkipsBooksAlreadyOnTheDeviceAndListsARepeatedBookUntilItsTurn)
{
  const Model active = bookViewModelOf("active"), repeated = bookViewModelOf("repeated"),
              arrived = bookViewModelOf("arrived");
  EXPECT_EQ(details().enqueueDownload(active), 1);
  EXPECT_EQ(details().enqueueDownload(repeated), 2);
  EXPECT_EQ(details().enqueueDownload(arrived), 3);
  EXPECT_EQ(details().enqueueDownload(repeated), 4);
  EXPECT_EQ(waiting(), (std::vector<std::string>{"repeated", "arrived", "repeated"}));

  arrived->downloadState() = DownloadState::bookOnDevice();
  active->downloadState() = DownloadState::downloading(1.0f);
  EXPECT_EQ(details().activelyDownloadingViewModel(), repeated) << "a full bar finishes before the device state";
  EXPECT_TRUE(waiting().empty())
      << "both entries of the new active book leave the list, and the book that arrived meanwhile is dropped";
  repeated->downloadState() = DownloadState::bookOnDevice();
  EXPECT_EQ(details().activelyDownloadingViewModel(), nullptr);
  EXPECT_EQ(details().downloadCount(), 0);
  EXPECT_EQ(details().currentProgress().value(), std::nullopt);
}

TEST_F(DownloadsStrip, ProgressIsAnnouncedAtMostEveryFiveSecondsBut100PercentAlways)
{
  const Model book = bookViewModelOf("tides");
  request(book);
  for (const float progress : {0.1f, 0.2f, 0.3f})
    book->downloadState() = DownloadState::downloading(progress);
  advanceClock(5);
  book->downloadState() = DownloadState::downloading(0.6f);
  advanceClock(1);
  book->downloadState() = DownloadState::downloading(1.0f);
  EXPECT_EQ(AnnouncementLog::announcements(),
            (std::vector<std::string>{"Book Title of tides 10 percent downloaded",
                                      "Book Title of tides 60 percent downloaded",
                                      "Book Title of tides 100 percent downloaded"}));
}

TEST_F(DownloadsStrip, ThePopoverShowsTheActiveBookAndARowPerWaitingBook)
{
  const Model active = bookViewModelOf("active"), waitingBook = bookViewModelOf("waiting");
  request(active);
  request(waitingBook);
  strip->downloadDetailsButton()->firePressed();
  settle();
  EXPECT_EQ(details().titleLabel()->stringValue(), "Title of active");
  EXPECT_EQ(details().titleLabel()->toolTip(), "Book Title: Title of active");
  EXPECT_EQ(details().coverImageView()->image(), details().defaultCover()) << "a book without a cover";
  ASSERT_EQ(details().table()->numberOfRows(), 1);
  const auto row = std::dynamic_pointer_cast<DownloadDetailsItem>(details().table()->view(0, 0, false));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->bookViewModel(), waitingBook);
  EXPECT_EQ(row->titleLabel()->stringValue(), "Title of waiting");
  EXPECT_EQ(row->cancelDownloadButton()->title(), "Cancel");
  EXPECT_EQ(row->cancelDownloadButton()->toolTip(), "No, don't download the book right now.");
  EXPECT_EQ(row->toolTip(), "Download Book Title of waiting");
  EXPECT_EQ(row->coverImageView()->image(), row->defaultCover());
}

TEST_F(DownloadsStrip, CancelStopsARunningDownloadOnlyAndOnlyWhileTheLibraryIsThere)
{
  const Model running = slowBook("running"), idle = slowBook("idle");
  running->openOrDownload();
  advanceClock(0.1);
  ASSERT_TRUE(running->isDownloading());
  for (const auto& model : {running, idle}) {
    auto row = make<DownloadDetailsItem>(NSCoder{});
    row->configure(model, coordinator);
    row->cancelDownloadButton()->firePressed();
    advanceClock(0.1);
  }
  EXPECT_EQ(posts, (std::vector<std::string>{"BookDownloadWasRequestedNotification running",
                                             "BookDownloadCanceledNotification running"}));

  const Model orphan = slowBook("orphan");
  orphan->openOrDownload();
  advanceClock(0.1);
  auto row = make<DownloadDetailsItem>(NSCoder{});
  row->configure(orphan, coordinator);
  coordinator.reset();
  row->cancelDownloadButton()->firePressed();
  advanceClock(0.1);
  EXPECT_TRUE(orphan->isDownloading()) << "without its library the row cancels nothing";
  advanceClock(1000); // the downloads end with the test
}

TEST_F(DownloadsStrip, ARowsBodyChangesUnderThePointerAndKeepsTabForItself)
{
  auto row = make<DownloadDetailsItem>(NSCoder{});
  kit.add(row);
  row->configure(bookViewModelOf("book"), coordinator);
  const auto inner = row->innerView();
  EXPECT_EQ(inner->backgroundColor(), paletteAllOnes());
  inner->enteredTrackingArea().send();
  EXPECT_EQ(inner->backgroundColor(), paletteDefaultBackground());
  inner->leftTrackingArea().send();
  EXPECT_EQ(inner->backgroundColor(), paletteAllOnes());

  int tabs = 0, backTabs = 0;
  auto t = row->tabPressed().sink([&] { ++tabs; });
  auto b = row->backTabPressed().sink([&] { ++backTabs; });
  EXPECT_TRUE(inner->overrideTabHandling());
  inner->tabPressed().send();
  inner->backTabPressed().send();
  EXPECT_EQ(tabs, 1);
  EXPECT_EQ(backTabs, 1);
  EXPECT_EQ(row->itemsResponders()->size(), 2u);
}

TEST_F(DownloadsStrip, ARowsLabelsTakeTheirTextsHeightUpToTwoLines)
{
  auto row = make<DownloadDetailsItem>(NSCoder{});
  kit.add(row);
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "long";
  fields.title = std::string(40, 'W') + " " + std::string(40, 'W') + " " + std::string(40, 'W');
  fields.author = "Ann Author";
  const auto model = std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(false, std::make_shared<JQBookMetadata>(std::move(fields))));
  row->configure(model, coordinator);
  const auto font = NSFont::systemFont(16, NSFont::Weight::medium);
  const CGFloat lineHeight = NSAttributedString("x", {{NSAttributedString::Key::font, font}}).size().height;
  row->fitLabelHeights();
  const auto title = row->titleLabel();
  EXPECT_LT(row->titleLabelHeightConstraint()->constant(),
            height(title->attributedStringValue(), title->frame().width(), 0) - lineHeight)
      << "capped below the whole title's height";
  EXPECT_NEAR(row->titleLabelHeightConstraint()->constant(), 2 * lineHeight, 4) << "at two lines";
  const CGFloat authorHeight = row->authorLabelHeightConstraint()->constant();
  EXPECT_GT(authorHeight, 0);
  EXPECT_LT(authorHeight, lineHeight * 1.5) << "one line of its own height";
  EXPECT_EQ(row->authorLabel()->toolTip(), "Author: Ann Author");
}

} // namespace
