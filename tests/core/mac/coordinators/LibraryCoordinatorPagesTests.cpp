// The edition's web pages: the locations client's address, else the fallback, with the
// operation's debug line where it has one.
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Address = LocationsClient::Address;
using Operation = Task<> (LibraryCoordinator::*)();

// Every endpoint yields the same answer.
DependencyValues locationsAnswering(Address answer)
{
  auto values = DependencyValues::current();
  LocationsClient client;
  auto endpoint = [answer]() -> Task<Address> { co_return answer; };
  client.getStoreMainUrl = client.getStoreToolbarUrl = client.getSupportUrl = client.getContactSupportUrl =
      client.getAccessibilityStatementUrl = endpoint;
  values.set(client);
  return values;
}

struct Opened {
  std::vector<std::string> urls;
  std::vector<std::string> logLines;
};

Opened run(const Address& answer, const std::function<Task<>(LibraryCoordinator&)>& operation)
{
  DependencyScope scope(locationsAnswering(answer));
  const auto library = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", false, false,
                                                            "lexishelf", "", false, false, "ocean");
  TestURLOpener::shared().reset();
  LogCapture capture;
  (void)spawn([&operation, library]() -> Task<> {
    auto task = operation(*library);
    co_await task;
  });
  VirtualScheduler::current().runUntilIdle();
  Opened opened;
  for (const auto& url : TestURLOpener::shared().openedURLs())
    opened.urls.push_back(url.absoluteString());
  for (const auto& line : capture.lines())
    if (line.message.find("locations is nil") != std::string::npos)
      opened.logLines.push_back(line.function + " " + line.message);
  return opened;
}

TEST(LibraryCoordinatorPages, EachPageOpensItsAddressOrItsFallbackWithItsOwnLogLine)
{
  struct Case {
    const char* name;
    std::function<Task<>(LibraryCoordinator&)> operation;
    const char* fallback;
    const char* logLine;
  } cases[] = {
      {"store", [](LibraryCoordinator& l) { return l.showStore(false); },
       "https://store.libravo.com/?utm_source=libravonative&utm_medium=libravo", nullptr},
      {"help", [](LibraryCoordinator& l) { return l.showHelpInBrowser(); }, "https://support.libravo.com/hc/en-us",
       "showHelpInBrowser() showHelp locations is nil"},
      {"articles", [](LibraryCoordinator& l) { return l.showSupportArticlesInBrowser(); },
       "https://support.libravo.com/hc/en-us", "showSupportArticlesInBrowser() showHelp locations is nil"},
      {"e-mail", [](LibraryCoordinator& l) { return l.showEmailSupportInBrowser(); },
       "https://support.libravo.com/hc/en-us/requests/new",
       "showEmailSupportInBrowser() showEmailSupportInBrowser locations is nil"},
      {"accessibility", [](LibraryCoordinator& l) { return l.showAccessibilityStatementInBrowser(); },
       "https://accessibility.tovarin.com/hc/en-us/articles/"
       "22080464497559-Accessibility-Statement-for-the-Tovarin-Platform",
       nullptr},
  };
  for (const auto& c : cases) {
    const auto given = run(std::string("https://edition.example/page"), c.operation);
    EXPECT_EQ(given.urls, (std::vector<std::string>{"https://edition.example/page"})) << c.name;
    EXPECT_TRUE(given.logLines.empty()) << c.name;
    for (const Address& unusable : {Address(), Address("::no url::")}) {
      const auto fallen = run(unusable, c.operation);
      EXPECT_EQ(fallen.urls, (std::vector<std::string>{c.fallback})) << c.name;
      EXPECT_EQ(fallen.logLines, c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{}) << c.name;
    }
  }
}

TEST(LibraryCoordinatorPages, TheStoreAsksForTheMainOrTheToolbarAddress)
{
  auto values = DependencyValues::current();
  LocationsClient client;
  client.getStoreMainUrl = []() -> Task<Address> { co_return "https://store.example/main"; };
  client.getStoreToolbarUrl = []() -> Task<Address> { co_return "https://store.example/toolbar"; };
  values.set(client);
  DependencyScope scope(values);
  const auto library = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", false, false,
                                                            "lexishelf", "", false, false, "ocean");
  TestURLOpener::shared().reset();
  for (const bool main : {true, false})
    (void)spawn([library, main]() -> Task<> {
      auto task = library->showStore(main);
      co_await task;
    });
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(TestURLOpener::shared().openedURLs().size(), 2u);
  EXPECT_EQ(TestURLOpener::shared().openedURLs()[0].absoluteString(), "https://store.example/main");
  EXPECT_EQ(TestURLOpener::shared().openedURLs()[1].absoluteString(), "https://store.example/toolbar");
}

} // namespace
