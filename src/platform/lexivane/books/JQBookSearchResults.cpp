#include "platform/lexivane/books/JQBookSearchResults.h"

#include "platform/lexivane/books/JQBookTextCollection.h"

bool JQBookSearchResults::hasTextHits() const
{
  return fields_.textHits && fields_.textHits->count() > 0;
}
