#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/lexivane/books/JQBookmarkToken.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/ObservableObject.h"

#include <memory>
#include <optional>
#include <string>

class Book;
class JQBookmarkCollection;

// One bookmark of the workbook's own model. Its chapter title and page label are none
// until the view that shows it first becomes active, and are read again each time it
// does, so that a cached model costs nothing while it is not shown. Made with
// make<BookmarkViewModel2>(...). Main thread.
class BookmarkViewModel2 : public RxViewModel, public ObservableObject, public AnalyticsLoggable {
public:
  BookmarkViewModel2(std::shared_ptr<JQBookmarkCollection> collection, JQBookmarkToken token,
                     std::shared_ptr<Book> book);
  void didMake() override;

  const Driver<std::optional<std::string>>& chapterTitle();
  const Driver<std::optional<std::string>>& label();

  BehaviorRelay<std::optional<std::string>> _chapterTitle;
  BehaviorRelay<std::optional<std::string>> _label;
  const std::shared_ptr<JQBookmarkCollection> collection;
  const JQBookmarkToken token;
  const std::shared_ptr<Book> book;

private:
  std::optional<Driver<std::optional<std::string>>> chapterTitle_;
  std::optional<Driver<std::optional<std::string>>> label_;
};
