// The tests of this program write and remove the brand file in the application's
// resources folder. CTest names the program's own folder; started by hand, the program
// would fall back to the source tree's resources and overwrite or delete the brand file
// there, so it names its own folder before any test runs.
#include <cstdlib>

namespace {

const bool ownResourcesFolder = [] { return ::setenv("LEXISHELF_RESOURCES", LEXISHELF_BRAND_TEST_BUNDLE, 0) == 0; }();

} // namespace
