#pragma once

#include "platform/foundation/Task.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>

class HighlighterListViewModel;
class JQHighlighter;

// The one filter that the Highlights & Notes tab applies to its list. Not saved: every
// new model starts with none. Every operation publishes, repeats included. Main thread.
class AnnotationsFilterViewModel final : public ObservableObject {
public:
  // The highlights of one highlighter, or those that carry a note.
  class AnnotationsFilter {
  public:
    static AnnotationsFilter highlighter(std::shared_ptr<JQHighlighter> highlighter)
    {
      return AnnotationsFilter(std::move(highlighter), false);
    }
    static AnnotationsFilter highlightsWithNotes() { return AnnotationsFilter(nullptr, true); }

    // The highlighter of a highlighter filter; none for the notes filter.
    const std::shared_ptr<JQHighlighter>& highlighterValue() const { return highlighter_; }
    bool isHighlightsWithNotes() const { return withNotes_; }
    // Highlighter filters compare their highlighters as the framework does.
    bool operator==(const AnnotationsFilter& other) const;

  private:
    AnnotationsFilter(std::shared_ptr<JQHighlighter> highlighter, bool withNotes)
        : highlighter_(std::move(highlighter)), withNotes_(withNotes)
    {
    }
    std::shared_ptr<JQHighlighter> highlighter_;
    bool withNotes_;
  };

  explicit AnnotationsFilterViewModel(std::shared_ptr<HighlighterListViewModel> highlighterListViewModel = nullptr);

  Published<std::optional<AnnotationsFilter>> filter{this, std::nullopt};

  // The highlighter already in force (same GUID) clears the filter; any other sets it.
  Task<> filterByHighlighter(std::shared_ptr<JQHighlighter> highlighter);
  // Sets the notes filter; it does not toggle.
  void filterByNotes();
  void clearFilter();

private:
  std::shared_ptr<HighlighterListViewModel> highlighterListViewModel_;
};
