#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ResourceKind.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr CGFloat rowHeight = 22;
constexpr CGFloat rowBorder = 12;
constexpr CGFloat listInset = 6;
constexpr CGFloat rowInset = 16;

std::string firstRowTitle(const std::optional<DownloadState>& state)
{
  const DownloadState value = state.value_or(DownloadState::bookInCloud());
  switch (value.kind) {
  case DownloadState::Kind::bookInCloud:
    return NSLocalizedString("Download Book");
  case DownloadState::Kind::downloading:
    return NSLocalizedString(value.progress < 1.0f ? "Cancel Download" : "Open book");
  case DownloadState::Kind::bookOnDevice:
    return NSLocalizedString("Open book");
  }
  return {};
}

struct Row {
  std::string title;
  std::function<void()> command;
};

} // namespace

BookOptionsMenuCoordinator::BookOptionsMenuCoordinator() = default;
BookOptionsMenuCoordinator::~BookOptionsMenuCoordinator() = default;

void BookOptionsMenuCoordinator::configure(const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                                           const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  libraryViewModel_ = libraryViewModel;
  libraryCoordinator_ = libraryCoordinator;
}

NSStoryboard& BookOptionsMenuCoordinator::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

NoScrollStackViewController& BookOptionsMenuCoordinator::stackViewController()
{
  if (!stackViewController_) {
    stackViewController_ = instantiateControllerOrFail<NoScrollStackViewController>(commonStoryboard());
    stackViewController_->loadViewIfNeeded();
    stackViewController_->setVerticalInsets(0);
    const auto stack = stackViewController_->stackView();
    stack->setSpacing(0);
    stack->setEdgeInsets({listInset, 0, listInset, 0});
  }
  return *stackViewController_;
}

void BookOptionsMenuCoordinator::showMenu(const std::shared_ptr<BookViewModel>& book,
                                          const std::shared_ptr<NSView>& sourceView,
                                          const std::weak_ptr<PopupsWillCloseProtocol>& willCloseDelegate)
{
  assertMainThread("BookOptionsMenuCoordinator.showMenu");
  if (!book)
    return;
  // The favourites row shows the service's answer of now.
  spawn(
      [](std::weak_ptr<BookOptionsMenuCoordinator> weakSelf, std::shared_ptr<BookViewModel> book,
         std::shared_ptr<NSView> sourceView, std::weak_ptr<PopupsWillCloseProtocol> delegate) -> Task<> {
        co_await book->refreshFavoriteState();
        DispatchQueue::main().async([weakSelf, book, sourceView, delegate] {
          const auto self = weakSelf.lock();
          if (!self)
            return;
          self->presentMenu(sourceView, delegate, book);
          self->focusFirstItem();
        });
      },
      weak_from_this(), book, sourceView, willCloseDelegate);
}

void BookOptionsMenuCoordinator::presentMenu(const std::shared_ptr<NSView>& sourceView,
                                             const std::weak_ptr<PopupsWillCloseProtocol>& willCloseDelegate,
                                             const std::shared_ptr<BookViewModel>& bookViewModel)
{
  assertMainThread("BookOptionsMenuCoordinator.presentMenu");
  if (!bookViewModel)
    return;
  const auto resourceKinds = bookViewModel->resourceKinds();
  subscriptions_.clear();
  willCloseDelegate_.reset();
  bookViewModel_ = bookViewModel;
  if (currentPopup_)
    currentPopup_->close();
  auto& list = stackViewController();
  list.removeAllItems();
  lastTitle_.reset();
  const auto state = bookViewModel->downloadState().value().value_or(DownloadState::bookInCloud());
  buildMenuItems(resourceKinds, state, sourceView);

  const NSSize size = fittingListSize();
  std::optional<NSPoint> origin = sourceView ? popupOriginUnder(*sourceView, size) : std::nullopt;
  if (!origin)
    origin = NSPoint{windowlessAnchor.x, windowlessAnchor.y - size.height - 38 - 40};
  const auto listView = list.view();
  listView->setFrame({listView->frame().origin, size});

  currentPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::noTitleBar,
                                                 std::static_pointer_cast<NSViewController>(stackViewController_),
                                                 NSLocalizedString("More Options"));
  currentPopup_->willCloseDelegate = std::static_pointer_cast<PopupsWillCloseProtocol>(shared_from_this());
  willCloseDelegate_ = willCloseDelegate;
  currentPopup_->showAt(*origin);
  if (const auto window = listView->window())
    window->setContentSize(size);

  if (std::find(resourceKinds.begin(), resourceKinds.end(), ResourceKind::eBook) == resourceKinds.end())
    return;
  // The menu keeps the height of its showing, unless the rebuilt rows need more (a
  // finished download adds two); the width follows every rebuild.
  const CGFloat height = size.height;
  const std::weak_ptr<BookOptionsMenuCoordinator> weakSelf = shared_from_this();
  const std::weak_ptr<NSView> weakSource = sourceView;
  bookViewModel->downloadState()
      .publisher()
      .sink([weakSelf, weakSource, resourceKinds, height](const std::optional<DownloadState>& value) {
        const auto self = weakSelf.lock();
        if (!self)
          return;
        self->buildMenuItems(resourceKinds, value.value_or(DownloadState::bookInCloud()), weakSource.lock());
        const NSSize fitting = self->fittingListSize();
        self->resizeMenu({fitting.width, std::max(height, fitting.height)});
      })
      .store(subscriptions_);
}

NSSize BookOptionsMenuCoordinator::fittingListSize() const
{
  const auto stack = stackViewController_->stackView();
  const NSSize fitting = stack->fittingSize();
  // The list stands 40 points shorter than it fits, as long as every row still shows.
  CGFloat rows = 2 * listInset;
  for (const auto& item : stackViewController_->itemVCs())
    rows += item->view()->fittingSize().height;
  return {fitting.width + 24, std::max(fitting.height - 40, rows)};
}

void BookOptionsMenuCoordinator::resizeMenu(NSSize size)
{
  const auto listView = stackViewController_->view();
  listView->setFrameSize(size);
  if (const auto window = listView->window())
    window->setContentSize(size);
}

void BookOptionsMenuCoordinator::buildMenuItems(const std::vector<ResourceKind>& resourceKinds,
                                                const std::optional<DownloadState>& downloadState,
                                                const std::shared_ptr<NSView>& sourceView)
{
  const auto book = bookViewModel_.lock();
  if (!book)
    return;
  const bool eBook = std::find(resourceKinds.begin(), resourceKinds.end(), ResourceKind::eBook) != resourceKinds.end();
  const std::string first = firstRowTitle(downloadState);
  if (eBook) {
    if (lastTitle_ && *lastTitle_ == first)
      return;
    lastTitle_ = first;
  }
  auto& list = stackViewController();
  list.removeAllItems();

  const bool opens = first == NSLocalizedString("Open book");
  const bool sideLoaded = book->book() && book->book()->isSideLoaded();
  const bool onDevice = downloadState && downloadState->kind == DownloadState::Kind::bookOnDevice;
  const std::weak_ptr<BookOptionsMenuCoordinator> weakSelf = shared_from_this();
  const std::weak_ptr<BookViewModel> weakBook = book;
  const std::weak_ptr<NSView> weakSource = sourceView;
  // Every command runs with the coordinator alive, after the menu has closed.
  const auto command = [weakSelf](std::function<void(BookOptionsMenuCoordinator&)> body) {
    return [weakSelf, body = std::move(body)] {
      const auto self = weakSelf.lock();
      if (!self)
        return;
      self->closeMenu();
      body(*self);
    };
  };

  std::vector<Row> rows;
  if (eBook) {
    rows.push_back({first, command([weakBook](BookOptionsMenuCoordinator& self) {
                      const auto model = weakBook.lock();
                      if (model && self.libraryCoordinator_.lock())
                        model->openOrDownload();
                    })});
    rows.push_back({NSLocalizedString("Book Details"), command([weakSource](BookOptionsMenuCoordinator& self) {
                      self.showBookDetails(weakSource.lock());
                    })});
  }
  if (book->isFavorite().value()) {
    rows.push_back({NSLocalizedString("Remove from Favorites"), command([](BookOptionsMenuCoordinator& self) {
                      if (const auto library = self.libraryCoordinator_.lock())
                        if (const auto model = self.bookViewModel_.lock())
                          library->toggleFavorite(model);
                    })});
  } else {
    rows.push_back({NSLocalizedString("Add to Favorites"), command([](BookOptionsMenuCoordinator& self) {
                      if (const auto model = self.bookViewModel_.lock())
                        model->addToFavorites();
                      DispatchQueue::main().asyncAfter(favoritesRefreshDelay,
                                                       [library = self.libraryCoordinator_] {
                                                         if (const auto coordinator = library.lock())
                                                           coordinator->refreshFavorites();
                                                       });
                    })});
  }
  if (eBook && opens && !sideLoaded) {
    rows.push_back({NSLocalizedString("Check for Book Updates"), command([](BookOptionsMenuCoordinator& self) {
                      const auto model = self.bookViewModel_.lock();
                      const auto library = self.libraryCoordinator_.lock();
                      if (model && library)
                        library->checkForBookUpdate(model, true);
                    })});
  }
  if (eBook && !sideLoaded) {
    rows.push_back({NSLocalizedString("View Accessibility Claims"),
                    command([weakSource](BookOptionsMenuCoordinator& self) {
                      self.showAccessibilityClaims(weakSource.lock());
                    })});
  }
  if (eBook ? opens : onDevice) {
    rows.push_back({NSLocalizedString("Remove from Device"), command([](BookOptionsMenuCoordinator& self) {
                      const auto model = self.bookViewModel_.lock();
                      const auto library = self.libraryCoordinator_.lock();
                      if (model && library)
                        library->removeFromDevice(model);
                    })});
  }

  const auto font = NSFont::systemFont(13);
  CGFloat width = 0;
  for (const auto& row : rows)
    width = std::max(width, NSAttributedString(row.title, {{NSAttributedString::Key::font, font}}).size().width);
  // Every row is as wide as the widest title with its borders needs, with the row's
  // 16-point insets either side.
  std::vector<std::shared_ptr<SingleButtonViewController>> items;
  CGFloat buttonWidth = std::ceil(width) + 2 * rowBorder;
  for (const auto& row : rows) {
    auto item = instantiateControllerOrFail<SingleButtonViewController>(commonStoryboard());
    item->loadViewIfNeeded();
    item->configure(row.title, row.title, nullptr, paletteBrightText(), rowBorder, paletteBrighterText(), font, {},
                    NSSize{buttonWidth + 2 * rowInset, rowHeight}, [command = row.command](const std::any&) { command(); });
    buttonWidth = std::max(buttonWidth, std::ceil(item->theButton()->titleWidth()));
    items.push_back(item);
  }
  for (const auto& item : items) {
    item->theButtonWidthConstraint()->setConstant(buttonWidth);
    NSLayoutConstraint::activate(
        {item->view()->widthAnchor().constraintGreaterThanOrEqualToConstant(buttonWidth + 2 * rowInset)});
    list.addItem(item);
  }
}

void BookOptionsMenuCoordinator::showBookDetails(const std::shared_ptr<NSView>& sourceView)
{
  const auto book = bookViewModel_.lock();
  const auto library = libraryCoordinator_.lock();
  if (book && library)
    library->showBookDetails(book, std::dynamic_pointer_cast<NSButton>(sourceView));
}

void BookOptionsMenuCoordinator::showAccessibilityClaims(const std::shared_ptr<NSView>& sourceView)
{
  const auto book = bookViewModel_.lock();
  const auto library = libraryCoordinator_.lock();
  if (book && library)
    library->toggleBookDetails(book, std::dynamic_pointer_cast<NSButton>(sourceView), true);
}

void BookOptionsMenuCoordinator::closeMenu()
{
  if (currentPopup_)
    currentPopup_->close();
}

void BookOptionsMenuCoordinator::focusFirstItem()
{
  const auto& items = stackViewController().itemVCs();
  if (items.empty())
    return;
  const auto first = std::dynamic_pointer_cast<SingleButtonViewController>(items.front());
  if (!first)
    return;
  DispatchQueue::main().async([first] { first->focusButton(); });
}

void BookOptionsMenuCoordinator::popupWillClose()
{
  if (const auto delegate = willCloseDelegate_.lock())
    delegate->popupWillClose();
}

std::vector<std::string> BookOptionsMenuCoordinator::rowTitles() const
{
  std::vector<std::string> titles;
  if (!stackViewController_)
    return titles;
  for (const auto& item : stackViewController_->itemVCs())
    if (const auto row = std::dynamic_pointer_cast<SingleButtonViewController>(item))
      titles.push_back(row->theButton()->title());
  return titles;
}
