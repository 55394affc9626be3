#pragma once

#include "core/mac/controllers/Home Redesign/Search/DeclarativePlaceholderView.h"

// The note shown when only some of a search's results could be found, in the declarative search page; not built yet.
class PartialSearchResultsNullView : public DeclarativePlaceholderView {
public:
  PartialSearchResultsNullView() : DeclarativePlaceholderView("PartialSearchResultsNullView") {}
};
