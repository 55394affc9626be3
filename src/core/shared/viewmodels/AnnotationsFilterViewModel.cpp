#include "core/shared/viewmodels/AnnotationsFilterViewModel.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/JQHighlighter.h"

bool AnnotationsFilterViewModel::AnnotationsFilter::operator==(const AnnotationsFilter& other) const
{
  if (withNotes_ || other.withNotes_)
    return withNotes_ == other.withNotes_;
  if (!highlighter_ || !other.highlighter_)
    return highlighter_ == other.highlighter_;
  return *highlighter_ == *other.highlighter_;
}

AnnotationsFilterViewModel::AnnotationsFilterViewModel(std::shared_ptr<HighlighterListViewModel> highlighterListViewModel)
    : highlighterListViewModel_(std::move(highlighterListViewModel))
{
}

Task<> AnnotationsFilterViewModel::filterByHighlighter(std::shared_ptr<JQHighlighter> highlighter)
{
  assertMainThread("AnnotationsFilterViewModel::filterByHighlighter");
  // Test and assignment in one step: no other change can come between them.
  const auto& current = filter.value();
  const bool same = current && !current->isHighlightsWithNotes() && current->highlighterValue() && highlighter &&
                    current->highlighterValue()->getGUID() == highlighter->getGUID();
  if (same)
    filter = std::nullopt;
  else
    filter = AnnotationsFilter::highlighter(std::move(highlighter));
  co_return;
}

void AnnotationsFilterViewModel::filterByNotes()
{
  assertMainThread("AnnotationsFilterViewModel::filterByNotes");
  filter = AnnotationsFilter::highlightsWithNotes();
}

void AnnotationsFilterViewModel::clearFilter()
{
  assertMainThread("AnnotationsFilterViewModel::clearFilter");
  filter = std::nullopt;
}
