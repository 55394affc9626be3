#include "core/shared/viewmodels/BookViewModel.h"

#include "DemoLibrary.h"
#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/dependencies/UserDefaultsClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/FigureListViewModel.h"
#include "core/shared/viewmodels/IntegratedBookSearchViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel2.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "support/PngOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <deque>
#include <filesystem>
#include <variant>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace book_view_model_tests {

namespace {

using Model = std::shared_ptr<BookViewModel>;

// The model's services, recorded: notifications as "<name> <book id>", analytics events
// with their parameters; the network's cost is the test's.
class Services {
public:
  Services() : scope_(values()) {}

  std::vector<std::string> posts;
  std::vector<std::pair<std::string, AnalyticsParameters>> events;
  bool expensive = false;

private:
  DependencyValues values()
  {
    auto values = DependencyValues::current();
    values.set(AnalyticsClient{.log = [this](AnalyticsEvent event,
                                             const AnalyticsParameters& parameters) {
                                 events.emplace_back(std::string(name(event)), parameters);
                               },
                               .logNonFatalException = [this](const NSError& error) {
                                 events.emplace_back("nonFatal", AnalyticsParameters{{"code", error.code()}});
                               }});
    values.set(NotificationCenterClient{.post = [this](const std::string& name, const NotificationObject& object) {
      const auto* book = std::any_cast<std::shared_ptr<Book>>(&object.value());
      const auto* text = std::any_cast<std::string>(&object.value());
      posts.push_back(name + " " + (book ? (*book)->id() : text ? *text : "?"));
    }});
    values.set(NetworkMonitorClient{.isExpensive = [this] { return expensive; }});
    values.set(DependencyKey<LibraryServiceClient>::liveValue());
    values.set(DependencyKey<TovarinUserStorageEntityClient>::liveValue());
    return values;
  }

  DependencyScope scope_;
};

std::string describe(const std::optional<DownloadState>& state)
{
  if (!state)
    return "none";
  switch (state->kind) {
  case DownloadState::Kind::bookInCloud:
    return "cloud";
  case DownloadState::Kind::bookOnDevice:
    return "device";
  case DownloadState::Kind::downloading:
    return "downloading";
  }
  return "?";
}

// What a model reports while a test drives it.
struct Observed {
  explicit Observed(const Model& model)
  {
    model->onSuccessfulDownload = [this](const Model& book) { calls.push_back("success " + book->bookid()); };
    model->onOpenBookRequest = [this](const Model& book) { calls.push_back("open " + book->bookid()); };
    model->onError = [this](const ErrorMessage& message) { errors.push_back(message); };
    model->onAskUserToDownloadWithCellularData = [this](const Model&) { calls.push_back("ask"); };
    subscription = model->downloadState().publisher().sink([this](const std::optional<DownloadState>& state) {
      states.push_back(describe(state));
      if (state && state->kind == DownloadState::Kind::downloading)
        progress.push_back(state->progress);
    });
  }
  std::vector<std::string> calls;
  std::vector<ErrorMessage> errors;
  std::vector<std::string> states;
  std::vector<float> progress;
  AnyCancellable subscription;
};

void settle() { VirtualScheduler::current().runUntilIdle(); }

class BookViewModelDemo : public testing::Test {
protected:
  Model shown(const std::string& id)
  {
    auto model = std::make_shared<BookViewModel>(demo.book(id));
    model->setActive(true);
    settle();
    return model;
  }
  bool partialFiles() const
  {
    if (!std::filesystem::exists(demo.libraryFolder()))
      return false;
    for (const auto& entry : std::filesystem::directory_iterator(demo.libraryFolder()))
      if (entry.path().extension() == ".part")
        return true;
    return false;
  }

  DemoLibrary demo{LEXISHELF_RESOURCES_DIR "/demo-service"};
  Services services;
};

constexpr const char* largeBook = "9780000000057"; // about two seconds at the demo's rate
constexpr const char* failingBook = "9780000000071";

TEST_F(BookViewModelDemo, DownloadsRemovesAndDownloadsAgainAsTheLibraryDrivesIt)
{
  const auto model = shown(largeBook);
  EXPECT_EQ(describe(model->downloadState().value()), "cloud") << "the first showing reads the state";
  ASSERT_TRUE(model->coverItem().value()) << "and loads the cover";
  EXPECT_TRUE(model->coverItem().value()->isPortrait);
  Observed seen(model);

  model->openOrDownload();
  settle();
  EXPECT_EQ(services.posts, std::vector<std::string>{"BookDownloadWasRequestedNotification 9780000000057"});
  ASSERT_GE(seen.progress.size(), 3u);
  EXPECT_EQ(seen.progress.front(), 0.0f);
  EXPECT_TRUE(std::ranges::is_sorted(seen.progress));
  EXPECT_EQ(seen.states.back(), "device");
  EXPECT_EQ(seen.calls, std::vector<std::string>{"success 9780000000057"});
  EXPECT_TRUE(model->isBookOnDevice());

  model->openOrDownload();
  EXPECT_EQ(seen.calls.back(), "open 9780000000057") << "a book on the device opens";

  services.posts.clear();
  model->removeDownload();
  EXPECT_EQ(services.posts, std::vector<std::string>{"BookRemovedFromDeviceNotification 9780000000057"});
  ASSERT_EQ(services.events.size(), 1u);
  EXPECT_EQ(services.events[0].first, "book_delete");
  EXPECT_EQ(services.events[0].second, (AnalyticsParameters{{"zpid", std::string(largeBook)}}));
  EXPECT_EQ(describe(model->downloadState().value()), "cloud");
  EXPECT_FALSE(model->book()->isDownloaded());

  model->openOrDownload();
  settle();
  EXPECT_EQ(seen.calls.back(), "success 9780000000057") << "downloaded again";
  EXPECT_TRUE(model->book()->isDownloaded());
}

TEST_F(BookViewModelDemo, CancellingHalfWayLeavesTheBookInTheCloud)
{
  // At once, before the first step of the download, and half-way.
  for (const double after : {0.0, 1.0}) {
    const auto model = shown(largeBook);
    Observed seen(model);
    model->openOrDownload();
    VirtualScheduler::current().advance(after);
    ASSERT_TRUE(model->isDownloading());
    model->openOrDownload();
    EXPECT_EQ(services.posts.back(), "BookDownloadCanceledNotification 9780000000057");
    EXPECT_TRUE(model->isDownloading()) << "the state settles when the download gives control back";
    settle();
    EXPECT_EQ(seen.states.back(), "cloud");
    EXPECT_TRUE(seen.calls.empty()) << "neither the success callback nor the failure placeholder";
    EXPECT_TRUE(seen.errors.empty()) << "a cancel is no failure";
    EXPECT_FALSE(partialFiles());
    EXPECT_FALSE(model->book()->isDownloaded());
    services.posts.clear();
  }
}

TEST_F(BookViewModelDemo, ADownloadCancelledWhileItWaitsReportsNoError)
{
  const auto mock = std::make_shared<MockBook>(false, nullptr);
  mock->asyncDownload = []() -> Task<> {
    auto wait = Task<>::sleep(100);
    co_await wait;
  };
  const auto model = std::make_shared<BookViewModel>(mock);
  model->setActive(true);
  Observed seen(model);
  model->openOrDownload();
  VirtualScheduler::current().advance(1.0);
  ASSERT_TRUE(model->isDownloading());
  model->openOrDownload();
  settle();
  EXPECT_FALSE(model->isDownloading());
  EXPECT_TRUE(seen.errors.empty()) << "a cancel is no failure";
}

TEST_F(BookViewModelDemo, ASecondRequestJoinsTheRunningDownload)
{
  const auto model = shown(largeBook);
  Observed seen(model);
  const auto first = spawn([](Model book) -> Task<> { co_await book->downloadAsset(); }, model);
  VirtualScheduler::current().advance(0.5);
  const auto second = spawn([](Model book) -> Task<> { co_await book->downloadAsset(); }, model);
  VirtualScheduler::current().advance(0.1);
  EXPECT_FALSE(second.isFinished()) << "the second request waits for the first";
  settle();
  EXPECT_TRUE(first.isFinished());
  EXPECT_TRUE(second.isFinished());
  EXPECT_EQ(services.posts.size(), 1u) << "one download";
  EXPECT_EQ(seen.calls, std::vector<std::string>{"success 9780000000057"});
}

TEST_F(BookViewModelDemo, AFailingDownloadIsReportedOnceAndCanBeTriedAgain)
{
  const auto model = shown(failingBook);
  Observed seen(model);
  const auto expectedTitle = String::format(NSLocalizedString("book_download_failed_msg"), model->getTitle());
  for (int attempt = 1; attempt <= 2; ++attempt) {
    model->openOrDownload();
    settle();
    ASSERT_EQ(seen.errors.size(), static_cast<std::size_t>(attempt));
    EXPECT_EQ(seen.errors.back(), (ErrorMessage{expectedTitle, "Download interrupted"}));
    EXPECT_EQ(services.events.size(), static_cast<std::size_t>(attempt));
    EXPECT_EQ(services.events.back().first, "book_download_error");
    EXPECT_EQ(services.events.back().second,
              (AnalyticsParameters{{"zpid", std::string(failingBook)},
                                   {"code", std::int64_t{503}},
                                   {"description", std::string("Download interrupted")}}));
    EXPECT_EQ(seen.states.back(), "cloud");
    EXPECT_EQ(services.posts.size(), static_cast<std::size_t>(attempt)) << "each attempt is a new download";
  }
  EXPECT_NE(expectedTitle.find(model->getTitle()), std::string::npos);
  EXPECT_FALSE(partialFiles());
}

TEST_F(BookViewModelDemo, AMeteredNetworkConsultsTheUsersChoice)
{
  struct Case {
    const char* name;
    std::optional<DefaultsValue> allowed;
    bool downloads;
    bool asks;
    bool refuses;
  };
  const std::vector<Case> cases = {
      {"allowed", DefaultsValue(true), true, false, false},
      {"refused", DefaultsValue(false), false, false, true},
      {"not decided", std::nullopt, false, true, false},
      {"not a Boolean", DefaultsValue(std::string("yes")), false, true, false},
  };
  services.expensive = true;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const auto model = shown("9780000000033");
    Observed seen(model);
    services.posts.clear();
    model->userDefaults().set(test.allowed, BookViewModel::allowCellularDownloadKey);
    model->openOrDownload();
    settle();
    EXPECT_EQ(!services.posts.empty(), test.downloads);
    EXPECT_EQ(model->book()->isDownloaded(), test.downloads);
    EXPECT_EQ(std::ranges::count(seen.calls, "ask"), test.asks ? 1 : 0);
    ASSERT_EQ(seen.errors.size(), test.refuses ? 1u : 0u);
    if (test.refuses) {
      EXPECT_EQ(seen.errors[0].title,
                "Download failed.\nNo internet connection.\nPlease connect to a network and try again.");
      EXPECT_EQ(seen.errors[0].description,
                "You have disabled book downloads via cellular data.  Feel free to re-enable using the Settings "
                "App.");
    }
    if (!test.downloads) {
      EXPECT_EQ(seen.states, (std::vector<std::string>{"cloud", "cloud"}))
          << "the state is kept, and published again for the views that showed a download coming";
    }
    model->removeDownload();
  }
}

TEST_F(BookViewModelDemo, FavouritesComeFromTheFavouritesCollection)
{
  const auto favourite = std::make_shared<BookViewModel>(demo.book("9780000000019"));
  const auto other = std::make_shared<BookViewModel>(demo.book("9780000000026"));
  favourite->refreshFavoriteStateInBackground();
  other->refreshFavoriteStateInBackground();
  settle();
  EXPECT_TRUE(favourite->isFavorite().value());
  EXPECT_FALSE(other->isFavorite().value());
  other->addToFavorites();
  favourite->removeFromFavorites();
  EXPECT_EQ(services.posts, (std::vector<std::string>{"AddBookToFavoritesNotification 9780000000026",
                                                      "RemoveBookFromFavoritesNotification 9780000000019"}));
  EXPECT_FALSE(other->isFavorite().value()) << "the library view model makes the change";
}

TEST_F(BookViewModelDemo, TheOpenCountIsKeptPerBookOfTheAccount)
{
  const auto model = std::make_shared<BookViewModel>(demo.book("9780000000019"));
  const auto other = std::make_shared<BookViewModel>(demo.book("9780000000026"));
  EXPECT_EQ(model->bookOpenCount(), 0);
  model->setBookOpenCount(5);
  EXPECT_EQ(model->bookOpenCount(), 5);
  EXPECT_EQ(std::make_shared<BookViewModel>(demo.book("9780000000019"))->bookOpenCount(), 5);
  EXPECT_EQ(other->bookOpenCount(), 0);
}

TEST_F(BookViewModelDemo, TheDownloadObservableCompletesWithoutAnElement)
{
  const auto model = shown(largeBook);
  Observed seen(model);
  int elements = 0;
  bool completed = false;
  auto subscription = model->downloadObservable().subscribe([&](const Unit&) { ++elements; }, [](std::exception_ptr) {},
                                                            [&] { completed = true; });
  settle();
  EXPECT_TRUE(completed);
  EXPECT_EQ(elements, 0);
  EXPECT_TRUE(model->book()->isDownloaded());

  model->removeDownload();
  auto abandoned = model->downloadObservable().subscribe([](const Unit&) {});
  VirtualScheduler::current().advance(0.5);
  abandoned.dispose();
  settle();
  EXPECT_TRUE(model->book()->isDownloaded()) << "disposing stops the wait, not the download";
}

// A book whose cover loads answer from a script: an image of a size, none, or a failure.
class ScriptedCoverBook : public MockBook {
public:
  using Answer = std::variant<std::pair<int, int>, std::monostate, LexivaneError>;

  ScriptedCoverBook() : MockBook(false, nullptr) {}

  Task<ImageResult> loadCover(std::int32_t) override
  {
    ++loads;
    const auto answer = answers.front();
    answers.pop_front();
    co_await Task<>::sleep(0.1);
    if (const auto* failure = std::get_if<LexivaneError>(&answer))
      throw *failure;
    if (const auto* size = std::get_if<std::pair<int, int>>(&answer))
    {
      const auto png = pngOf(size->first, size->second);
      co_return JQImage::decode(JQImage::Bytes(png.begin(), png.end()));
    }
    co_return nullptr;
  }

  std::deque<Answer> answers;
  int loads = 0;
};

std::optional<BookCoverItem> coverOf(const Model& model)
{
  return awaitTask(model->loadCoverItem());
}

TEST(BookViewModelCover, IsLoadedOnceAndKept)
{
  Services services;
  const auto book = std::make_shared<ScriptedCoverBook>();
  book->answers = {std::pair(60, 90)};
  const auto model = std::make_shared<BookViewModel>(book);
  model->setActive(true);
  model->setActive(false);
  model->setActive(true);
  const auto first = spawn([](Model m) -> Task<std::optional<BookCoverItem>> { co_return co_await m->loadCoverItem(); }, model);
  const auto second = coverOf(model);
  ASSERT_TRUE(second);
  EXPECT_EQ(first.result(), second) << "callers during the load share it";
  EXPECT_EQ(model->coverItem().value(), second);
  EXPECT_EQ(coverOf(model), second);
  EXPECT_EQ(book->loads, 1);
  EXPECT_TRUE(services.events.empty());
}

TEST(BookViewModelCover, AFailureIsTriedAgainAMissingCoverNever)
{
  Services services;
  const auto book = std::make_shared<ScriptedCoverBook>();
  book->answers = {LexivaneError::taskFailed(JQTaskErrorDomainEnum{}, 7, "cover unreadable"), std::monostate{}};
  const auto model = std::make_shared<BookViewModel>(book);
  EXPECT_FALSE(coverOf(model));
  ASSERT_EQ(services.events.size(), 1u);
  EXPECT_EQ(services.events[0].first, "nonFatal");
  EXPECT_FALSE(coverOf(model)) << "tried again: the book has none";
  EXPECT_FALSE(coverOf(model));
  EXPECT_EQ(book->loads, 2) << "a book without a cover is not asked again";
  EXPECT_EQ(services.events.size(), 1u);
}

TEST(BookViewModelCover, IsPortraitWhenNarrowerThanTall)
{
  Services services;
  for (const auto& [width, height, portrait] : {std::tuple(600, 900, true), {900, 600, false}, {800, 800, false}}) {
    const auto book = std::make_shared<ScriptedCoverBook>();
    book->answers = {std::pair(width, height)};
    const auto cover = coverOf(std::make_shared<BookViewModel>(book));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->isPortrait, portrait) << width << "x" << height;
    EXPECT_EQ(JQImage::decode(cover->pngData)->getWidth(), width);
  }
}

std::shared_ptr<MockBook> bookWith(const std::function<void(JQBookMetadata::Fields&)>& change = {})
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "id-1";
  if (change)
    change(fields);
  return std::make_shared<MockBook>(false, std::make_shared<JQBookMetadata>(std::move(fields)));
}

TEST(BookViewModelTexts, EditionOrdinalsFormatsAndResourceKinds)
{
  Services services;
  const std::vector<std::pair<int, std::optional<std::string>>> editions = {
      {0, std::nullopt},           {1, "1st Edition"},  {2, "2nd Edition"},  {3, "3rd Edition"},
      {4, "4th Edition"},          {11, "11th Edition"}, {12, "12th Edition"}, {13, "13th Edition"},
      {21, "21st Edition"},        {22, "22nd Edition"}, {23, "23rd Edition"}};
  for (const auto& [number, text] : editions)
    EXPECT_EQ(BookViewModel(bookWith([&](auto& f) { f.editionNumber = number; })).editionText(), text) << number;

  const std::vector<std::pair<int, std::optional<std::string>>> formats = {
      {0, "PDF"}, {1, "epub"}, {2, std::nullopt}, {5, std::nullopt}};
  for (const auto& [kind, name] : formats) {
    const auto book = bookWith();
    book->_contentKind = static_cast<JQContentKindEnum>(kind);
    EXPECT_EQ(BookViewModel(book).formatName(), name) << kind;
  }

  const std::vector<std::pair<std::string, std::vector<ResourceKind>>> kinds = {
      {"Online Resource", {}},
      {"Online Resource Bundle", {ResourceKind::eBook}},
      {"eBook", {ResourceKind::eBook}},
      {"online resource", {ResourceKind::eBook}}};
  for (const auto& [kind, expected] : kinds)
    EXPECT_EQ(BookViewModel(bookWith([&](auto& f) { f.kind = kind; })).resourceKinds(), expected) << kind;

  const BookViewModel described(bookWith([](auto& f) {
    f.title = "Tides, 2nd Edition";
    f.titleNoEdition = "Tides";
    f.author = "Ana Lima";
    f.publicationDate = "2020";
    f.publisher = "Shore";
  }));
  EXPECT_EQ(described.title(), "Tides, 2nd Edition");
  EXPECT_EQ(described.titleNoEdition(), "Tides");
  EXPECT_EQ(described.author(), "Ana Lima");
  EXPECT_EQ(described.publisher(), "Shore");
  EXPECT_EQ(described.publicationDate(), "2020");
}

TEST(BookViewModelTexts, ABookWithoutMetadataHasEmptyTexts)
{
  Services services;
  const BookViewModel model(std::make_shared<MockBook>(false, nullptr));
  EXPECT_EQ(model.title(), "");
  EXPECT_EQ(model.author(), "");
  EXPECT_EQ(model.titleNoEdition(), "");
  EXPECT_EQ(model.publisher(), std::nullopt);
  EXPECT_EQ(model.publicationDate(), std::nullopt);
  EXPECT_EQ(model.editionText(), std::nullopt);
  EXPECT_EQ(model.resourceKinds(), std::vector<ResourceKind>{ResourceKind::eBook});
}

TEST(BookViewModelActions, ABookNeverShownOpensWhenItIsOnTheDevice)
{
  Services services;
  const auto model = std::make_shared<BookViewModel>(bookWith());
  std::static_pointer_cast<MockBook>(model->book())->_isDownloaded = true;
  Observed seen(model);
  model->openOrDownload();
  settle();
  EXPECT_EQ(seen.calls, std::vector<std::string>{"open id-1"});
  EXPECT_TRUE(services.posts.empty()) << "no download of a book already on the device";
  model->setActive(true);
  settle();
  EXPECT_EQ(seen.states, (std::vector<std::string>{"none", "device"})) << "the state is read once";
}

TEST(BookViewModelActions, UnboundCallbacksReportThemselves)
{
  Services services;
  const auto model = std::make_shared<BookViewModel>(bookWith());
  const auto issues = withExpectedIssues(2, [&] {
    model->onDownloadFailure();
    model->onAskUserToDownloadWithCellularData(model);
  });
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].message.rfind("Unimplemented", 0), 0u) << issues[0].message;
  EXPECT_NE(issues[1].message.find("onAskUserToDownloadWithCellularData"), std::string::npos);
}

TEST(BookViewModelIdentity, ModelsOfOneBookAreEqual)
{
  Services services;
  const auto first = std::make_shared<BookViewModel>(bookWith([](auto& f) { f.bookIdentifier = "same"; }));
  const auto second = std::make_shared<BookViewModel>(bookWith([](auto& f) { f.bookIdentifier = "same"; }));
  const auto other = std::make_shared<BookViewModel>(bookWith([](auto& f) { f.bookIdentifier = "other"; }));
  EXPECT_NE(first.get(), second.get());
  EXPECT_TRUE(first->isEqual(second.get()));
  EXPECT_EQ(first->hash(), second->hash());
  EXPECT_FALSE(first->isEqual(other.get()));
  EXPECT_EQ(first->matches(*second), true);
}

TEST(BookViewModelDerived, AreMadeOnceAndShared)
{
  Services services;
  const auto model = std::make_shared<BookViewModel>(bookWith());
  const auto search = model->integratedBookSearchViewModel();
  ASSERT_TRUE(search);
  const auto toc = model->tableOfContentsViewModel();
  EXPECT_EQ(model->tableOfContentsViewModel(), toc);
  EXPECT_EQ(model->integratedBookSearchViewModel(), search);
  EXPECT_EQ(search->zpid(), "id-1");
  EXPECT_EQ(model->tableOfContentsViewModel2(), model->tableOfContentsViewModel2());
  EXPECT_EQ(model->figureListViewModel(), model->figureListViewModel());
  model->_integratedBookSearchViewModel = nullptr;
  EXPECT_NE(model->integratedBookSearchViewModel(), search);
  settle();
}

} // namespace

}  // namespace book_view_model_tests
