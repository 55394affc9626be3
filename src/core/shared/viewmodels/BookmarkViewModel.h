#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "core/shared/analytics/AnalyticsLoggable.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookmarkToken.h"

#include <memory>
#include <string>

class Book;
class JQBookmarkCollection;

// One bookmark as the reader shows it: its chapter, page label, when it was made and
// where it is. The texts are read once, when the row is made. Main thread.
class BookmarkViewModel : public RxViewModel, public AnalyticsLoggable {
public:
  BookmarkViewModel(std::shared_ptr<JQBookmarkCollection> collection, JQBookmarkToken token,
                    std::shared_ptr<Book> book);

  virtual void logBookmarkSelected();
  // "hh:mma" and "MM/dd/yy" of the day the bookmark was made.
  virtual void formatCreatedDate();

  const std::string chapterTitle;
  std::string pageLabel;
  std::string createdDate;
  std::string createdTime;
  // A default location when the collection has none for the token.
  const JQBookLocation location;
  const JQBookmarkToken token;
  const std::shared_ptr<JQBookmarkCollection> collection;
  const std::shared_ptr<Book> book;
};
