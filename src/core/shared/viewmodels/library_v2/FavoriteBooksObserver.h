#pragma once

#include "platform/dependencies/Dependency.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorRelay.h"

#include <memory>

struct LibraryServiceClient;

// Turns the library service's category changes into one signal: the favourites
// changed. The signal replays, so a new subscriber hears it at once and fetches the
// favourites once on subscribing. Main thread.
class FavoriteBooksObserver {
public:
  static constexpr const char* favoritesCategoryName = "Favorites";

  FavoriteBooksObserver();
  ~FavoriteBooksObserver();
  FavoriteBooksObserver(const FavoriteBooksObserver&) = delete;
  FavoriteBooksObserver& operator=(const FavoriteBooksObserver&) = delete;

  const BehaviorRelay<void>& favoritesChanged() const { return favoritesChanged_; }

private:
  void observe();

  DEPENDENCY(LibraryServiceClient, libraryService_);
  BehaviorRelay<void> favoritesChanged_;
  // Notices that reach a task after the observer went do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>();
  Cancellables cancellables;
};
