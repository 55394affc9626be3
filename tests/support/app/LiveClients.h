#pragma once

#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "platform/dependencies/DependencyScope.h"

// The clients a run of the application reaches, as the application has them: over the
// framework. Hold a DependencyScope of them for the length of a test.
inline DependencyValues liveClients()
{
  auto values = DependencyValues::current();
  setUserService(values, DependencyKey<UserServiceClient>::liveValue());
  setLocations(values, DependencyKey<LocationsClient>::liveValue());
  setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
  setLibraryService(values, DependencyKey<LibraryServiceClient>::liveValue());
  return values;
}
