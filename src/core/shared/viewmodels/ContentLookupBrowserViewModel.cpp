#include "core/shared/viewmodels/ContentLookupBrowserViewModel.h"

#include "platform/foundation/MainThread.h"

// The hits of the request, when it carries them, are the ones to browse.
ContentLookupBrowserViewModel::ContentLookupBrowserViewModel(std::optional<BookSearchParms> parms)
    : bookSearchParms(std::move(parms)),
      _searchHits(bookSearchParms && bookSearchParms->searchHits ? *bookSearchParms->searchHits
                                                                  : std::vector<std::shared_ptr<SearchHitViewModelProtocol>>())
{
  assertMainThread("ContentLookupBrowserViewModel.init");
}
