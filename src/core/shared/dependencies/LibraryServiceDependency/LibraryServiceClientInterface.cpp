#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"

#include "platform/dependencies/DependencyValues.h"

const LibraryServiceClient& libraryService(const DependencyValues& values)
{
  return values.get<LibraryServiceClient>();
}

void setLibraryService(DependencyValues& values, LibraryServiceClient client) { values.set(std::move(client)); }
