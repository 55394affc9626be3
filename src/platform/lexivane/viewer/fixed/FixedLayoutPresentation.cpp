#include "platform/lexivane/viewer/fixed/FixedLayoutPresentation.h"

#include "platform/appkit/views/detail/NativeHostView.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/BookSource.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQContentKindEnum.h"
#include "platform/lexivane/viewer/BookOpenError.h"
#include "platform/lexivane/viewer/JQBookReaderDelegate.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutViewer.h"
#include "platform/lexivane/viewer/fixed/detail/FixedLayoutViewerWidget.h"

#include <QWidget>

#include <utility>

namespace {

std::shared_ptr<FixedLayoutBook> openPages(std::string bookId, std::string file, FixedLayoutBook::Format format)
{
  try {
    return FixedLayoutBook::open(bookId, file, format);
  } catch (const FixedLayoutBook::Unreadable&) {
    throw BookOpenError::contentCorrupted();
  }
}

} // namespace

Task<std::unique_ptr<ViewerPresentation>> FixedLayoutPresentation::make(std::shared_ptr<Book> book, Host& host)
{
  const auto jqBook = std::dynamic_pointer_cast<JQBook>(book);
  if (!jqBook)
    throw BookOpenError::other("The book is not one of the library's.");
  auto file = jqBook->installedFile();
  if (file.empty())
    throw BookOpenError::notOnDevice();
  const auto format = book->contentKind() == JQContentKindEnum::pdf ? FixedLayoutBook::Format::pdf
                                                                    : FixedLayoutBook::Format::prePaginatedEpub;
  auto opening = runOnWorker([bookId = book->id(), file = std::move(file), format] {
    return openPages(bookId, file, format);
  });
  auto pages = co_await opening;
  co_return std::make_unique<FixedLayoutPresentation>(std::move(pages), host);
}

bool FixedLayoutPresentation::isFixedLayout(const Book& book)
{
  if (book.contentKind() == JQContentKindEnum::pdf)
    return true;
  const auto* jqBook = dynamic_cast<const JQBook*>(&book);
  if (!jqBook)
    return false;
  const auto source = jqBook->source();
  return source->package && source->package->prePaginated;
}

FixedLayoutPresentation::FixedLayoutPresentation(std::shared_ptr<FixedLayoutBook> pages, Host& host) : host_(host)
{
  // The delegate is asked afresh each time: the application sets and replaces it.
  const auto delegate = [this] { return host_.presentationDelegate(); };
  FixedLayoutViewer::Callbacks callbacks;
  callbacks.didNavigate = [this](const JQBookLocation& location) { host_.presentationDidArrive(location, arrival_); };
  callbacks.didBlockNavigation = [delegate](const JQBookLocation& location) {
    if (const auto d = delegate())
      d->didBlockNavigation(location);
  };
  callbacks.fixedLayoutScaleDidChange = [delegate](double scale, bool isZoomedOut) {
    if (const auto d = delegate())
      d->fixedLayoutScaleDidChange(scale, isZoomedOut);
  };
  callbacks.currentPageSizeUpdated = [delegate](bool facing, double width, double height) {
    if (const auto d = delegate())
      d->currentPageSizeUpdated(facing, width, height);
  };
  // Both come from drawing a page.
  callbacks.onPageLoadFailed = [this](const JQBookLocation& location) {
    host_.presentationReport([location](JQBookReaderDelegate& d) { d.onPageLoadFailed(location, "The page cannot be shown."); });
  };
  callbacks.pageLoadComplete = [this] {
    host_.presentationReport([](JQBookReaderDelegate& d) { d.pageLoadComplete(); });
  };
  callbacks.didScrollToStartOfContent = [delegate] {
    if (const auto d = delegate())
      d->didScroll(true);
  };
  callbacks.didScrollToEndOfContent = [this, delegate] {
    if (const auto d = delegate())
      d->didScroll(true, !viewer_->hasPreviousPage());
  };
  callbacks.onUserSwipedPastLastPage = [delegate] {
    if (const auto d = delegate())
      d->onUserSwipedPastLastPage();
  };
  callbacks.onUserSwipedBeforeFirstPage = [delegate] {
    if (const auto d = delegate())
      d->onUserSwipedBeforeFirstPage();
  };
  viewer_ = std::make_unique<FixedLayoutViewer>(std::move(pages), std::move(callbacks));
}

FixedLayoutPresentation::~FixedLayoutPresentation() = default;

std::shared_ptr<NSView> FixedLayoutPresentation::view()
{
  if (!view_) {
    auto* widget = FixedLayoutViewerWidget::widget(*viewer_);
    view_ = ::make<detail::NativeHostView>(NSRect{}, std::unique_ptr<QWidget>(widget));
  }
  return view_;
}

void FixedLayoutPresentation::start(const JQBookLocation& location)
{
  // The view may have been laid out before the viewer started: take its size now.
  viewDidResize();
  arrival_ = Arrival::open;
  const auto& book = viewer_->book();
  viewer_->navigate(book->pageIndex(location) ? location : book->location(0));
}

std::optional<JQBookLocation> FixedLayoutPresentation::currentLocation() const
{
  return viewer_->currentLocation();
}

bool FixedLayoutPresentation::canShow(const JQBookLocation& location) const
{
  return viewer_->book()->pageIndex(location).has_value();
}

void FixedLayoutPresentation::navigate(const JQBookLocation& location)
{
  arrival_ = Arrival::navigation;
  viewer_->navigate(location);
}

bool FixedLayoutPresentation::hasNextPage() const
{
  return viewer_->hasNextPage();
}

bool FixedLayoutPresentation::hasPreviousPage() const
{
  return viewer_->hasPreviousPage();
}

void FixedLayoutPresentation::nextPage()
{
  arrival_ = Arrival::pageTurn;
  viewer_->nextPage();
}

void FixedLayoutPresentation::previousPage()
{
  arrival_ = Arrival::pageTurn;
  viewer_->previousPage();
}

void FixedLayoutPresentation::viewDidResize()
{
  // The widget follows its own size once shown (less its scroll bars); before that,
  // and for a view laid out while hidden, the view's bounds are the room.
  if (view_) {
    const auto bounds = view_->bounds();
    viewer_->setViewSize({bounds.size.width, bounds.size.height});
  }
}

void FixedLayoutPresentation::setSearchTerm(const std::string& term)
{
  viewer_->setSearchTerm(term);
}

double FixedLayoutPresentation::scale() const
{
  return viewer_->scale();
}

void FixedLayoutPresentation::setScale(double scale)
{
  viewer_->setScale(scale);
}

double FixedLayoutPresentation::minScale() const
{
  return FixedLayoutScale::minScale;
}

double FixedLayoutPresentation::maxScale() const
{
  return FixedLayoutScale::maxScale;
}

void FixedLayoutPresentation::fitToWidth()
{
  viewer_->fitToWidth();
}

void FixedLayoutPresentation::fitToHeight()
{
  viewer_->fitToHeight();
}

bool FixedLayoutPresentation::isFitToWidth() const
{
  return viewer_->isFitToWidth();
}

bool FixedLayoutPresentation::isFitToHeight() const
{
  return viewer_->isFitToHeight();
}

bool FixedLayoutPresentation::canSetFacingPages() const
{
  return viewer_->canSetFacingPages();
}

bool FixedLayoutPresentation::preferFacingPages() const
{
  return viewer_->preferFacingPages();
}

void FixedLayoutPresentation::setPreferFacingPages(bool prefer)
{
  viewer_->setPreferFacingPages(prefer);
}
