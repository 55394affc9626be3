#pragma once

#include "core/shared/dependencies/AskwynServiceClient.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/SessionClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/dependencies/UserDataStoreClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "platform/dependencies/DependencyScope.h"

// What the sign-in screen and the account reach besides the user service, over the
// framework: the session, the service locations, the default notification centre, the
// network monitor and the study-question service.
inline void setSignInClients(DependencyValues& values)
{
  setSession(values, DependencyKey<SessionClient>::liveValue());
  setLocations(values, DependencyKey<LocationsClient>::liveValue());
  setNotificationCenter(values, DependencyKey<NotificationCenterClient>::liveValue());
  setNetworkMonitor(values, DependencyKey<NetworkMonitorClient>::liveValue());
  setAskwynService(values, DependencyKey<AskwynServiceClient>::liveValue());
}

// The clients a run of the application reaches, as the application has them: over the
// framework. Hold a DependencyScope of them for the length of a test.
inline DependencyValues liveClients()
{
  auto values = DependencyValues::current();
  setUserService(values, DependencyKey<UserServiceClient>::liveValue());
  setSignInClients(values);
  setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
  setLibraryService(values, DependencyKey<LibraryServiceClient>::liveValue());
  setTovarinUserStore(values, DependencyKey<TovarinUserStorageEntityClient>::liveValue());
  setUserDataStore(values, DependencyKey<UserDataStoreClient>::liveValue());
  return values;
}
