#pragma once

#include <memory>
#include <string>

class JQAppConfig;
class JQSessionConfig;
class LinkProcessor;
class Session;
struct LexivaneEnvironment;

// The framework's entry: the edition's configuration and the process's one session.
class LexivaneSession {
public:
  // Keeps the configuration; with `performUpgrade` the store's migrations run when the
  // session opens it.
  static void configure(std::shared_ptr<JQAppConfig> config, bool performUpgrade);
  // The session JQSession made; none before that or when it failed. Never made here.
  static std::shared_ptr<Session> shared();
  static std::shared_ptr<JQAppConfig> appConfig();
  static JQSessionConfig sessionConfig();
  // The shared session's link processor; none without a session.
  static std::shared_ptr<LinkProcessor> linkProcessor();

  // Tests: the folders and clock later sessions use; shuts down and forgets the shared
  // session.
  static void configureForTesting(LexivaneEnvironment environment);
  // Tests of a process that ends without termination: the shared session is forgotten
  // as it stands, never shut down.
  static void abandonForTesting();

  // For JQSession.
  static bool performUpgrade();
  static LexivaneEnvironment environment(const std::string& appName);
  static void setShared(std::shared_ptr<Session> session);
};
