#pragma once

#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookViewModel;
class UserMenuViewModel;

enum class ShelfType { myLibrary, favorites };

// The shelves' default onboarding actions: each writes its line to standard output and
// does nothing else.
void printShelfActionLine(const std::string& text);
void myLibraryOnboardingAction();
void favoritesOnboardingAction();

// One shelf page of the library window (My Library or Favorites): its books as the
// library model publishes them, the updating flag, and the texts, keys and actions of
// its empty state and onboarding banner. Main thread.
class ShelfViewModel : public ObservableObject {
public:
  using BookList = std::vector<std::shared_ptr<BookViewModel>>;

  struct Config {
    std::string title;
    ShelfType shelfType = ShelfType::myLibrary;
    std::string hasDismissedOnboardingViewKey;
    std::string emptyShelfTitle;
    std::string emptyShelfBody1;
    // Empty: no second line.
    std::string emptyShelfBody2;
    std::string emptyShelfActionButtonTitle;
    std::function<void()> emptyShelfActionButtonAction;
    std::string onboardingTitle;
    std::string onboardingBody1;
    std::string onboardingActionButtonTitle;
    std::string onboardingActionButtonA11yTitle;
    std::vector<std::string> onboardingActionButtonA11yInputLabels;
    std::string onboardingImage;
    std::function<void()> onboardingActionButtonAction;

    static Config myLibrary();
    static Config favorites();
  };

  // A shelf without a user menu makes its own.
  ShelfViewModel(Config config, const Observable<std::optional<BookList>>& books,
                 std::shared_ptr<UserMenuViewModel> userMenuViewModel, const Observable<bool>& libraryUpdating);
  ~ShelfViewModel();
  ShelfViewModel(const ShelfViewModel&) = delete;
  ShelfViewModel& operator=(const ShelfViewModel&) = delete;

  // None until the first list arrives.
  Published<std::optional<BookList>> books{this, std::nullopt};
  Published<bool> libraryUpdating{this, false};
  const Config config;
  const std::shared_ptr<UserMenuViewModel> userMenuViewModel;
  Published<bool> shouldShowOnboarding{this, false};
  Published<std::shared_ptr<BookViewModel>> bookNeedingVoiceOverFocus{this, nullptr};

  std::function<void()> onShowFAQs;
  std::function<void()> onShowLearnMore;

private:
  // Last, so that the subscriptions end before the members they write.
  Cancellables cancellables;
};
