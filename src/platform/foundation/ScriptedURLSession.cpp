#include "platform/foundation/ScriptedURLSession.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestHooks.h"

ScriptedURLSession& ScriptedURLSession::shared()
{
  static ScriptedURLSession* session = [] {
    auto* created = new ScriptedURLSession();
    TestHooks::beforeEachTest([created] { created->reset(); });
    return created;
  }();
  return *session;
}

void ScriptedURLSession::answer(const URL& url, Data body, double delay, int statusCode)
{
  scripts_[url.absoluteString()] = Script{std::move(body), std::nullopt, statusCode, delay};
}

void ScriptedURLSession::fail(const URL& url, NSError error, double delay)
{
  scripts_[url.absoluteString()] = Script{std::nullopt, std::move(error), 0, delay};
}

void ScriptedURLSession::answerWithoutBody(const URL& url, double delay)
{
  scripts_[url.absoluteString()] = Script{std::nullopt, std::nullopt, 204, delay};
}

void ScriptedURLSession::reset()
{
  scripts_.clear();
  requests_.clear();
}

std::function<void()> ScriptedURLSession::startNetworkLoad(URLSessionDataTask& task)
{
  const URL url = task.originalRequest().url;
  const auto found = scripts_.find(url.absoluteString());
  Script script = found != scripts_.end()
                      ? found->second
                      : Script{std::nullopt,
                               NSError(NSURLErrorDomain, NSURLErrorNotConnectedToInternet,
                                       "The test session reaches no network."),
                               0, 0};
  std::weak_ptr<URLSessionDataTask> weakTask = task.shared_from_this();
  Cancellable pending = MainScheduler::main().schedule(script.delay, [weakTask, url, script] {
    auto task = weakTask.lock();
    if (!task)
      return;
    std::optional<URLResponse> response;
    if (!script.error)
      response = URLResponse{url, script.statusCode};
    task->finishLoad(script.body, response, script.error);
  });
  return [pending]() mutable { pending.cancel(); };
}
