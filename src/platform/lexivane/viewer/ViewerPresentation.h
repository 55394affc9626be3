#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookTextRange.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JQBookReaderDelegate;
class NSView;

// What lays out and draws a book's pages inside the viewer: the reflowing layout of
// EPUB chapters, or fixed pages (a pre-paginated EPUB, a PDF). The viewer keeps the
// history, the last-position bookmark, the settings the application sets and the
// delegate; a presentation shows a place, turns pages and says where it is.
class ViewerPresentation {
public:
  enum class Arrival { open, navigation, pageTurn, scroll };

  // The viewer, as a presentation sees it.
  class Host {
  public:
    virtual ~Host() = default;
    // The presentation now shows this location: the first of its page or spread, the
    // top of the view when scrolling.
    virtual void presentationDidArrive(const JQBookLocation& location, Arrival how) = 0;
    // The viewer's delegate for everything else (loading, page size, scale); none when
    // there is none.
    virtual std::shared_ptr<JQBookReaderDelegate> presentationDelegate() const = 0;
    // Loading reports (indicator shown and hidden, a page that failed, the first page
    // drawn) go through here. Chapters and pages are laid out when first drawn, and a
    // delegate that changes views or opens an alert from inside a paint breaks the
    // paint, so the host delivers them on a later main-queue turn, in order.
    virtual void presentationReport(std::function<void(JQBookReaderDelegate&)> report) = 0;
  };

  virtual ~ViewerPresentation() = default;

  // The view the viewer shows; made once.
  virtual std::shared_ptr<NSView> view() = 0;
  // First display at that location; reports the arrival as Arrival::open.
  virtual void start(const JQBookLocation& location) = 0;
  virtual std::optional<JQBookLocation> currentLocation() const = 0;
  // Whether the location is a place of the book this presentation shows.
  virtual bool canShow(const JQBookLocation& location) const = 0;
  // Reports the arrival as Arrival::navigation.
  virtual void navigate(const JQBookLocation& location) = 0;
  // As navigate, for a place inside the text (a search hit): its line is shown whole,
  // with text above it to read it by.
  virtual void navigateShowingContext(const JQBookLocation& location) { navigate(location); }
  virtual bool hasNextPage() const = 0;
  virtual bool hasPreviousPage() const = 0;
  // Report Arrival::pageTurn; nothing at the ends.
  virtual void nextPage() = 0;
  virtual void previousPage() = 0;
  // Lays out again for the view's new size, keeping the location.
  virtual void viewDidResize() = 0;
  virtual void beginAnimatedResize() {}
  virtual void endAnimatedResize() { viewDidResize(); }
  // Draws the loading placeholder again (the delegate is asked for it).
  virtual void refreshPlaceholder() {}
  virtual void setScrollBarVisibility(bool /*hideVertical*/, bool /*hideHorizontal*/) {}
  // Marks every occurrence of the text where it is shown; "" clears.
  virtual void setSearchTerm(const std::string& /*term*/) {}

  virtual bool isReflowable() const = 0;
  virtual bool canScale() const { return false; }
  virtual double scale() const { return 1.0; }
  virtual void setScale(double /*scale*/) {}
  virtual double minScale() const { return 1.0; }
  virtual double maxScale() const { return 1.0; }
  virtual bool canFitToWidth() const { return false; }
  virtual bool canFitToHeight() const { return false; }
  virtual void fitToWidth() {}
  virtual void fitToHeight() {}
  virtual bool isFitToWidth() const { return false; }
  virtual bool isFitToHeight() const { return false; }
  virtual bool canSetFacingPages() const = 0;
  virtual bool preferFacingPages() const = 0;
  virtual void setPreferFacingPages(bool prefer) = 0;
  virtual bool canSetContinuousScroll() const = 0;
  virtual bool continuousScroll() const = 0;
  virtual void setContinuousScroll(bool continuous) = 0;

  // Rectangles of the view (its own coordinates, y down from its top) that show the
  // range now; empty when none of it is shown.
  virtual std::vector<NSRect> rectsForRange(const JQBookTextRange& /*range*/) const { return {}; }
  // The range's rectangles on the pages or chapters laid out in the view now, whole: a
  // line cut by the view's edge reaches past it.
  virtual std::vector<NSRect> wholeRectsForRange(const JQBookTextRange& range) const { return rectsForRange(range); }
  // Goes to the location so that its line shows between `top` and `bottom` of the view
  // (y down), below a little of what leads to it where the pages scroll; false when it
  // stays where it is (the page shown holds the location already), which arrives nowhere.
  virtual bool reveal(const JQBookLocation& location, double /*top*/, double /*bottom*/)
  {
    navigate(location);
    return true;
  }
};
