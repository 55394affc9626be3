#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/viewer/ViewerPresentation.h"

#include <memory>

class Book;
class FixedLayoutBook;
class FixedLayoutViewer;

// The viewer's pages for a book that is not reflowable (a pre-paginated EPUB, a PDF):
// fixed pages at a scale or fitted to the view, one at a time or two facing, never a
// continuous scroll, and no text to resize.
class FixedLayoutPresentation final : public ViewerPresentation {
public:
  // Opens the book's pages on a worker. Throws BookOpenError: notOnDevice when its file
  // is not on the device, contentCorrupted when it cannot be read (a damaged PDF, a
  // container that breaks the reader's rules, no pages), other for a book that is not
  // the framework's.
  static Task<std::unique_ptr<ViewerPresentation>> make(std::shared_ptr<Book> book, Host& host);
  // The book's pages are fixed: a PDF, or an EPUB whose package is pre-paginated.
  static bool isFixedLayout(const Book& book);

  FixedLayoutPresentation(std::shared_ptr<FixedLayoutBook> pages, Host& host);
  ~FixedLayoutPresentation() override;

  std::shared_ptr<NSView> view() override;
  void start(const JQBookLocation& location) override;
  std::optional<JQBookLocation> currentLocation() const override;
  bool canShow(const JQBookLocation& location) const override;
  void navigate(const JQBookLocation& location) override;
  bool hasNextPage() const override;
  bool hasPreviousPage() const override;
  void nextPage() override;
  void previousPage() override;
  void viewDidResize() override;
  void setSearchTerm(const std::string& term) override;

  bool isReflowable() const override { return false; }
  bool canScale() const override { return true; }
  double scale() const override;
  void setScale(double scale) override;
  double minScale() const override;
  double maxScale() const override;
  bool canFitToWidth() const override { return true; }
  bool canFitToHeight() const override { return true; }
  void fitToWidth() override;
  void fitToHeight() override;
  bool isFitToWidth() const override;
  bool isFitToHeight() const override;
  bool canSetFacingPages() const override;
  bool preferFacingPages() const override;
  void setPreferFacingPages(bool prefer) override;
  bool canSetContinuousScroll() const override { return false; }
  bool continuousScroll() const override { return false; }
  void setContinuousScroll(bool) override {}

  FixedLayoutViewer& viewer() const { return *viewer_; }

private:
  Host& host_;
  Arrival arrival_ = Arrival::open;
  std::unique_ptr<FixedLayoutViewer> viewer_;
  std::shared_ptr<NSView> view_;
};
