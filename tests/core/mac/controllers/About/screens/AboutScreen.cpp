// Shows the About window's content on the desktop it is given, its links carrying
// their addresses but the privacy policy's, which has none, and writes a picture of it in the light and in the dark appearance
// into the folder named by its one argument ("about-light.png", "about-dark.png").
// Prints where the parts the tests look at lie in the pictures (top-left origin), one
// "name x y width height" line each, and exits 0. Run by the tests under a virtual
// display.
#include "support/ScreenProgram.h"

#include "core/mac/controllers/About/AboutScenes.h"
#include "core/mac/controllers/About/AboutViewController.h"
#include "core/mac/controllers/About/AboutViewModel.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

DependencyValues pages()
{
  auto values = DependencyValues::current();
  LocationsClient client;
  const auto at = [](LocationsClient::Address address) {
    return [address]() -> Task<LocationsClient::Address> { co_return address; };
  };
  client.getTermsOfServiceUrl = at("https://legal.example/terms");
  // One page without an address: its link keeps its plain title.
  client.getPrivacyPolicyUrl = at(std::nullopt);
  client.getCookiesUrl = at("https://legal.example/cookies");
  values.set(client);
  return values;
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
  DependencyScope scope{pages()};
  registerUIKitScenes();
  registerAboutScenes();

  const auto storyboard = make<NSStoryboard>("About");
  auto about = std::dynamic_pointer_cast<AboutViewController>(storyboard->instantiateController("AboutViewController"));
  about->loadViewIfNeeded();
  about->configure(std::make_shared<AboutViewModel>(), {}, "Lexishelf", "7.3.1", "logo_sign_in");
  const NSRect content = about->view()->frame();
  auto window = make<NSWindow>(NSRect{100, 100, content.width(), content.height()});
  window->setContentViewController(about);
  window->makeKeyAndOrderFront({});

  bool saved = true;
  std::vector<std::function<void()>> steps;
  for (const char* look : {"light", "dark"}) {
    steps.push_back([look] {
      NSApp->setAppearance(NSAppearance::named(std::string(look) == "dark" ? NSAppearance::Name::darkAqua
                                                                            : NSAppearance::Name::aqua));
    });
    steps.push_back([&window, &saved, &folder, look] {
      FrameCapture::of(*window); // the layers take their colours for the appearance as they draw
      saved = FrameCapture::of(*window).savePNG((folder + "/about-" + look + ".png").c_str()) && saved;
    });
  }
  steps.push_back([&about] {
    printRect("name", *about->appNameTextField(), about->appNameTextField()->bounds());
    printRect("version", *about->appVersion(), about->appVersion()->bounds());
    printRect("icon", *about->appIcon(), about->appIcon()->bounds());
    printRect("terms", *about->tosButton(), about->tosButton()->bounds());
    printRect("privacy", *about->privacyButton(), about->privacyButton()->bounds());
    printRect("background", *about->view(), NSRect{0, 0, 12, 12});
  });
  runScreenSteps(steps, saved, true);
}
