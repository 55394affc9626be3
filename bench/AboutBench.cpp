// Opening the About window: "first" as each About command does it, a new coordinator
// whose showing builds the scene, configures it, links its titles and shows it;
// "again" the same coordinator showing its built content once more in a new window. A
// modal script closes each showing at once. The baseline builds a plain window with the
// same labels, image and four buttons ("first") or puts the kept plain content in a new
// window ("again"), shown modally and closed by the same script.
#include "Baseline.h"

#include "core/mac/controllers/About/AboutScenes.h"
#include "core/mac/controllers/About/AboutViewModel.h"
#include "core/mac/coordinators/AboutCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

DependencyValues pages()
{
  auto values = DependencyValues::current();
  LocationsClient client;
  const auto at = [](std::string address) {
    return [address]() -> Task<LocationsClient::Address> { co_return address; };
  };
  client.getTermsOfServiceUrl = at("https://legal.example/terms");
  client.getPrivacyPolicyUrl = at("https://legal.example/privacy");
  client.getCookiesUrl = at("https://legal.example/cookies");
  values.set(client);
  return values;
}

std::shared_ptr<AboutCoordinator> makeCoordinator()
{
  return std::make_shared<AboutCoordinator>(std::make_shared<AboutViewModel>(), nullptr, "Lexishelf", "Lexishelf",
                                            "7.3.1", "logo_sign_in");
}

void showAndClose(AboutCoordinator& coordinator)
{
  ModalScripts::closeWindow();
  coordinator.start();
  VirtualScheduler::current().runUntilIdle();
}

// The same content the plainest way: a window of plain labels, an image and buttons.
std::shared_ptr<NSWindow> plainWindow()
{
  auto window = make<NSWindow>(NSRect{0, 0, 400, 440});
  auto& content = *window->contentView();
  auto image = make<NSImageView>(NSRect{152, 320, 96, 96});
  image->setImage(NSImage::imageNamed("logo_sign_in"));
  content.addSubview(image);
  const char* texts[] = {"Lexishelf", "Version 1.0.1", "Lexivane Version 7.3.1", "All rights reserved."};
  CGFloat y = 276;
  for (const char* text : texts) {
    auto label = NSTextField::labelWithString(text);
    label->setFrame({20, y, 360, 20});
    content.addSubview(label);
    y -= 24;
  }
  const char* links[] = {"Terms of Use", "Privacy Policy", "Cookie Policy", "Acknowledgements"};
  for (const char* link : links) {
    auto button = make<NSButton>(NSRect{80, y, 240, 30});
    button->setTitle(link);
    content.addSubview(button);
    y -= 36;
  }
  return window;
}

// Shown modally, as the About window is, and closed by the same script.
void showPlain(const std::shared_ptr<NSWindow>& window)
{
  ModalScripts::closeWindow();
  NSApp->runModal(window);
  VirtualScheduler::current().runUntilIdle();
}

struct Setup {
  Setup()
  {
    registerUIKitScenes();
    registerAboutScenes();
  }
  DependencyScope scope{pages()};
};

void BM_AboutFirst(benchmark::State& state)
{
  Setup setup;
  for (auto _ : state) {
    auto coordinator = makeCoordinator();
    showAndClose(*coordinator);
  }
  runBaseline(state, [] {
    auto window = plainWindow();
    showPlain(window);
  });
}
BENCHMARK(BM_AboutFirst)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AboutAgain(benchmark::State& state)
{
  Setup setup;
  auto coordinator = makeCoordinator();
  showAndClose(*coordinator);
  for (auto _ : state)
    showAndClose(*coordinator);
  const auto content = plainWindow()->contentView();
  // A new titled window around the kept content, as each showing makes one.
  runBaseline(state, [&content] {
    auto window = make<NSWindow>(NSRect{0, 0, 400, 440});
    window->setTitle("About Lexishelf");
    window->setContentView(content);
    showPlain(window);
    window->setContentView(make<NSView>(NSRect{0, 0, 400, 440}));
  });
}
BENCHMARK(BM_AboutAgain)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
