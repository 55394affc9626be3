#pragma once

#include "platform/foundation/URLSession.h"

#include <map>
#include <vector>

// The session under test: reaches no network. Each http(s) address is answered as
// scripted, after the scripted delay on the virtual clock; an address without a script
// fails with NSURLErrorNotConnectedToInternet. file: URLs and refusals follow the same
// rules as the live session. Scripts and records are emptied before each test.
class ScriptedURLSession : public URLSession {
public:
  static ScriptedURLSession& shared();

  void answer(const URL& url, Data body, double delay = 0, int statusCode = 200);
  void fail(const URL& url, NSError error, double delay = 0);
  // A response with neither a body nor an error, as a server with nothing to send gives.
  void answerWithoutBody(const URL& url, double delay = 0);

  // Every request resumed, in order, whatever became of it.
  const std::vector<URLRequest>& requests() const { return requests_; }
  void reset();

  std::function<void()> startNetworkLoad(URLSessionDataTask& task) override;

protected:
  void noteRequest(const URLRequest& request) override { requests_.push_back(request); }

private:
  struct Script {
    std::optional<Data> body;
    std::optional<NSError> error;
    int statusCode = 200;
    double delay = 0;
  };
  std::map<std::string, Script> scripts_;
  std::vector<URLRequest> requests_;
};
