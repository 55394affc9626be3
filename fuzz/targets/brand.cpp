// The edition's brand file as the application reads it at start-up into its
// configuration, in a copy of the resources folder (so that the pictures and colours it
// names exist): a bad file is a clear error, a good one answers every reader.
#include "support/FuzzInput.h"

#include "core/mac/configuration/BrandConfigurationError.h"
#include "core/mac/configuration/JSONAppConfiguration.h"
#include "platform/foundation/Bundle.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const Bundle& bundle()
{
  static const Bundle copy = [] {
    const auto folder = fs::path(FuzzInput::folder()) / "bundle";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(LEXISHELF_RESOURCES_DIR))
      if (entry.path().filename() != "demo-service" && entry.path().filename() != "brand.json")
        fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
    return Bundle(folder.string());
  }();
  return copy;
}

} // namespace

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  (void)bundle();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const auto& resources = bundle();
  FuzzInput::asFile(data, size, "bundle/brand.json");
  try {
    const JSONAppConfiguration configuration("brand", resources);
    (void)configuration.readerBottomTabBarButtons();
    (void)configuration.readerLeftTabBarButtons();
    (void)configuration.libraryDefaultBookCover();
    (void)configuration.primaryColor();
    (void)configuration.themeColor1A();
    (void)configuration.brandColorTheme();
  } catch (const BrandConfigurationError&) {
  }
  return 0;
}
