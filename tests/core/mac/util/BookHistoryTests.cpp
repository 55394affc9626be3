#include "core/mac/util/BookHistory.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "support/BookViewModelOf.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

namespace {

using Books = std::vector<std::shared_ptr<BookViewModel>>;

std::vector<std::string> idsOf(const Books& books)
{
  std::vector<std::string> ids;
  for (const auto& book : books)
    ids.push_back(book->bookid());
  return ids;
}

class BookHistoryTest : public testing::Test {
protected:
  std::shared_ptr<StorageEntity> entity(const std::string& name) { return session->appStorage()->getOrCreateChild(name); }

  DemoServiceFixture framework;
  std::shared_ptr<Session> session = framework.createSession();
  std::shared_ptr<BookViewModel> a = bookViewModelOf("A");
  std::shared_ptr<BookViewModel> b = bookViewModelOf("B");
  std::shared_ptr<BookViewModel> c = bookViewModelOf("C");
};

TEST_F(BookHistoryTest, BooksComeBackInTheOrderTheyWereFirstAdded)
{
  BookHistory history(entity("BookOpenHistoryEntity"), "BookOpenHistoryEntity");
  history.addBook("A");
  history.addBook("B");
  history.addBook("A");
  EXPECT_EQ(history.bookHistoryEntity->childCount(), 2);
  EXPECT_TRUE(history.orderedBooks().empty()) << "no candidates yet";

  history.books = Books{c, b, a};
  EXPECT_EQ(idsOf(history.orderedBooks()), (std::vector<std::string>{"A", "B"}));

  history.books = Books{b};
  EXPECT_EQ(idsOf(history.orderedBooks()), (std::vector<std::string>{"B"})) << "a book the library lacks is skipped";
  history.books = Books{a, b, bookViewModelOf("A")};
  EXPECT_EQ(idsOf(history.orderedBooks()), (std::vector<std::string>{"B"})) << "an ambiguous book is skipped";
}

TEST_F(BookHistoryTest, TheFocusedBookAndTwoListsApart)
{
  BookHistory open(entity("BookOpenHistoryEntity"), "BookOpenHistoryEntity");
  BookHistory recent(entity("BookRecentHistoryEntity"), "BookRecentHistoryEntity");
  EXPECT_EQ(open.focusedItemISBN(), "");
  open.bookHistoryEntity->setText("B", "BookOpenHistoryEntity_focusedItemISBN");
  EXPECT_EQ(open.focusedItemISBN(), "B");

  open.addBook("A");
  recent.addBook("C");
  open.books = recent.books = Books{a, b, c};
  EXPECT_EQ(idsOf(open.orderedBooks()), (std::vector<std::string>{"A"}));
  EXPECT_EQ(idsOf(recent.orderedBooks()), (std::vector<std::string>{"C"}));
}

TEST_F(BookHistoryTest, WithoutAnEntityNothingIsKept)
{
  BookHistory history(nullptr, "BookOpenHistoryEntity");
  history.addBook("A");
  history.books = Books{a};
  EXPECT_TRUE(history.orderedBooks().empty());
  EXPECT_EQ(history.focusedItemISBN(), "");
}

} // namespace
