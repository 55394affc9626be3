#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/URLRequest.h"
#include "platform/foundation/URLResponse.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class URLSession;

// One load. Nothing happens before resume(); the completion then runs exactly once, on
// a later main-queue turn: with the body, or with an error (NSURLErrorCancelled after
// cancel()). A running task keeps itself alive until it has completed.
class URLSessionDataTask : public std::enable_shared_from_this<URLSessionDataTask> {
public:
  using CompletionHandler =
      std::function<void(const std::optional<Data>& data, const std::optional<URLResponse>& response,
                         const std::optional<NSError>& error)>;
  enum class State { suspended, running, canceling, completed };

  void resume();
  void cancel();
  State state() const { return state_; }
  const URLRequest& originalRequest() const { return request_; }

  // Used by the sessions: hands the outcome of a load to the completion (ignored once
  // the task has been cancelled or has completed).
  void finishLoad(std::optional<Data> data, std::optional<URLResponse> response, std::optional<NSError> error);

  URLSessionDataTask(URLSession& session, URLRequest request, CompletionHandler completion);

private:
  void complete(std::optional<Data> data, std::optional<URLResponse> response, std::optional<NSError> error);

  URLSession& session_;
  URLRequest request_;
  CompletionHandler completion_;
  std::function<void()> cancelLoad_;
  std::shared_ptr<URLSessionDataTask> keepAlive_;
  State state_ = State::suspended;
};

// Loads over https and http, and file: URLs inside the folders registered with
// allowLocalFolder (real paths, so ".." and symbolic links cannot leave them). Any
// other address fails at once. Bodies above maximumBodySize fail; a transfer that
// stalls for 60 s times out; a redirect may not go from https to http.
class URLSession {
public:
  static constexpr std::size_t maximumBodySize = 50u * 1024 * 1024;

  // The live session over the desktop's network; under test the ScriptedURLSession.
  static URLSession& shared();

  virtual ~URLSession();

  std::shared_ptr<URLSessionDataTask> dataTask(const URL& url, URLSessionDataTask::CompletionHandler completion);
  std::shared_ptr<URLSessionDataTask> dataTask(const URLRequest& request, URLSessionDataTask::CompletionHandler completion);

  // file: URLs below this folder may be loaded from now on (by every session).
  static void allowLocalFolder(const std::string& path);
  // None when the session may load the address; otherwise the error it fails with.
  static std::optional<NSError> refusal(const URL& url);

  // Starts loading an allowed http(s) address; returns what cancels it. Calls
  // task.finishLoad once, from the main thread.
  virtual std::function<void()> startNetworkLoad(URLSessionDataTask& task) = 0;

protected:
  URLSession() = default;
  // Every request at resume, before the policy applies.
  virtual void noteRequest(const URLRequest&) {}

private:
  friend class URLSessionDataTask;
  std::function<void()> start(URLSessionDataTask& task);
};
