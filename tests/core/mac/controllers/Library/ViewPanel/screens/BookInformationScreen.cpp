// Shows the book information panel on the desktop it is given, for a book on the
// device and for a side-loaded one, its accessibility tab offline and for a
// side-loaded book, its declarative form and a feature-block tile; writes a picture of
// each in the light and in the dark appearance into the folder named by its one
// argument ("panel-device-light.png", "panel-sideloaded-dark.png",
// "claims-offline-light.png", "noclaims-dark.png", "info-light.png", "tile-light.png",
// ...).
// Prints where the parts the tests look at lie in the pictures (top-left origin), one
// "name x y width height" line each, and exits 0. Run by the tests under a virtual
// display.
#include "support/ScreenProgram.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookInfoView.h"
#include "core/mac/controllers/Library/ViewPanel/AccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/NoAccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/Library/ViewPanel/BookDetailsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "support/AccessibilityPages.h"
#include "support/CoverBook.h"


#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

std::shared_ptr<BookViewModel> book(const std::string& id, bool sideLoaded)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = "The Tides of the North Sea, 2nd Edition";
  fields.titleNoEdition = "The Tides of the North Sea";
  fields.editionNumber = 2;
  fields.author = "Ada Byron; Mary Somerville";
  fields.publisher = "Harbour Press";
  fields.publicationDate = "2021";
  fields.url = "https://books.example/" + id;
  auto mock = std::make_shared<CoverBook>(true, std::make_shared<JQBookMetadata>(fields), std::pair{300, 400});
  mock->_isSideLoaded = sideLoaded;
  auto model = std::make_shared<BookViewModel>(mock);
  model->downloadState() = DownloadState::bookOnDevice();
  return model;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  NSApplication::startLive(argc, argv);
  DependencyScope places{accessibilityPagesAt("https://a11y.example/panel")};
  registerUIKitScenes();
  registerLibraryPageScenes();

  const auto viewPanel = make<NSStoryboard>("ViewPanel");
  auto panelWindow = make<NSWindow>(NSRect{100, 0, 1000, 760});
  auto panel = instantiateControllerOrFail<ViewPanelViewController>(*viewPanel);
  panel->loadViewIfNeeded();
  panel->configureCloseButton(nullptr);
  panelWindow->setContentViewController(panel);
  panelWindow->makeKeyAndOrderFront({});

  const auto home = make<NSStoryboard>("Home");
  auto tileWindow = make<NSWindow>(NSRect{820, 0, 320, 170});
  auto tile = instantiateControllerOrFail<BlockViewController>(*home);
  tile->loadViewIfNeeded();
  tileWindow->setContentViewController(tile);
  tile->configure(FeatureBlocks::favorites);
  tileWindow->makeKeyAndOrderFront({});

  auto infoWindow = make<NSWindow>(NSRect{0, 0, 420, 700});
  const auto infoBook = book("9780000000026", false);
  auto info = make<NSHostingView>(std::make_shared<BookInfoView>(infoBook, nullptr, nullptr));
  info->setFrame(infoWindow->contentView()->bounds());
  infoWindow->contentView()->addSubview(info);
  infoWindow->makeKeyAndOrderFront({});

  const std::vector<std::pair<const char*, std::shared_ptr<BookViewModel>>> books{
      {"device", book("9780000000019", false)}, {"sideloaded", book("side-1", true)}};
  bool saved = true;
  // Each step runs on its own turn, a little after the one before: a new appearance
  // reaches the views on a later turn.
  std::vector<std::function<void()>> steps;
  auto look = [&](const char* name) {
    steps.push_back([name] {
      NSApp->setAppearance(NSAppearance::named(std::string(name) == "dark" ? NSAppearance::Name::darkAqua
                                                                            : NSAppearance::Name::aqua));
    });
  };
  auto capture = [&](NSWindow& window, std::string file) {
    steps.push_back([&window, &saved, &folder, file] {
      FrameCapture::of(window); // the layers take their colours for the appearance as they draw
      saved = FrameCapture::of(window).savePNG((folder + "/" + file + ".png").c_str()) && saved;
    });
  };
  for (const auto& [name, model] : books) {
    steps.push_back([&panel, model = model] { panel->showDetails(model, BookDetailTabType::info); });
    for (const char* appearance : {"light", "dark"}) {
      look(appearance);
      capture(*panelWindow, std::string("panel-") + name + "-" + appearance);
    }
    steps.push_back([&panel, prefix = std::string(name)] {
      const auto details = panel->bookDetailsViewController();
      printRect((prefix + "-body").c_str(), *panel->panelInfoView(), panel->panelInfoView()->bounds());
      printRect((prefix + "-remove").c_str(), *details->removeButton(), details->removeButton()->bounds());
      printRect((prefix + "-divider").c_str(), *details->bottomDividerLine(), details->bottomDividerLine()->bounds());
    });
  }
  // The accessibility tab: offline for a library book, and a side-loaded book's.
  const std::vector<std::pair<const char*, std::shared_ptr<BookViewModel>>> tabs{
      {"claims-offline", books[0].second}, {"noclaims", books[1].second}};
  steps.push_back([] { NetworkMonitor::shared().setSimulatedOffline(true); });
  for (const auto& [name, model] : tabs) {
    steps.push_back([&panel, model = model] { panel->showDetails(model, BookDetailTabType::other); });
    // The tab fades in over two seconds.
    for (int wait = 0; wait < 12; ++wait)
      steps.push_back([] {});
    for (const char* appearance : {"light", "dark"}) {
      look(appearance);
      capture(*panelWindow, std::string(name) + "-" + appearance);
    }
    steps.push_back([&panel, offline = std::string(name) == "claims-offline"] {
      if (offline) {
        const auto claims = panel->accessibilityClaimsViewController();
        printRect("offline-header", *claims->unavailableHeaderTextField(),
                  claims->unavailableHeaderTextField()->bounds());
        printRect("offline-retry", *claims->retryButton(), claims->retryButton()->bounds());
        return;
      }
      const auto none = panel->noAccessibilityClaimsViewController();
      printRect("noclaims-header", *none->headerTextField(), none->headerTextField()->bounds());
      printRect("noclaims-description", *none->descriptionTextField(), none->descriptionTextField()->bounds());
      printRect("noclaims-body", *panel->panelInfoView(), panel->panelInfoView()->bounds());
    });
  }
  for (const char* appearance : {"light", "dark"}) {
    look(appearance);
    capture(*infoWindow, std::string("info-") + appearance);
  }
  steps.push_back([&info] {
    printRect("info-body", *info, info->bounds());
    for (const auto& view : info->hostedView()->subviews())
      if (const auto button = std::dynamic_pointer_cast<PlainButton>(view);
          button && button->accessibilityLabel() == "Remove from Device")
        printRect("info-remove", *button, button->bounds());
  });
  for (const char* appearance : {"light", "dark"}) {
    look(appearance);
    capture(*tileWindow, std::string("tile-") + appearance);
  }
  steps.push_back([&tile] { printRect("tile", *tile->theView(), tile->theView()->bounds()); });

  runScreenSteps(steps, saved, true);
}
