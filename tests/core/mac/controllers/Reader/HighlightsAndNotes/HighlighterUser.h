#pragma once

#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/reactive/CurrentValueSubject.h"

#include <memory>

// The user of the Highlights & Notes tab's tests and screens: the highlighters are the
// list `delivered` holds, the store is in memory and the date fixed. `delivered` must
// outlive the user.
inline std::shared_ptr<UserViewModel> userWithHighlighters(CurrentValueSubject<HighlighterList>& delivered)
{
  return withDependencies(
      [&](DependencyValues& values) {
        UserServiceClient service;
        service.observeHighlighters = [&delivered] { return delivered.eraseToAnyPublisher(); };
        setUserService(values, service);
        setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue());
        setDate(values, {.now = [] { return Date(1'800'000'000.0); }});
      },
      [] {
        auto made = std::make_shared<UserViewModel>();
        made->highlighterListViewModel();
        return made;
      });
}
