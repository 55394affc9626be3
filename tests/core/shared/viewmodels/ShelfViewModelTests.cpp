#include "core/shared/viewmodels/ShelfViewModel.h"

#include "core/shared/viewmodels/UserMenuViewModel.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/reactive/PublishSubject.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

namespace {

TEST(ShelfViewModel, ShowsNoBooksUntilItsPublisherDeliversAndFollowsTheUpdatingFlag)
{
  PublishSubject<std::optional<ShelfViewModel::BookList>> books;
  PublishSubject<bool> updating;
  ShelfViewModel shelf(ShelfViewModel::Config::favorites(), books, nullptr, updating);
  EXPECT_FALSE(shelf.books.value().has_value());
  EXPECT_NE(shelf.userMenuViewModel, nullptr) << "a shelf without a menu makes its own";

  books.onNext(ShelfViewModel::BookList{});
  ASSERT_TRUE(shelf.books.value().has_value()) << "an empty list stays a list";
  EXPECT_TRUE(shelf.books.value()->empty());
  books.onNext(ShelfViewModel::BookList{bookViewModelOf("978-1")});
  EXPECT_EQ(shelf.books.value()->at(0)->bookid(), "978-1");

  updating.onNext(true);
  EXPECT_TRUE(shelf.libraryUpdating.value());
  updating.onNext(false);
  EXPECT_FALSE(shelf.libraryUpdating.value());
}

TEST(ShelfViewModel, EachShelfHasItsOwnTextsKeysAndImageAndSharesAGivenMenu)
{
  const auto menu = std::make_shared<UserMenuViewModel>();
  const ShelfViewModel mine(ShelfViewModel::Config::myLibrary(), Observable<std::optional<ShelfViewModel::BookList>>(),
                            menu, Observable<bool>());
  const ShelfViewModel favorites(ShelfViewModel::Config::favorites(),
                                 Observable<std::optional<ShelfViewModel::BookList>>(), menu, Observable<bool>());
  EXPECT_EQ(mine.userMenuViewModel, menu);
  EXPECT_EQ(mine.config.shelfType, ShelfType::myLibrary);
  EXPECT_EQ(favorites.config.shelfType, ShelfType::favorites);
  EXPECT_NE(mine.config.hasDismissedOnboardingViewKey, favorites.config.hasDismissedOnboardingViewKey)
      << "each banner is dismissed on its own";
  EXPECT_EQ(mine.config.onboardingImage, "house");
  EXPECT_EQ(favorites.config.onboardingImage, "heart");
  for (const auto* config : {&mine.config, &favorites.config})
    for (const auto& text : {config->title, config->emptyShelfTitle, config->emptyShelfBody1,
                             config->emptyShelfActionButtonTitle, config->onboardingBody1})
      EXPECT_EQ(text.find('_'), std::string::npos) << "a text, not its key: " << text;
}

TEST(ShelfViewModel, ItsCallbacksReportUntilTheScreensOwnerSetsThem)
{
  ShelfViewModel shelf(ShelfViewModel::Config::myLibrary(), Observable<std::optional<ShelfViewModel::BookList>>(),
                       nullptr, Observable<bool>());
  EXPECT_EQ(withExpectedIssues(1, [&] { shelf.onShowFAQs(); }).size(), 1u);
  EXPECT_EQ(withExpectedIssues(1, [&] { shelf.onShowLearnMore(); }).size(), 1u);
}

} // namespace

namespace {

TEST(ShelfOnboardingActions, EachShelfsDefaultActionOnlyWritesItsLine)
{
  struct Case {
    ShelfViewModel::Config config;
    void (*named)();
    const char* line;
  };
  const Case cases[] = {
      {ShelfViewModel::Config::myLibrary(), myLibraryOnboardingAction, "my library is empty, learn more\n"},
      {ShelfViewModel::Config::favorites(), favoritesOnboardingAction, "favorites is empty, view FAQs\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    c.config.onboardingActionButtonAction();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    testing::internal::CaptureStdout();
    c.named();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << "the configuration's callback is the named one";
  }
}

} // namespace
