#pragma once

#include <memory>
#include <string>

class JQSessionConfig;
class JQSessionDelegate;
class Session;

// Creates the process's session.
class JQSession {
public:
  // Opens (creating when missing) the store, migrates it, opens the remote service and
  // makes the result LexivaneSession::shared; a later call answers that same session.
  // None when the data folder cannot be written, the store cannot be opened or the
  // remote service cannot be opened (the reason goes to the log, and to
  // creationFailure()).
  static std::shared_ptr<Session> createSessionWithDelegate(const std::shared_ptr<JQSessionDelegate>& delegate,
                                                            const JQSessionConfig& config);
  // Why the last call made no session, in a sentence the person can act on ("The data
  // folder … cannot be written."); empty after a call that made one.
  static const std::string& creationFailure();
};
