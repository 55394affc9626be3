// The library's open requests as a person makes them: cards, search results, the
// recently-opened menu; each book opens, downloads, asks first or is left alone.
#include "LibraryWithBooks.h"

#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/library/JQLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers the next question with "Yes" (true) or "No", keeping its title.
void answerSheet(bool yes, std::vector<std::string>& asked)
{
  inspectThen(
      [&asked](NSWindow& window) {
        if (const auto sheet = sheetController<AskQuestionViewController>(window))
          asked.push_back(sheet->headerLabel()->stringValue());
      },
      [yes](NSWindow& window) {
        const auto sheet = sheetController<AskQuestionViewController>(window);
        clickButton(*(yes ? sheet->okButton() : sheet->cancelButton()));
      });
}

struct Library {
  Library()
  {
    run.launch();
    library::start(run);
    cloud = cloudBook("978-2", "Harbour");
    ApplicationRun::manager()->libraryViewModel.lock()->_booksInLicense.onNext(
        LibraryViewModel_V2::BookList{onDevice, cloud});
    // The library has bound its own report of a download that ends without the book.
    cloud->onDownloadFailure = [] {};
    ApplicationRun::advance(0.1);
  }
  ~Library()
  {
    ApplicationRun::advance(1000); // the books' downloads end before the application
    run.harness.quit();
  }

  // A book in the cloud whose download the test counts; it never ends by itself.
  std::shared_ptr<BookViewModel> cloudBook(const std::string& id, const std::string& title)
  {
    auto model = library::book(id, title, false);
    model->onSuccessfulDownload = [](const auto&) {};
    model->onError = [this](const auto&) { ++errors; };
    model->onDownloadFailure = [] {};
    auto* mock = static_cast<MockBook*>(model->book().get());
    mock->asyncDownload = [this]() -> Task<> {
      ++downloads;
      auto wait = Task<>::sleep(1000);
      co_await wait;
    };
    return model;
  }
  LibraryCoordinator& coordinator() { return *ApplicationRun::manager()->libraryCoordinator; }

  library::Run run;
  std::shared_ptr<BookViewModel> onDevice = library::book("978-1", "Tides");
  std::shared_ptr<BookViewModel> cloud;
  int downloads = 0;
  int errors = 0;
};

TEST(LibraryOpening, ACardOpensABookOnTheDeviceAndStartsOrCancelsADownloadOtherwise)
{
  Library l;
  l.onDevice->downloadState() = DownloadState::bookOnDevice();
  l.coordinator().openOrDownloadBook(l.onDevice);
  ApplicationRun::advance(0.1);
  ASSERT_TRUE(library::reader("978-1"));

  l.coordinator().openOrDownloadBook(l.cloud);
  ApplicationRun::advance(0.1);
  EXPECT_EQ(l.downloads, 1);
  EXPECT_TRUE(l.cloud->isDownloading());
  EXPECT_FALSE(library::reader("978-2"));
  l.coordinator().openOrDownloadBook(l.cloud);
  ApplicationRun::advance(0.1);
  EXPECT_FALSE(l.cloud->isDownloading()) << "the card's primary action cancels a running download";
  EXPECT_EQ(l.errors, 0) << "a cancel is no failure";
  l.coordinator().openOrDownloadBook(nullptr);
}

TEST(LibraryOpening, ASearchResultOpensAtItsPlaceWithTheQueryAndNeverDownloads)
{
  Library l;
  const JQBookLocation location("978-1", 2, "chapter-2", 40);
  l.coordinator().openDownloadedBook(l.onDevice);
  ApplicationRun::advance(0.1);
  l.coordinator().openBookAtLocation(l.onDevice, location, std::string("tide"));
  l.coordinator().openBookAtLocation(l.cloud, location, std::string("tide"));
  ApplicationRun::advance(0.1);
  const auto reader = library::reader("978-1");
  ASSERT_TRUE(reader);
  ASSERT_FALSE(reader->openRequests().empty());
  EXPECT_EQ(reader->openRequests().back().location, location);
  EXPECT_EQ(reader->openRequests().back().searchQuery, "tide");
  EXPECT_EQ(reader->openRequests().back().panelType, TrailingPanelType::search);
  EXPECT_FALSE(library::reader("978-2"));
  EXPECT_EQ(l.downloads, 0);
}

TEST(LibraryOpening, ABookInTheCloudIsDownloadedAfterAYesAndNeverOpenedByIt)
{
  Library l;
  std::vector<std::string> asked;
  answerSheet(false, asked);
  l.coordinator().openBook(l.cloud, true);
  EXPECT_TRUE(asked.empty()) << "asked after the caller returns";
  ApplicationRun::advance(0.1);
  EXPECT_EQ(asked, (std::vector<std::string>{"Book Title: Harbour"}));
  EXPECT_EQ(l.downloads, 0) << "No leaves everything as it was";

  answerSheet(true, asked);
  l.coordinator().openBook(l.cloud, true);
  // The answer's click lands a double-click interval after its release.
  ApplicationRun::advance(1.0);
  EXPECT_EQ(l.downloads, 1);
  l.coordinator().openBook(l.cloud, true);
  ApplicationRun::advance(0.1);
  EXPECT_EQ(l.downloads, 1) << "a running download is left alone, without a question";
  EXPECT_FALSE(library::reader("978-2"));

  const auto other = l.cloudBook("978-3", "Lighthouses");
  l.coordinator().openBook(other, false);
  ApplicationRun::advance(0.1);
  EXPECT_EQ(l.downloads, 2) << "a content match's header downloads at once";
}

TEST(LibraryOpening, ABookTheLibraryModelAsksToOpenOpensInItsReaderAMomentLater)
{
  Library l;
  const auto model = ApplicationRun::manager()->libraryViewModel.lock();
  model->onOpenBook(l.onDevice, nullptr);
  ApplicationRun::advance(1.1);
  EXPECT_FALSE(library::reader("978-1"));
  ApplicationRun::advance(0.2);
  const auto reader = library::reader("978-1");
  ASSERT_TRUE(reader);

  // A link's request reaches the open reader with its link.
  const auto link = JQLink::create("zpx://book/978-1", {});
  model->onOpenBook(l.onDevice, link);
  ApplicationRun::advance(1.3);
  ASSERT_FALSE(reader->openRequests().empty());
  EXPECT_EQ(reader->openRequests().back().link, link);
}

TEST(LibraryOpening, ABookAskedToOpenIsReadWhileItsReaderWaits)
{
  Library l;
  ApplicationRun::manager()->libraryViewModel.lock()->onOpenBook(l.cloud, nullptr);
  EXPECT_EQ(static_cast<MockBook*>(l.cloud->book().get())->preparedForReading, 1);
  ApplicationRun::advance(1.3);
}

TEST(LibraryOpening, LookUpsCompareIdentifiersExactly)
{
  Library l;
  EXPECT_EQ(l.coordinator().findBookViewModel("978-1"), l.onDevice);
  EXPECT_EQ(l.coordinator().findBookViewModel("978-1 "), nullptr);
  EXPECT_TRUE(l.coordinator().hasBookInLibrary("978-2"));
  EXPECT_FALSE(l.coordinator().hasBookInLibrary("978-9"));
  EXPECT_EQ(l.coordinator().findBookViewModelForBook(l.cloud->book()), l.cloud);
  const auto bare = std::make_shared<MockBook>(true, nullptr);
  EXPECT_EQ(l.coordinator().findBookViewModelForBook(bare), nullptr);
}

} // namespace
