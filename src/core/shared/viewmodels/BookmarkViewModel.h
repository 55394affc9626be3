#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookmarkToken.h"

#include <memory>
#include <optional>
#include <string>

class Book;
class JQBookmarkCollection;

// One bookmark as the reader shows it: its chapter, page label, when it was made and
// where it is. The texts are read once, when the row is made. A list finds a bookmark's
// row again by the location text, since every notification brings new row models.
// Main thread.
class BookmarkViewModel : public RxViewModel, public AnalyticsLoggable, public RowIdentity {
public:
  BookmarkViewModel(std::shared_ptr<JQBookmarkCollection> collection, JQBookmarkToken token,
                    std::shared_ptr<Book> book);

  virtual void logBookmarkSelected();
  // "hh:mma" and "MM/dd/yy" of the day the bookmark was made.
  virtual void formatCreatedDate();
  std::optional<bool> matches(const RowIdentity& item) const override;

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
