#pragma once

#include "core/mac/controllers/Home Redesign/Search/DeclarativePlaceholderView.h"

// The titles found by a search, in the declarative search page; not built yet.
class TitleResultsView : public DeclarativePlaceholderView {
public:
  TitleResultsView() : DeclarativePlaceholderView("TitleResultsView") {}
};
