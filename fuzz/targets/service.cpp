// The demo service's description (service.json in a copy of the shipped folder, so that
// the books and pages it names exist) and the record the library keeps of a downloaded
// book's package, read back from a store that may be damaged.
#include "support/FuzzInput.h"

#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoServiceError.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string serviceFolder()
{
  static const std::string folder = [] {
    const auto copy = fs::path(FuzzInput::folder()) / "service";
    fs::copy(fs::path(LEXISHELF_RESOURCES_DIR) / "demo-service", copy, fs::copy_options::recursive);
    return copy.string();
  }();
  return folder;
}

void readService(const std::uint8_t* data, std::size_t size)
{
  const auto folder = serviceFolder();
  FuzzInput::asFile(data, size, "service/service.json");
  try {
    auto service = DemoService::load(folder);
    for (const auto& [getter, entry] : service.locations())
      (void)service.locationAddress(getter);
    for (const auto& book : service.books()) {
      (void)service.bookFile(book);
      (void)service.coverFile(book.id);
      (void)service.raiseBookVersion(book.id);
      for (const auto& account : service.accounts())
        (void)service.addBookToAccount(account.id, book.id);
    }
  } catch (const DemoServiceError&) {
  }
}

// The package record as the library reads it back: what it accepts, the reader may
// index by (the cover's spine item) and writes again as the same record.
void readPackageRecord(const std::uint8_t* data, std::size_t size)
{
  const auto package = PackageInfo::fromJson(FuzzInput::text(data, size));
  if (!package)
    return;
  const auto spineSize = static_cast<std::int64_t>(package->spine.size());
  if (package->coverSpineIndex < -1 || package->coverSpineIndex >= spineSize)
    std::abort();
  const auto again = PackageInfo::fromJson(package->toJson());
  if (!again || again->toJson() != package->toJson())
    std::abort();
}

} // namespace

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  (void)serviceFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  readService(data, size);
  readPackageRecord(data, size);
  return 0;
}
