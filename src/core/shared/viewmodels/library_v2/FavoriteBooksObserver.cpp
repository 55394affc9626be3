#include "core/shared/viewmodels/library_v2/FavoriteBooksObserver.h"

#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/reactive/operators/ReceiveOnMain.h"

#include <iostream>

FavoriteBooksObserver::FavoriteBooksObserver()
    : favoritesChanged_(Unit{})
{
  observe();
}

FavoriteBooksObserver::~FavoriteBooksObserver() = default;

void FavoriteBooksObserver::observe()
{
  const std::weak_ptr<int> alive = alive_;
  auto relay = favoritesChanged_;
  cancellables.push_back(libraryService_()
                             .observeBookListCategoryChanged()
                             .receiveOnMain()
                             .sink([alive, relay](const std::shared_ptr<JQCategory>& category) {
                               if (alive.expired() || !category)
                                 return;
                               spawn(
                                   [](std::weak_ptr<int> alive, BehaviorRelay<void> relay,
                                      std::shared_ptr<JQCategory> category) -> Task<> {
                                     if (alive.expired())
                                       co_return;
                                     const auto name = category->getName();
                                     if (name == favoritesCategoryName)
                                       relay.accept();
                                     else
                                       std::cout << "Notification for unexpected category name: " << name
                                                 << std::endl;
                                     co_return;
                                   },
                                   alive, relay, category);
                             }));
}
