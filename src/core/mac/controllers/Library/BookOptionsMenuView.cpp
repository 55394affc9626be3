#include "core/mac/controllers/Library/BookOptionsMenuView.h"

#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/declarative/MenuItemButton.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ResourceKind.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"

#include <algorithm>

BookOptionsMenuView::BookOptionsMenuView(std::shared_ptr<BookViewModel> viewModel,
                                         std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                         std::function<void()> dismiss)
    : BasicView(NSRect{0, 0, width, 100}), viewModel_(std::move(viewModel)),
      libraryViewModel_(std::move(libraryViewModel)), libraryCoordinator_(libraryCoordinator),
      dismiss_(std::move(dismiss))
{
}

void BookOptionsMenuView::didMake()
{
  BasicView::didMake();
  assertMainThread("BookOptionsMenuView.body");
  setBackgroundColor(paletteAllOnes());
  // A publication comes before the change: the menu is drawn again once it has been made.
  std::weak_ptr<BookOptionsMenuView> weakSelf = std::static_pointer_cast<BookOptionsMenuView>(shared_from_this());
  viewModel_->objectWillChange()
      .sink([weakSelf] {
        DispatchQueue::main().async([weakSelf] {
          if (const auto self = weakSelf.lock())
            self->redraw();
        });
      })
      .store(subscriptions_);
  redraw();
}

std::optional<DownloadState> BookOptionsMenuView::effectiveDownloadState() const
{
  const auto state = viewModel_->downloadState().value();
  if (state && state->kind == DownloadState::Kind::downloading && state->progress >= 1.0f)
    return DownloadState::bookOnDevice();
  return state;
}

std::string BookOptionsMenuView::primaryActionTitle() const
{
  const auto state = viewModel_->downloadState().value();
  if (!state || state->kind == DownloadState::Kind::bookInCloud)
    return NSLocalizedString("Download Book");
  if (state->kind == DownloadState::Kind::downloading && state->progress < 1.0f)
    return NSLocalizedString("Cancel Download");
  return NSLocalizedString("Open book");
}

void BookOptionsMenuView::dismissAndPerform(const std::function<void(BookViewModel&)>& operation)
{
  const auto model = viewModel_;
  if (dismiss_)
    dismiss_();
  operation(*model);
}

void BookOptionsMenuView::dismissThenLibrary(
    const std::function<void(LibraryCoordinator&, const std::shared_ptr<BookViewModel>&)>& call)
{
  const auto model = viewModel_;
  const auto library = libraryCoordinator_.lock();
  if (dismiss_)
    dismiss_();
  if (library)
    call(*library, model);
}

void BookOptionsMenuView::redraw()
{
  for (const auto& row : rows_)
    row->removeFromSuperview();
  rows_.clear();
  const auto kinds = viewModel_->resourceKinds();
  const bool eBook = std::find(kinds.begin(), kinds.end(), ResourceKind::eBook) != kinds.end();
  const auto state = effectiveDownloadState();
  const bool onDevice = state && state->kind == DownloadState::Kind::bookOnDevice;
  const bool sideLoaded = viewModel_->book() && viewModel_->book()->isSideLoaded();
  const std::weak_ptr<BookOptionsMenuView> weakSelf =
      std::static_pointer_cast<BookOptionsMenuView>(shared_from_this());
  const auto command = [weakSelf](std::function<void(BookOptionsMenuView&)> body) {
    return [weakSelf, body = std::move(body)] {
      if (const auto self = weakSelf.lock())
        body(*self);
    };
  };

  CGFloat y = verticalInset;
  const auto add = [&](const std::string& title, std::function<void()> action) {
    auto row = make<MenuItemButton>(title, title, std::move(action));
    row->setFrame({horizontalInset, y, width - 2 * horizontalInset, MenuItemButton::rowHeight});
    addSubview(row);
    rows_.push_back(row);
    y += MenuItemButton::rowHeight;
  };
  if (eBook) {
    add(primaryActionTitle(), command([](BookOptionsMenuView& self) {
          self.dismissAndPerform([](BookViewModel& book) { book.openOrDownload(); });
        }));
    y += gap;
    add(NSLocalizedString("Book Details"), command([](BookOptionsMenuView& self) {
          self.dismissThenLibrary([](LibraryCoordinator& library, const std::shared_ptr<BookViewModel>& book) {
            library.showBookDetails(book, nullptr);
          });
        }));
  }
  y += gap;
  if (viewModel_->isFavorite().value())
    add(NSLocalizedString("Remove from Favorites"), command([](BookOptionsMenuView& self) {
          self.dismissAndPerform([](BookViewModel& book) { book.removeFromFavorites(); });
        }));
  else
    add(NSLocalizedString("Add to Favorites"), command([](BookOptionsMenuView& self) {
          self.dismissAndPerform([](BookViewModel& book) { book.addToFavorites(); });
        }));
  if (eBook && onDevice && !sideLoaded)
    add(NSLocalizedString("Check for Book Updates"), command([](BookOptionsMenuView& self) {
          self.dismissThenLibrary([](LibraryCoordinator& library, const std::shared_ptr<BookViewModel>& book) {
            library.checkForBookUpdate(book, true);
          });
        }));
  if (eBook)
    add(NSLocalizedString("View Accessibility Claims"), command([](BookOptionsMenuView& self) {
          self.dismissThenLibrary([](LibraryCoordinator& library, const std::shared_ptr<BookViewModel>& book) {
            library.toggleBookDetails(book, nullptr, true);
          });
        }));
  if (eBook && onDevice)
    add(NSLocalizedString("Remove from Device"), command([](BookOptionsMenuView& self) {
          self.dismissThenLibrary([](LibraryCoordinator& library, const std::shared_ptr<BookViewModel>& book) {
            library.removeFromDevice(book);
          });
        }));
  setFrameSize({width, y + verticalInset});
}

std::vector<std::string> BookOptionsMenuView::rowTitles() const
{
  std::vector<std::string> titles;
  for (const auto& row : rows_)
    titles.push_back(row->title());
  return titles;
}
