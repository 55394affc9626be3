// Books opened in the framework's viewer in runs of the whole application: the reader
// is wired once the viewer exists, checks the book for updates on its own schedule,
// and a book that cannot be opened is explained and its window closed.
#include "OpenReader.h"

#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "platform/foundation/Bundle.h"
#include "platform/reactive/operators/Skip.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/logging/LogCapture.h"
#include "platform/notifications/RecordingNotificationCenter.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace reader_session_tests {

namespace {

constexpr double hours = 3600;

// The quiet update checks of the book the library coordinator was asked for.
int updateChecks(const LogCapture& log, const std::string& id)
{
  const auto lines = log.lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const CapturedLogLine& line) {
    return line.message == "checkForBookUpdate(" + id + ",false)";
  }));
}

bool loggedBy(const LogCapture& log, const std::string& function, const std::string& message)
{
  const auto lines = log.lines();
  return std::any_of(lines.begin(), lines.end(), [&](const CapturedLogLine& line) {
    return line.function == function && line.message == message;
  });
}

std::filesystem::path sample(const std::string& name)
{
  return std::filesystem::path(Bundle::defaultResourcePath()) / "demo-service" / "sideload-samples" / name;
}

// Writes down the menus the reader asks for, in place of the selection's context menu.
class RecordedMenus : public ContextMenuCoordinator {
public:
  RecordedMenus() : ContextMenuCoordinator(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false) {}

  void requestContextMenu(const std::shared_ptr<JQPopupMenuLocation>&, const std::shared_ptr<HighlightItem>& highlight,
                          const std::optional<JQBookTextRange>& range, bool showAfterDelay) override
  {
    calls.push_back(std::string("request") + (highlight ? " highlight" : "") + (range ? " range" : "") +
                    (showAfterDelay ? " delayed" : ""));
  }
  void cancelPendingMenu() override { calls.push_back("cancel"); }
  void dismissContextMenu() override { calls.push_back("dismiss"); }

  std::vector<std::string> calls;
};

} // namespace

TEST(ReaderSession, ABookOpensInTheViewerAndIsWiredAfterItsLocations)
{
  SignedIn app;
  LogCapture log;
  library::open(library::book("978-1", "Tides"));
  ApplicationRun::advance(0);

  const auto reader = library::reader("978-1");
  ASSERT_TRUE(reader);
  const auto& coordinator = reader->readerCoordinator;
  const auto viewer = coordinator->lexivaneBookVC.lock();
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->view()->window(), reader->view()->window()) << "the viewer shows in the reader's window";
  EXPECT_TRUE(coordinator->readerViewModel.lock());
  EXPECT_EQ(viewer->bookReaderDelegate(),
            std::static_pointer_cast<JQBookReaderDelegate>(coordinator->bookReaderDelegate.lock()));
  ASSERT_TRUE(coordinator->bookPanelsCoordinator) << "wired although a help address is missing";
  EXPECT_TRUE(coordinator->lexivaneCoordinator->contextMenuCoordinator);
  EXPECT_TRUE(loggedBy(log, "createLexivaneBookVC()", "Attempting to open EPUB Book 978-1 'Tides'"));
  EXPECT_TRUE(loggedBy(log, "start()", "End of Init of LexivaneCoordinator for EPUB 978-1 'Tides'"));
  EXPECT_TRUE(loggedBy(log, "initSuccess()", "...created book window for EPUB 978-1 'Tides'"));
}

TEST(ReaderSession, AnOpenBookIsCheckedForUpdatesTenSecondsInThenEveryFortyEightHours)
{
  SignedIn app;
  LogCapture log;
  library::open(library::book("978-1", "Tides"));
  ApplicationRun::advance(9.9);
  EXPECT_EQ(updateChecks(log, "978-1"), 0);
  ApplicationRun::advance(0.2);
  EXPECT_EQ(updateChecks(log, "978-1"), 1);
  const auto& coordinator = library::reader("978-1")->readerCoordinator;
  const auto next = coordinator->lexivaneCoordinator->updateCheckTimer();
  EXPECT_TRUE(next->isValid());
  EXPECT_EQ(next->timeInterval(), 48 * hours);

  const std::weak_ptr<ReaderCoordinator> reader = coordinator;
  const std::weak_ptr<LexivaneCoordinator> lexivane = coordinator->lexivaneCoordinator;
  ApplicationRun::manager()->close(library::book("978-1", "Tides"));
  ApplicationRun::advance(0);
  EXPECT_FALSE(next->isValid()) << "the next check goes with the reader";
  EXPECT_TRUE(reader.expired() && lexivane.expired()) << "nothing keeps the closed reader";
}

TEST(ReaderSession, AReaderClosedWithinTenSecondsOrARecentCheckMeansNoCheck)
{
  SignedIn app;
  LogCapture log;
  library::open(library::book("978-1", "Tides"));
  ApplicationRun::advance(5);
  ApplicationRun::manager()->close(library::book("978-1", "Tides"));
  ApplicationRun::advance(20);
  EXPECT_EQ(updateChecks(log, "978-1"), 0) << "closed within ten seconds";

  const auto checks = DependencyKey<AnonymousUserStorageEntityClient>::liveValue().getOrCreateChild(
      UserState::lastCheckForUpdatedBookKey);
  ASSERT_TRUE(checks);
  checks->setFloat(Date::now().timeIntervalSince1970() - 47 * hours,
                   std::string(UserState::lastCheckForUpdatedBookKey) + "978-2");
  library::open(library::book("978-2", "Harbour"));
  ApplicationRun::advance(11);
  EXPECT_EQ(updateChecks(log, "978-2"), 0) << "the last check is 47 hours old";
  EXPECT_TRUE(library::reader("978-2")->readerCoordinator->lexivaneCoordinator->updateCheckTimer()->isValid())
      << "the next attempt waits 48 hours";
}

TEST(ReaderSession, ABookThatCannotBeOpenedIsExplainedAndItsWindowCloses)
{
  SignedIn app;
  const struct {
    std::string id;
    std::filesystem::path file;
    bool deleted;
    std::string message;
  } cases[] = {
      {"978-5", sample("Garden-Notes.epub"), true, "The book was not on the device."},
      {"978-6", sample("Damaged-Book.epub"), false,
       "This content is corrupted. Would you like me to delete the downloaded version of the book and download it "
       "again for you?"},
  };
  for (const auto& each : cases) {
    const auto book = std::make_shared<BookViewModel>(ReadableBooks::shared().book(each.id, "Lost", each.file));
    std::vector<std::string> shown;
    inspectThen(
        [&shown](NSWindow& window) {
          const auto sheet = sheetController<AskQuestionViewController>(window);
          shown = {sheet->headerLabel()->stringValue(), sheet->questionLabel()->stringValue()};
        },
        [](NSWindow& window) { clickButton(*sheetController<AskQuestionViewController>(window)->cancelButton()); });
    library::open(book);
    ASSERT_TRUE(library::reader(each.id));
    if (each.deleted)
      std::filesystem::remove(ReadableBooks::shared().file(each.id));
    ApplicationRun::advance(0);
    EXPECT_FALSE(library::reader(each.id)) << each.id << ": its window closed";
    EXPECT_EQ(shown, (std::vector<std::string>{"The book “Lost” could not be opened.", each.message}));
    EXPECT_TRUE(book->book()->isDownloaded() != each.deleted) << "Cancel leaves the book alone";
  }
}

namespace {

// Robin's account on the shipped demo service, whose books download for real.
struct ShippedAccount {
  ShippedAccount()
  {
    std::filesystem::copy(std::filesystem::path(Bundle::defaultResourcePath()) / "demo-service",
                          run.harness.framework().demoDirectory(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    run.launch();
    library::start(run);
  }
  ~ShippedAccount() { run.harness.quit(); }

  // A book of the account, downloaded to the device.
  std::shared_ptr<BookViewModel> downloaded(const std::string& id)
  {
    const auto listing = spawn([]() -> Task<LibraryServiceClient::Books> {
      const auto library = DependencyKey<LibraryServiceClient>::liveValue();
      auto refreshing = library.refresh(nullptr);
      co_await refreshing;
      auto listing = library.getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title);
      co_return co_await listing;
    });
    ApplicationRun::advance(2);
    std::shared_ptr<BookViewModel> model;
    for (const auto& book : listing.result())
      if (book->id() == id)
        model = std::make_shared<BookViewModel>(book);
    if (!model)
      return nullptr;
    // The library's own reports of a download, which this run has no library list for.
    model->onSuccessfulDownload = [](const auto&) {};
    model->onError = [](const auto& error) { ADD_FAILURE() << error.title << ": " << error.description; };
    model->onDownloadFailure = [] { ADD_FAILURE() << "the download failed"; };
    (void)spawn([](std::shared_ptr<BookViewModel> book) -> Task<> {
      auto download = book->downloadAsset();
      co_await download;
    }, model);
    ApplicationRun::advance(30);
    return model;
  }

  // Where the library keeps a downloaded book.
  std::filesystem::path file(const std::string& id) const
  {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.harness.dataDirectory()))
      if (entry.path().filename() == id + ".epub")
        return entry.path();
    return {};
  }

  library::Run run;
};

std::string contents(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ReaderSession, ADamagedDownloadIsRemovedAndDownloadedAgainOnlyWhenAsked)
{
  ShippedAccount account;
  const std::string id = "9780000000019";
  const auto book = account.downloaded(id);
  ASSERT_TRUE(book && book->book()->isDownloaded());
  const auto file = account.file(id);
  ASSERT_FALSE(file.empty());
  const auto good = contents(file);
  const auto damaged = contents(sample("Damaged-Book.epub"));

  for (const bool downloadAgain : {false, true}) {
    SCOPED_TRACE(downloadAgain ? "Download again" : "Cancel");
    std::filesystem::copy_file(sample("Damaged-Book.epub"), file, std::filesystem::copy_options::overwrite_existing);
    // Each change of the download.
    std::vector<std::string> changes;
    auto watching = book->downloadState().publisher().dropFirst().sink([&](const std::optional<DownloadState>& state) {
      const auto kind = state ? state->kind : DownloadState::Kind::bookInCloud;
      const std::string name = kind == DownloadState::Kind::bookInCloud   ? "in cloud"
                               : kind == DownloadState::Kind::downloading ? "downloading"
                                                                          : "on device";
      if (changes.empty() || changes.back() != name)
        changes.push_back(name);
    });
    std::string asked;
    inspectThen(
        [&asked](NSWindow& window) {
          asked = sheetController<AskQuestionViewController>(window)->questionLabel()->stringValue();
        },
        [downloadAgain](NSWindow& window) {
          const auto sheet = sheetController<AskQuestionViewController>(window);
          clickButton(*(downloadAgain ? sheet->okButton() : sheet->cancelButton()));
        });
    library::open(book);
    ApplicationRun::advance(30);
    watching.cancel();
    EXPECT_EQ(asked.rfind("This content is corrupted.", 0), 0u) << asked;
    EXPECT_FALSE(library::reader(id)) << "its window closed";
    if (!downloadAgain) {
      EXPECT_TRUE(changes.empty()) << changes.front();
      EXPECT_EQ(contents(file), damaged) << "Cancel touches nothing";
      continue;
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"in cloud", "downloading", "on device"}))
        << "removed, then downloaded";
    EXPECT_EQ(contents(account.file(id)), good);
    library::open(book);
    ApplicationRun::advance(0);
    EXPECT_TRUE(library::reader(id)) << "the book opens again";
  }
}

TEST(ReaderSession, BookLinksGoToTheLibraryWebAndMailAddressesOutAndNothingElseLeaves)
{
  OpenReader reader;
  std::vector<std::string> libraryLinks;
  const auto library = ApplicationRun::manager()->libraryViewModel.lock();
  auto subscription = library->links.subscribe([&](const std::shared_ptr<JQLink>& link) {
    if (link)
      libraryLinks.push_back("link");
  });
  libraryLinks.clear();
  auto& opener = TestURLOpener::shared();
  opener.reset();
  for (const char* followed :
       {"zpx://book/978-2", "https://example.org/tides", "mailto:help@example.org", "file:///etc/passwd",
        "tel:+15550100", "vnc://example.org"})
    reader.delegate->open(*URL::parse(followed));
  ApplicationRun::advance(0);
  EXPECT_EQ(libraryLinks.size(), 1u) << "the book link reaches the library";
  std::vector<std::string> opened;
  for (const auto& url : opener.openedURLs())
    opened.push_back(url.absoluteString());
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/tides", "mailto:help@example.org"}));
  EXPECT_TRUE(opener.refusedURLs().empty()) << "the reader refuses the others before the opener sees them";
}

TEST(ReaderSession, SelectionsAndHighlightsAskForTheContextMenuAndNavigationCancelsAWaitingOne)
{
  OpenReader reader;
  auto menus = std::make_shared<RecordedMenus>();
  reader.coordinator->lexivaneCoordinator->contextMenuCoordinator = menus;
  const JQBookTextRange range(JQBookLocation("978-1", 0, "chapter", 0), JQBookLocation("978-1", 0, "chapter", 4), 0);
  reader.delegate->selectionChanged(true, true, reader.place(), range);
  reader.delegate->selectionChanged(true, true, nullptr, range);
  reader.delegate->selectionChanged(true, false, reader.place(), range);
  reader.delegate->selectionChanged(false, true, reader.place(), std::nullopt);
  reader.delegate->didNavigate(reader.viewer->book()->defaultLocation());
  EXPECT_EQ(menus->calls, (std::vector<std::string>{"request range", "dismiss", "dismiss", "cancel"}))
      << "an EPUB's menu shows at once; no place, no menu";

  menus->calls.clear();
  reader.delegate->highlightSelected(JQHighlightToken(404), reader.place(), false);
  ApplicationRun::advance(0.3);
  EXPECT_TRUE(menus->calls.empty()) << "a highlight the annotations never learn of opens no menu, also after the retry";
}

TEST(ReaderSession, AMessageOfTheReaderBecomesANotificationAndStopEndsTheBindings)
{
  OpenReader reader;
  auto& center = RecordingNotificationCenter::shared();
  center.reset();
  const auto model = reader.coordinator->readerViewModel.lock();
  model->_errorMessages.accept(std::nullopt);
  model->_errorMessages.accept(std::string("Page 12 doesn't exist in this title, please try another page."));
  ApplicationRun::advance(1.5);
  ASSERT_EQ(center.postedNotifications().size(), 1u);
  EXPECT_EQ(center.postedNotifications()[0].title, "Error");
  EXPECT_EQ(center.postedNotifications()[0].body, "Page 12 doesn't exist in this title, please try another page.");

  const auto lexivane = reader.coordinator->lexivaneCoordinator;
  auto menus = std::make_shared<RecordedMenus>();
  lexivane->contextMenuCoordinator = menus;
  reader.coordinator->stop();
  EXPECT_EQ(menus->calls, std::vector<std::string>{"dismiss"}) << "the book leaving the window closes its menu";
  menus->calls.clear();
  model->_errorMessages.accept(std::string("After the end"));
  reader.delegate->selectionChanged(false, false, nullptr, std::nullopt);
  ApplicationRun::advance(1.5);
  EXPECT_EQ(center.postedNotifications().size(), 1u);
  EXPECT_TRUE(menus->calls.empty());
  EXPECT_FALSE(lexivane->lexivaneBookVC) << "the viewer is let go";
  EXPECT_FALSE(lexivane->updateCheckTimer()->isValid());
}

}  // namespace reader_session_tests
