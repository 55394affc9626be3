#include "platform/lexivane/JQBookSearchResults.h"

#include "platform/lexivane/JQBookTextCollection.h"

bool JQBookSearchResults::hasTextHits() const
{
  return fields_.textHits && fields_.textHits->count() > 0;
}
