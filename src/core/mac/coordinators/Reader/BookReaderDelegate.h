#pragma once

#include "platform/lexivane/viewer/JQBookReaderDelegate.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/PublishRelay.h"

#include <memory>

class ReaderViewModel;
class ViewerBookViewController;

// The reader's delegate of the viewer: turns the viewer's callbacks into streams. Made
// over the reader's view model (kept) and its viewer (not kept); so far it carries the
// places the viewer arrives at by navigation and by scrolling, empty places left out.
class BookReaderDelegate : public JQBookReaderDelegate {
public:
  BookReaderDelegate(std::shared_ptr<ReaderViewModel> readerViewModel,
                     const std::shared_ptr<ViewerBookViewController>& viewer);

  Observable<JQBookLocation> didNavigate() const { return didNavigate_; }
  Observable<JQBookLocation> didScroll() const { return didScroll_; }

  using JQBookReaderDelegate::didNavigate;
  using JQBookReaderDelegate::didScroll;
  void didNavigate(const std::optional<JQBookLocation>& location) override;
  void didScroll(const std::optional<JQBookLocation>& location) override;

  const std::shared_ptr<ReaderViewModel>& readerViewModel() const { return readerViewModel_; }
  std::shared_ptr<ViewerBookViewController> viewer() const { return viewer_.lock(); }

private:
  std::shared_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<ViewerBookViewController> viewer_;
  PublishRelay<JQBookLocation> didNavigate_;
  PublishRelay<JQBookLocation> didScroll_;
};
