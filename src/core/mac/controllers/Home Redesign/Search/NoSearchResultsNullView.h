#pragma once

#include "core/mac/controllers/Home Redesign/Search/DeclarativePlaceholderView.h"

// The page after a search that found nothing, in the declarative search page; not built yet.
class NoSearchResultsNullView : public DeclarativePlaceholderView {
public:
  NoSearchResultsNullView() : DeclarativePlaceholderView("NoSearchResultsNullView") {}
};
