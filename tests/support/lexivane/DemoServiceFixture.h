#pragma once

#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "support/TemporaryDirectory.h"
#include "support/lexivane/TestAppConfig.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>


class Session;

// A temporary folder with a tiny demo service (two accounts, two books, one shared
// highlighter) and room for the framework's data, configured for the next session, whose
// remote service the demo one over that folder is. The framework's clock follows the
// virtual clock from a fixed start.
class DemoServiceFixture {
public:
  static constexpr double clockStart = 1'700'000'000;

  DemoServiceFixture()
  {
    std::filesystem::create_directories(demoDirectory() / "books");
    std::filesystem::create_directories(demoDirectory() / "pages");
    writeDemoFile("books/first.epub", "first");
    writeDemoFile("books/second.epub", "second");
    writeDemoFile("pages/help.html", "<p>help</p>");
    writeService();
    configure();
  }
  ~DemoServiceFixture()
  {
    LexivaneSession::configureForTesting(environment());
  }
  DemoServiceFixture(const DemoServiceFixture&) = delete;
  DemoServiceFixture& operator=(const DemoServiceFixture&) = delete;

  std::filesystem::path demoDirectory() const { return root() / "demo"; }
  std::filesystem::path dataDirectory() const { return root() / "data"; }
  const std::filesystem::path& root() const { return root_.path(); }

  LexivaneEnvironment environment() const
  {
    auto openDemo = DemoRemoteService::factory(demoDirectory().string());
    return {dataDirectory().string(), (root() / "cache").string(), [] { return Date(clockStart + VirtualScheduler::current().now()); },
            [openDemo, opened = opened_](const RemoteService::Context& context) {
              auto remote = openDemo(context);
              *opened = std::static_pointer_cast<DemoRemoteService>(remote);
              return remote;
            }};
  }

  // The tokens of the demo service of the session created last, to hand out as its
  // sign-in page would.
  DemoTokenStore& tokens() const
  {
    const auto remote = opened_->lock();
    if (!remote)
      throw std::logic_error("No session of this fixture is open");
    return remote->tokens();
  }

  // Forgets the shared session; the next createSession() opens the same folders again.
  void configure(LexivaneEnvironment environment)
  {
    LexivaneSession::configureForTesting(std::move(environment));
    LexivaneSession::configure(config, true);
  }
  void configure() { configure(environment()); }

  std::shared_ptr<Session> createSession() const
  {
    return JQSession::createSessionWithDelegate(nullptr, JQSessionConfig(config));
  }

  void writeDemoFile(const std::string& relative, const std::string& content) const
  {
    std::ofstream(demoDirectory() / relative, std::ios::binary) << content;
  }
  void writeService() const { writeDemoFile("service.json", service.dump(2)); }

  std::shared_ptr<TestAppConfig> config = std::make_shared<TestAppConfig>();

  nlohmann::json service = nlohmann::json::parse(R"json({
    "formatVersion": 1,
    "service": {
      "brandKeys": {"jqt": 0, "alt": 7},
      "latencySeconds": 0.5,
      "locations": {
        "getUserHelpUrl": "pages/help.html",
        "getExploreUrl": "pages/help.html?demo=1",
        "getFavoritesSupportUrl": "pages/help.html#favorites",
        "getOnlineUrl": "https://example.org/online",
        "getSupportEmail": "help@example.org",
        "getSsoAuthUrl": "https://example.org/not-used",
        "getMacSoftwareUpgradeUrl": "https://example.org/not-used"
      }
    },
    "books": [
      {"id": "978-1", "file": "books/first.epub", "version": "1", "sizeBytes": 5,
       "sha256": "0000000000000000000000000000000000000000000000000000000000000000"},
      {"id": "978-2", "file": "books/second.epub", "version": "1", "sizeBytes": 6,
       "sha256": "0000000000000000000000000000000000000000000000000000000000000000"}
    ],
    "highlighters": [
      {"guid": "h-shared", "ownerName": "Ana", "label": "Ana's notes", "color": 7}
    ],
    "accounts": [
      {"id": "robin", "guid": "g-robin", "email": "robin@example.org", "firstName": "Robin", "lastName": "Reed",
       "isReferenceUser": true, "hasExplore": true,
       "books": [{"id": "978-1"}, {"id": "978-2"}],
       "collections": [{"id": "c-1", "name": "Course", "kind": 1, "books": ["978-1"]},
                       {"id": "fav", "name": "Favorites", "kind": 2, "books": ["978-2"]}],
       "subscribedHighlighters": ["h-shared"],
       "askwynStates": {"978-1": {"set-1": 2}}},
      {"id": "sam", "guid": "g-sam", "email": "sam@example.org", "firstName": "Sam"}
    ]
  })json");

private:
  TemporaryDirectory root_{"lexivane-session"};
  std::shared_ptr<std::weak_ptr<DemoRemoteService>> opened_ = std::make_shared<std::weak_ptr<DemoRemoteService>>();
};
