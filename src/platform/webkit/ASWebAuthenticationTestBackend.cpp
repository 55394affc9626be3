#include "platform/webkit/ASWebAuthenticationTestBackend.h"

#include "platform/foundation/TestHooks.h"

#include <deque>

namespace {

struct Script {
  std::vector<ASWebAuthenticationTestBackend::Call> calls;
  std::deque<ASWebAuthenticationTestBackend::Answer> answers;
};

Script& script()
{
  static auto& state = TestHooks::clearedBeforeEachTest(*new Script);
  return state;
}

} // namespace

const std::vector<ASWebAuthenticationTestBackend::Call>& ASWebAuthenticationTestBackend::calls()
{
  return script().calls;
}

void ASWebAuthenticationTestBackend::queueAnswer(const URL& callbackURL)
{
  script().answers.push_back({callbackURL, std::nullopt});
}

void ASWebAuthenticationTestBackend::queueAnswer(const ASWebAuthenticationSessionError& error)
{
  script().answers.push_back({std::nullopt, error});
}

void ASWebAuthenticationTestBackend::record(Call call)
{
  if (runContext() != RunContext::test)
    return;
  script().calls.push_back(std::move(call));
}

std::optional<ASWebAuthenticationTestBackend::Answer> ASWebAuthenticationTestBackend::takeAnswer()
{
  if (runContext() != RunContext::test)
    return std::nullopt;
  auto& answers = script().answers;
  if (answers.empty())
    return std::nullopt;
  auto answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}
