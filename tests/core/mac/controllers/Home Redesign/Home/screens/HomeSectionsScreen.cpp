// Shows the home page's sections on the desktop it is given: the welcome banner, the
// recent activity row with two cards and its link, the library and the read-and-study
// feature rows and the study-feature side block; writes a picture of each in the light
// and in the dark appearance into the folder named by its one argument
// ("banner-light.png", "recent-dark.png", ...). Prints where the parts the tests look
// at lie in the pictures (top-left origin), one "name x y width height" line each, and
// exits 0. Run by the tests under a virtual display.
#include "support/ScreenProgram.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksViewController.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksView.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockView.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockViewController.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingView.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/util/UserState.h"
#include "platform/appkit/app/NSHostingView.h"
#include "core/mac/ui/views/BackgroundImageView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/library/JQLink.h"
#include "support/CoverBook.h"


#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

std::shared_ptr<BookViewModel> book(const std::string& id, const std::string& title, int edition, bool onDevice)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = title;
  fields.titleNoEdition = title;
  fields.editionNumber = edition;
  auto model = std::make_shared<BookViewModel>(
      std::make_shared<CoverBook>(onDevice, std::make_shared<JQBookMetadata>(fields), std::pair{220, 292}));
  model->downloadState() = onDevice ? DownloadState::bookOnDevice() : DownloadState::bookInCloud();
  return model;
}

template <class Controller>
std::shared_ptr<Controller> shown(NSStoryboard& storyboard, NSRect frame, std::shared_ptr<NSWindow>& window)
{
  window = make<NSWindow>(frame);
  auto controller = instantiateControllerOrFail<Controller>(storyboard);
  controller->loadViewIfNeeded();
  window->setContentViewController(controller);
  return controller;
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
  auto values = DependencyValues::current();
  values.set(NotificationCenterClient{.post = [](const std::string&, const NotificationObject&) {}});
  DependencyScope scope(values);
  registerUIKitScenes();
  registerLibraryPageScenes();

  auto model = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  auto library = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", true, false, "",
                                                      "", false, false, "ocean");
  library->libraryViewModel = model;
  auto menu = std::make_shared<BookOptionsMenuCoordinator>();
  library->unfilteredBooklist.onNext(LibraryCoordinator::BookList{
      book("b1", "The Tides of the North Sea", 2, true), book("b2", "A Field Guide to Lichens", 0, false),
      book("b3", "Third", 0, false)});

  const auto home = make<NSStoryboard>("Home");
  std::shared_ptr<NSWindow> bannerWindow, recentWindow, libraryRowWindow, studyRowWindow, sideWindow;
  auto banner = shown<OnBoardingViewController>(*home, {20, 20, 1000, 240}, bannerWindow);
  banner->configure(NSImage::imageNamed("home_icon"), "Welcome to Lexishelf!",
                    "Use your dashboard to quickly access your content, add new items to your library, jump back "
                    "into your last study session, and more!",
                    "View FAQs", 33, "Go to our frequently asked questions page in your browser");
  auto recent = shown<RecentActivityViewController>(*home, {20, 20, 1000, 300}, recentWindow);
  recent->configure(model, library, menu);
  auto libraryRow = shown<FeatureBlocksViewController>(*home, {20, 20, 1000, 290}, libraryRowWindow);
  libraryRow->configure(library, false, true, true, false);
  auto studyRow = shown<FeatureBlocksViewController>(*home, {20, 20, 1000, 290}, studyRowWindow);
  studyRow->configure(library, true, std::nullopt, std::nullopt, std::nullopt);
  auto side = shown<FeatureSideBlockViewController>(*home, {20, 20, 1000, 640}, sideWindow);
  side->configure(library);
  // The declarative forms, each in a window of its own.
  auto hosted = [](std::shared_ptr<DeclarativeView> root, NSRect frame) {
    auto window = make<NSWindow>(frame);
    auto host = make<NSHostingView>(std::move(root));
    host->setFrame({0, 0, frame.size.width, frame.size.height});
    window->setContentView(host);
    return window;
  };
  const auto declarativeBanner =
      hosted(std::make_shared<OnBoardingView>(std::make_shared<UserState>(), "Lexishelf"), {20, 20, 1000, 260});
  const auto declarativeRows = hosted(std::make_shared<FeatureBlocksView>(library, false, true, true, false,
                                                                          [](const UUID&) {}),
                                      {20, 20, 1000, 260});
  const auto declarativeSide = hosted(std::make_shared<FeatureSideBlockView>(library, [](const UUID&) {}),
                                      {20, 20, 1000, 700});
  const std::vector<std::pair<const char*, std::shared_ptr<NSWindow>>> windows{
      {"banner", bannerWindow},         {"recent", recentWindow},
      {"library-row", libraryRowWindow}, {"study-row", studyRowWindow},
      {"side", sideWindow},             {"banner-declarative", declarativeBanner},
      {"row-declarative", declarativeRows}, {"side-declarative", declarativeSide}};

  bool saved = true;
  // Each step runs on its own turn, a little after the one before: a new appearance
  // reaches the views on a later turn.
  std::vector<std::function<void()>> steps;
  for (const auto& [name, window] : windows) {
    steps.push_back([window = window] { window->makeKeyAndOrderFront({}); });
    for (const char* appearance : {"light", "dark"}) {
      steps.push_back([appearance] {
        NSApp->setAppearance(NSAppearance::named(std::string(appearance) == "dark" ? NSAppearance::Name::darkAqua
                                                                                   : NSAppearance::Name::aqua));
      });
      steps.push_back([&saved, &folder, window = window, file = std::string(name) + "-" + appearance] {
        FrameCapture::of(*window); // the layers take their colours for the appearance as they draw
        saved = FrameCapture::of(*window).savePNG((folder + "/" + file + ".png").c_str()) && saved;
      });
    }
    steps.push_back([window = window] { window->orderOut({}); });
  }
  steps.push_back([&] {
    printRect("banner-icon", *banner->homeIconView(), banner->homeIconView()->bounds());
    printRect("banner-card", *banner->innerView(), banner->innerView()->bounds());
    printRect("recent-first", *recent->firstCardView(), recent->firstCardView()->bounds());
    printRect("recent-second", *recent->secondCardView(), recent->secondCardView()->bounds());
    printRect("side-overlay", *side->sideBlockOverlayView(), side->sideBlockOverlayView()->bounds());
  });

  bannerWindow->makeKeyAndOrderFront({});
  runScreenSteps(steps, saved, false);
}
