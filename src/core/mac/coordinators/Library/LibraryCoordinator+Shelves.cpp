#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/foundation/MainThread.h"

void LibraryCoordinator::refreshFavorites()
{
  assertMainThread("LibraryCoordinator.refreshFavorites");
  if (const auto library = libraryViewModel.lock())
    library->_refreshFavorites.accept();
}
