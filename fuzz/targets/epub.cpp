// An EPUB file as the library and the reader open it: the ZIP container, container.xml,
// the package document, every spine document, the navigation document and the NCX, and
// the package record the library keeps of it.
#include "support/FuzzInput.h"

#include "platform/lexivane/content/BookImages.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

#include <cstdlib>

namespace {

void readText(const std::string& file, const std::shared_ptr<const PackageInfo>& package)
{
  const auto book = BookTextReader::read(file, "fuzz", package);
  if (!book->navigation || book->spineCount() != static_cast<std::int32_t>(package->spine.size()))
    std::abort();
  const auto& navigation = *book->navigation;
  for (std::int32_t index = 0; index < book->spineCount(); ++index) {
    const auto start = book->location(index, 0);
    if (!start || !book->contains(*start) || book->parse(start->getCFI()) != start)
      std::abort();
    (void)navigation.entryAt(*start);
    (void)navigation.pageLabelAt(*start);
    (void)navigation.chapterTitleAt(*start);
  }
  for (const auto& entry : navigation.entries)
    if (entry.location && !book->contains(*entry.location))
      std::abort();
  for (const auto& page : navigation.pages)
    if (page.location && !book->contains(*page.location))
      std::abort();
}

void readCover(const std::string& file, const PackageInfo& package)
{
  if (package.coverImagePath.empty())
    return;
  ZipContainer container(file);
  std::vector<std::string> manifest;
  try {
    (void)BookImages::bytes(container, manifest, nullptr, package.coverImagePath, "fuzz");
  } catch (const LexivaneError&) {
  }
}

} // namespace

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const auto file = FuzzInput::asFile(data, size, "book.epub");
  try {
    const auto package = std::make_shared<const PackageInfo>(PackageReader::read(file));
    if (package->spine.empty() || package->coverSpineIndex < -1 ||
        package->coverSpineIndex >= static_cast<std::int32_t>(package->spine.size()))
      std::abort();
    // The record the library stores reads back as the same package.
    const auto stored = PackageInfo::fromJson(package->toJson());
    if (!stored || stored->toJson() != package->toJson())
      std::abort();
    readText(file, package);
    readCover(file, *package);
    (void)FixedLayoutBook::isPrePaginated(file);
  } catch (const ZipContainer::Damaged&) {
  }
  return 0;
}
