#pragma once

#include "platform/appkit/app/DeclarativeView.h"

#include <memory>
#include <optional>
#include <string>

class LibraryCoordinator;
class LibraryViewModel_V2;
class UserState;

// The declarative home page: the sections of the AppKit page, in its order and under its
// conditions, in a scroll view. It is evaluated anew when the library model or the user
// state announces a change, and when the coordinator sends a new book list (which
// neither announces). Focus entering the first feature blocks scrolls them into sight;
// focus entering the closing section centres it, both animated.
class HomeView : public DeclarativeView {
public:
  // The default animation's length.
  static constexpr double focusScrollDuration = 0.35;

  HomeView(std::shared_ptr<LibraryViewModel_V2> viewModel, std::shared_ptr<UserState> userState, std::string appBrand,
           std::shared_ptr<LibraryCoordinator> libraryCoordinator, std::optional<bool> hasExplore, bool askwynEnabled);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const std::shared_ptr<LibraryViewModel_V2> viewModel;
  const std::shared_ptr<UserState> userState;
  const std::string appBrand;
  const std::shared_ptr<LibraryCoordinator> libraryCoordinator;
  const std::optional<bool> hasExplore;
  const bool askwynEnabled;
};

// The texts of the home page's two heroes, shared by both forms of the page.
namespace HomeHeroes {
std::string storeHeader(bool tovarinStore);
std::string storeButtonTitle(bool tovarinStore);
std::string storeButtonHelp();
std::string exploreHeader();
std::string exploreDescription();
std::string exploreButtonTitle();
// Closes the information panel and opens the store's page in the browser.
void openStore(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
} // namespace HomeHeroes
