#include "core/shared/viewmodels/ShelfViewModel.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/UserMenuViewModel.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Localization.h"

#include <iostream>

void printShelfActionLine(const std::string& text) { std::cout << text << std::endl; }

void myLibraryOnboardingAction() { printShelfActionLine("my library is empty, learn more"); }

void favoritesOnboardingAction() { printShelfActionLine("favorites is empty, view FAQs"); }

ShelfViewModel::Config ShelfViewModel::Config::myLibrary()
{
  return {
      .title = NSLocalizedString("My Library"),
      .shelfType = ShelfType::myLibrary,
      .hasDismissedOnboardingViewKey = "hasDismissedMyLibraryViewOnboardingKey",
      .emptyShelfTitle = NSLocalizedString("Quickly Access Your Content"),
      .emptyShelfBody1 = NSLocalizedString("All items that you add to your account will show up here."),
      .emptyShelfBody2 = "",
      .emptyShelfActionButtonTitle = NSLocalizedString("LearnMore"),
      .emptyShelfActionButtonAction = [] {},
      .onboardingTitle = NSLocalizedString("Quickly Access Your Content"),
      .onboardingBody1 = NSLocalizedString("my_library_onboarding_banner_message"),
      .onboardingActionButtonTitle = NSLocalizedString("LearnMore"),
      .onboardingActionButtonA11yTitle = NSLocalizedString("LearnMore"),
      .onboardingActionButtonA11yInputLabels = {"More"},
      .onboardingImage = "house",
      .onboardingActionButtonAction = myLibraryOnboardingAction,
  };
}

ShelfViewModel::Config ShelfViewModel::Config::favorites()
{
  return {
      .title = NSLocalizedString("Favorites"),
      .shelfType = ShelfType::favorites,
      .hasDismissedOnboardingViewKey = "hasDismissedFavoritesViewOnboardingKey",
      .emptyShelfTitle = NSLocalizedString("empty_favorites_title"),
      .emptyShelfBody1 = NSLocalizedString("empty_favorites_body_1"),
      .emptyShelfBody2 = "",
      .emptyShelfActionButtonTitle = NSLocalizedString("View FAQs"),
      .emptyShelfActionButtonAction = [] {},
      .onboardingTitle = NSLocalizedString("empty_favorites_title"),
      .onboardingBody1 = NSLocalizedString("empty_favorites_body_1"),
      .onboardingActionButtonTitle = NSLocalizedString("View FAQs"),
      .onboardingActionButtonA11yTitle = NSLocalizedString("View FAQs"),
      .onboardingActionButtonA11yInputLabels = {"FAQs"},
      .onboardingImage = "heart",
      .onboardingActionButtonAction = favoritesOnboardingAction,
  };
}

ShelfViewModel::ShelfViewModel(Config config, const Observable<std::optional<BookList>>& books,
                               std::shared_ptr<UserMenuViewModel> userMenuViewModel,
                               const Observable<bool>& libraryUpdating)
    : config(std::move(config)),
      userMenuViewModel(userMenuViewModel ? std::move(userMenuViewModel) : std::make_shared<UserMenuViewModel>()),
      onShowFAQs(unimplementedCallback<>(DECLARATION("ShelfViewModel.onShowFAQs"))),
      onShowLearnMore(unimplementedCallback<>(DECLARATION("ShelfViewModel.onShowLearnMore")))
{
  cancellables.push_back(libraryUpdating.sink([this](bool updating) { this->libraryUpdating = updating; }));
  cancellables.push_back(books.sink([this](const std::optional<BookList>& list) { this->books = list; }));
}

ShelfViewModel::~ShelfViewModel() = default;
