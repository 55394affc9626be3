#include "core/shared/viewmodels/BookmarkViewModel.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"

namespace {

JQBookLocation locationOf(const JQBookmarkCollection& collection, const JQBookmarkToken& token)
{
  return collection.getBookLocation(token).value_or(JQBookLocation());
}

} // namespace

BookmarkViewModel::BookmarkViewModel(std::shared_ptr<JQBookmarkCollection> collection, JQBookmarkToken token,
                                     std::shared_ptr<Book> book)
    : chapterTitle(book->chapterTitle(locationOf(*collection, token))),
      pageLabel(book->pageLabel(locationOf(*collection, token))), location(locationOf(*collection, token)),
      token(token), collection(std::move(collection)), book(std::move(book))
{
  formatCreatedDate();
}

void BookmarkViewModel::logBookmarkSelected() { logEvent(AnalyticsEvent::bookmark_select, {{"zpid", book->id()}}); }

void BookmarkViewModel::formatCreatedDate()
{
  const auto marked = collection->getMarkedDate(token);
  if (!marked)
    return;
  DateFormatter formatter;
  formatter.dateStyle = DateFormatter::Style::short_;
  formatter.timeStyle = DateFormatter::Style::short_;
  formatter.amSymbol = "AM";
  formatter.pmSymbol = "PM";
  formatter.dateFormat = "hh:mma";
  createdTime = formatter.string(*marked);
  formatter.dateFormat = "MM/dd/yy";
  createdDate = formatter.string(*marked);
}

std::optional<bool> BookmarkViewModel::matches(const RowIdentity& item) const
{
  const auto* other = dynamic_cast<const BookmarkViewModel*>(&item);
  return other ? std::optional<bool>(other->location.getCFI() == location.getCFI()) : std::nullopt;
}
