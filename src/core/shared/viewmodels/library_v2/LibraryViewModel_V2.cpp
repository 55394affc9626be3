#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/dependencies/Dependency.h"

LibraryViewModel_V2::LibraryViewModel_V2() : updateAction([] { return Observable<void>::empty(); })
{
  DEPENDENCY(LibraryServiceClient, libraryService);
  libraryService_ = std::make_unique<LibraryServiceClient>(libraryService());
}

LibraryViewModel_V2::~LibraryViewModel_V2() = default;

const LibraryServiceClient& LibraryViewModel_V2::libraryService() const { return *libraryService_; }
