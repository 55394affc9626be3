// A brand that sells nothing: the home page shows the explore hero where the store hero
// would stand. Runs in the brand-file program, whose resources folder a test may change:
// it takes the shipped resources beside a brand file with the store switched off.
#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/popups/BannerViewController.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/system/FakeDefaultApplicationRegistry.h"
#include "support/DataHome.h"
#include "support/TemporaryDirectory.h"
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

// The shipped resources, linked into this program's folder, with the brand file given.
void useResources(const nlohmann::json& brand)
{
  const fs::path bundle = Bundle::main().resourcePath();
  for (const auto& entry : fs::directory_iterator(LEXISHELF_RESOURCES_DIR)) {
    const auto name = entry.path().filename();
    if (name == "brand.json" || name == "Info.json" || fs::exists(fs::symlink_status(bundle / name)))
      continue;
    fs::create_symlink(entry.path(), bundle / name);
  }
  std::ofstream(bundle / "brand.json") << brand.dump(2);
}

TEST(StoreOffHome, TheExploreHeroStandsWhereTheStoreHeroWould)
{
  auto brand = nlohmann::json::parse(std::ifstream(fs::path(LEXISHELF_RESOURCES_DIR) / "brand.json"));
  brand["enable_shop_now"] = false;
  useResources(brand);

  DependencyScope clients{liveClients()};
  TemporaryDirectory home{"store-off"};
  DataHome dataHome{home.path() / "data"};
  ApplicationHarness harness{[] { prepareApplication(); }};
  fs::copy(LEXISHELF_RESOURCES_DIR "/demo-service", harness.framework().demoDirectory(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  DemoSignInPage::queueAccount("robin");
  harness.launch();
  FakeDefaultApplicationRegistry::shared().registered.reset();
  advance(5.0);

  const auto manager = WindowController::shared();
  ASSERT_TRUE(manager && manager->libraryCoordinator && manager->libraryCoordinator->containerCoordinator);
  const auto library = manager->libraryCoordinator;
  EXPECT_FALSE(library->shopNowEnabled);
  library->libraryViewModel.lock()->selectedTab = Tab::home;
  advance(0.5);
  auto& page = library->containerCoordinator->topViewController->homeViewController();
  const auto sections = page.homeVC()->itemVCs();
  const auto shows = [&](NSViewController& section) {
    return std::any_of(sections.begin(), sections.end(), [&](const auto& each) { return each.get() == &section; });
  };
  EXPECT_FALSE(shows(page.storeBannerViewController()));
  ASSERT_TRUE(shows(page.exploreBannerViewController()));
  page.exploreBannerViewController().storeButton()->takeAction();
  advance(0.5);
  EXPECT_EQ(library->libraryViewModel.lock()->selectedTab.value(), Tab::explore);
  harness.quit();
  fs::remove(fs::path(Bundle::main().resourcePath()) / "brand.json");
}

} // namespace
