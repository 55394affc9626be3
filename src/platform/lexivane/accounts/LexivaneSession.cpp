#include "platform/lexivane/accounts/LexivaneSession.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/accounts/Session.h"

#include <optional>
#include <utility>

namespace {

struct State {
  std::shared_ptr<JQAppConfig> config;
  bool performUpgrade = true;
  std::optional<LexivaneEnvironment> testEnvironment;
  std::shared_ptr<Session> shared;

  void forgetSession()
  {
    if (shared)
      shared->applicationShutdown();
    shared.reset();
  }
};

State& state()
{
  static auto& created = TestHooks::clearedBeforeEachTest(*new State, [](State& s) {
    s.forgetSession();
    s = State();
  });
  return created;
}

} // namespace

void LexivaneSession::configure(std::shared_ptr<JQAppConfig> config, bool performUpgrade)
{
  assertMainThread("LexivaneSession::configure");
  state().config = std::move(config);
  state().performUpgrade = performUpgrade;
}

std::shared_ptr<Session> LexivaneSession::shared()
{
  return state().shared;
}

std::shared_ptr<JQAppConfig> LexivaneSession::appConfig()
{
  return state().config;
}

JQSessionConfig LexivaneSession::sessionConfig()
{
  return JQSessionConfig(state().config);
}

std::shared_ptr<LinkProcessor> LexivaneSession::linkProcessor()
{
  return state().shared ? state().shared->linkProcessor() : nullptr;
}

void LexivaneSession::configureForTesting(LexivaneEnvironment environment)
{
  assertMainThread("LexivaneSession::configureForTesting");
  state().forgetSession();
  state().testEnvironment = std::move(environment);
}

void LexivaneSession::abandonForTesting()
{
  assertMainThread("LexivaneSession::abandonForTesting");
  state().shared.reset();
}

bool LexivaneSession::performUpgrade()
{
  return state().performUpgrade;
}

LexivaneEnvironment LexivaneSession::environment(const std::string& appName)
{
  return state().testEnvironment ? *state().testEnvironment : LexivaneEnvironment::defaults(appName);
}

void LexivaneSession::setShared(std::shared_ptr<Session> session)
{
  state().shared = std::move(session);
}
