#include "core/shared/viewmodels/ReaderViewModel.h"

void ReaderViewModel::bindNavigationEvents(const Observable<JQBookLocation>&, const Observable<void>&,
                                           const Observable<JQBookLocation>&)
{
}

void ReaderViewModel::bindScrubber(const Driver<float>&, const Driver<bool>&, const Driver<bool>&, const Driver<void>&,
                                   const Driver<void>&)
{
}

void ReaderViewModel::bindGoToPage(const Driver<std::string>&) {}
