#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"
#include "platform/lexivane/viewer/JQContentPoiPageBoundary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JQHighlightCollection;

// The viewer's points of interest for the margin: notes, question sets and page
// boundaries of the content the viewer has loaded, with its height and scroll position.
// The viewer tells it when the content was laid out again or scrolled and which
// highlights the book has; the geometry comes from the viewer's Source.
class ContentPointOfInterestSet final : public JQContentPointOfInterestSet,
                                        public std::enable_shared_from_this<ContentPointOfInterestSet> {
public:
  // The loaded content as the viewer lays it out, in content y (down from its top).
  class Source {
  public:
    struct Content {
      // Natural, without the bottom padding; with that padding, at least as far down as
      // the view shows.
      double height = 0;
      double scroll = 0; // content y at the top of the view
      std::vector<JQContentPoiPageBoundary> pages;
      // Changes when other content is loaded (another chapter, page or spread).
      std::vector<std::int64_t> key;
    };
    // A line of the loaded content: its top, its bottom and the page it is on.
    struct Line {
      double top = 0;
      double bottom = 0;
      std::int32_t page = 0;
      // Where an icon beside the line goes (the right of its text column).
      double iconX = 0;
    };
    virtual ~Source() = default;
    // None before the first layout.
    virtual std::optional<Content> content() const = 0;
    // The line holding the location; none when it is not in the loaded content.
    virtual std::optional<Line> line(const JQBookLocation& location) const = 0;
    // A location written as text (of a question set); none when the book has no such place.
    virtual std::optional<JQBookLocation> resolve(const std::string& text) const = 0;
    // Room below the loaded content, in points.
    virtual void setBottomPadding(double padding) = 0;
    // Scrolls the view so that its top shows that content y.
    virtual void scrollTo(double y) = 0;
  };

  // An icon drawn in the page (rendering style 1) for a note or a question set.
  struct Icon {
    enum class Kind { note, askwyn };
    Kind kind = Kind::note;
    std::int32_t id = 0; // of the highlight or the question set
    NSRect rect;         // in the view, y down from its top
    std::string lightColor;
    std::string darkColor;
  };
  static constexpr double iconSize = 18;

  explicit ContentPointOfInterestSet(std::unique_ptr<Source> source);
  ~ContentPointOfInterestSet() override;

  std::shared_ptr<JQObserverConnection>
  observeChanges(const std::shared_ptr<JQCallbackForContentPointsOfInterest>& callback) override;
  void setAskwynEnrichmentCollection(const std::shared_ptr<const JQAskwynEnrichmentCollection>& collection) override;
  void setAskwynEnrichmentStatusCollection(const std::shared_ptr<JQAskwynEnrichmentStatusCollection>& collection) override;
  void setScrollHeight(double height) override;
  void setScrollPos(double y) override;
  std::optional<JQContentPoiNote> notePoint(const JQHighlightToken& highlight) const override;

  // For the viewer.
  void setHighlights(const std::shared_ptr<JQHighlightCollection>& highlights);
  // The content was laid out again (false) or only scrolled (true).
  void contentChanged(bool scrolledOnly);
  double bottomPadding() const;
  // The icons of the notes and question sets of the content shown, where they are now.
  std::vector<Icon> icons() const;
  std::optional<Icon> iconAt(NSPoint viewPoint) const;
  // The viewer is going away: the content is gone, the margin is told nothing more.
  void detach();

private:
  struct State;
  std::unique_ptr<State> state_;
};
