#pragma once

// A session of the reading framework over a demo service folder, signed in to one
// account and refreshed, in a fresh data folder that goes with it.

#include "platform/foundation/Date.h"
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"

#include "FrameworkBench.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

class BenchSession {
public:
  BenchSession(const std::filesystem::path& service, const std::string& account)
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "lexivane-library-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    folder = pattern;
    auto opened = std::make_shared<std::weak_ptr<DemoRemoteService>>();
    auto openDemo = DemoRemoteService::factory(service.string());
    LexivaneSession::configureForTesting(
        {(folder / "data").string(), (folder / "cache").string(), [] { return Date::now(); },
         [openDemo, opened](const RemoteService::Context& context) {
           auto remote = openDemo(context);
           *opened = std::static_pointer_cast<DemoRemoteService>(remote);
           return remote;
         }});
    LexivaneSession::configure(std::make_shared<BenchConfig>(), true);
    session = JQSession::createSessionWithDelegate(nullptr, LexivaneSession::sessionConfig());
    if (!session)
      std::abort();
    session->applicationStartup();
    awaitVoid(LexivaneUserService().signIn(opened->lock()->tokens().issueSignInToken(account), nullptr));
    awaitVoid(LexivaneLibraryService().refresh(nullptr));
  }
  ~BenchSession()
  {
    session.reset();
    LexivaneSession::configureForTesting({});
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::shared_ptr<Session> session;
};
