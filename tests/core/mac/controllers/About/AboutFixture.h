#pragma once

#include "core/mac/controllers/About/AboutScenes.h"
#include "core/mac/controllers/About/AboutViewController.h"
#include "core/mac/controllers/About/AboutViewModel.h"
#include "core/mac/coordinators/AboutCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The three web pages as the locations client gives them: each address (none when it
// has none) after its own wait on the virtual clock, every request counted.
struct AboutPages {
  LocationsClient::Address terms = "https://legal.example/terms";
  LocationsClient::Address privacy = "https://legal.example/privacy";
  LocationsClient::Address cookies = "https://legal.example/cookies";
  double wait = 0;
};

class AboutTest : public testing::Test {
protected:
  void SetUp() override
  {
    registerUIKitScenes();
    registerAboutScenes();
    TestURLOpener::shared().reset();
  }

  void usePages(AboutPages pages)
  {
    auto values = DependencyValues::current();
    LocationsClient client;
    const auto endpoint = [this, wait = pages.wait](const char* name, LocationsClient::Address address) {
      return [this, wait, name, address]() -> Task<LocationsClient::Address> {
        ++requests[name];
        if (wait > 0)
          co_await Task<>::sleep(wait);
        co_return address;
      };
    };
    client.getTermsOfServiceUrl = endpoint("terms", pages.terms);
    client.getPrivacyPolicyUrl = endpoint("privacy", pages.privacy);
    client.getCookiesUrl = endpoint("cookies", pages.cookies);
    values.set(client);
    scope_.reset();
    scope_.emplace(values);
  }

  std::shared_ptr<AboutCoordinator> makeCoordinator(const std::string& brand = "Lexishelf Demo",
                                                    const std::string& icon = "logo_sign_in")
  {
    return std::make_shared<AboutCoordinator>(std::make_shared<AboutViewModel>(), nullptr, "Lexishelf", brand,
                                              "7.3.1", icon);
  }

  // Shows the window; `inside` runs while it is up, then the window closes.
  static void show(AboutCoordinator& coordinator, const std::function<void(NSWindow&, AboutViewController&)>& inside)
  {
    ModalScripts::push([&coordinator, inside](NSWindow& window) {
      inside(window, *coordinator.aboutViewController());
      if (window.isVisible())
        window.close();
    });
    coordinator.start();
  }

  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

  // A press as the mouse gives it: the single click lands one double-click interval on.
  static void click(BasicButton& button)
  {
    TestEvents::click(button, {button.bounds().midX(), button.bounds().midY()}, 1);
    advance(1);
  }

  static std::vector<std::string> opened()
  {
    std::vector<std::string> urls;
    for (const auto& url : TestURLOpener::shared().openedURLs())
      urls.push_back(url.absoluteString());
    return urls;
  }

  // The link a button's title carries, as text; none for a plain title.
  static std::optional<std::string> linkOf(const BasicButton& button)
  {
    const auto title = button.attributedTitle();
    if (title.length() == 0)
      return std::nullopt;
    const std::any link = title.attribute(NSAttributedString::Key::link, 0);
    if (const auto* text = std::any_cast<std::string>(&link))
      return *text;
    if (const auto* url = std::any_cast<URL>(&link))
      return url->absoluteString();
    return std::nullopt;
  }

  std::map<std::string, int> requests;

private:
  std::optional<DependencyScope> scope_;
};
