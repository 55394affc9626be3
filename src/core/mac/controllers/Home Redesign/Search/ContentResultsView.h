#pragma once

#include "core/mac/controllers/Home Redesign/Search/DeclarativePlaceholderView.h"

// The book content found by a search, in the declarative search page; not built yet.
class ContentResultsView : public DeclarativePlaceholderView {
public:
  ContentResultsView() : DeclarativePlaceholderView("ContentResultsView") {}
};
