#include "core/shared/viewmodels/BookmarkViewModel2.h"

#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"

BookmarkViewModel2::BookmarkViewModel2(std::shared_ptr<JQBookmarkCollection> collection, JQBookmarkToken token,
                                       std::shared_ptr<Book> book)
    : collection(std::move(collection)), token(token), book(std::move(book))
{
}

void BookmarkViewModel2::didMake()
{
  const std::weak_ptr<BookmarkViewModel2> weakSelf = std::static_pointer_cast<BookmarkViewModel2>(shared_from_this());
  didBecomeActive()
      .subscribe([weakSelf, book = book] {
        const auto self = weakSelf.lock();
        if (!self)
          return;
        const auto location = self->collection->getBookLocation(self->token);
        self->_chapterTitle.accept(book->chapterTitle(location));
        self->_label.accept(book->pageLabel(location));
      })
      .disposed(disposeBag());
}

const Driver<std::optional<std::string>>& BookmarkViewModel2::chapterTitle()
{
  if (!chapterTitle_)
    chapterTitle_ = _chapterTitle.asDriver();
  return *chapterTitle_;
}

const Driver<std::optional<std::string>>& BookmarkViewModel2::label()
{
  if (!label_)
    label_ = _label.asDriver();
  return *label_;
}
