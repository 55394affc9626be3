#pragma once

#include "platform/appkit/app/AdaptiveGridView.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/reactive/BehaviorSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;
class UserState;

// The declarative shelf page (My Library, or a named shelf such as Favorites): the
// toolbar, then the welcome banner, the title, the count of titles and a lazy grid of
// book cards, or the empty-shelf view when the shelf has no books. It is evaluated anew
// when the library model or the user state announces a change, and when the shelf's
// list sends (a new list alone is announced by neither).
class LibraryView : public DeclarativeView {
public:
  using BookList = std::vector<std::shared_ptr<BookViewModel>>;
  static constexpr CGFloat gridSpacing = 15;

  LibraryView(std::shared_ptr<LibraryViewModel_V2> viewModel, std::shared_ptr<UserState> userState,
              BehaviorSubject<std::optional<BookList>> bookList, std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
              std::shared_ptr<LibraryCoordinator> libraryCoordinator, std::string appBrand,
              std::optional<std::string> groupName, bool shopNowEnabled, std::vector<AdaptiveGridView::Columns> columns);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const std::shared_ptr<LibraryViewModel_V2> viewModel;
  const std::shared_ptr<UserState> userState;
  const BehaviorSubject<std::optional<BookList>> bookList;
  const std::shared_ptr<LibraryViewModel_V2> libraryViewModel;
  const std::shared_ptr<LibraryCoordinator> libraryCoordinator;
  const std::string appBrand;
  const std::optional<std::string> groupName;
  const bool shopNowEnabled;
  const std::vector<AdaptiveGridView::Columns> columns;
};
