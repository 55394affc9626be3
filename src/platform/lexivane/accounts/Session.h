#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/base/JQBrandKeyEnum.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"

#include <memory>
#include <string>
#include <vector>

class AccountSession;
class AnnotationStore;
class HighlighterStore;
class JQAppConfig;
class JQHtmlZip;
class JQLink;
class JQNetworkLocations;
class LexivaneDatabase;
class LibraryStore;
class LinkProcessor;
class RemoteService;
class StorageEntity;
class User;

// The running framework: the store, the remote service, the device user and the
// signed-in account. Made once per process by JQSession::createSessionWithDelegate.
class Session {
public:
  // Creates the data folder and the store (migrating it when allowed) and opens the
  // environment's remote service; throws when any of them fails.
  static std::shared_ptr<Session> open(LexivaneEnvironment environment, std::shared_ptr<JQAppConfig> config,
                                       bool performUpgrade);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The device user; it exists from creation on, signed in or not.
  std::shared_ptr<User> user() const { return user_; }
  // The root storage entity; none after shutdown.
  std::shared_ptr<StorageEntity> appStorage() const;
  // The remote service's key for the configured brand, else the brand text as a number,
  // else 0.
  JQBrandKeyEnum brand() const;
  std::string libraryFolder() const;
  std::shared_ptr<JQLink> createLink(const std::string& text) const;
  // No package is ever read: none.
  std::shared_ptr<JQHtmlZip> openHtmlZip(const std::string& path) const;
  Task<std::shared_ptr<JQNetworkLocations>> getLocations() const;

  // Idempotent: takes up the account of the last run, tells the remote service, drops
  // unfinished downloads and scans the side-loaded folder.
  void applicationStartup();
  void applicationDidBecomeActive();
  // Writes the store's journal back into the database file.
  void applicationWillResignActive();
  void applicationDidBecomeFrontmost();
  void applicationWillResignFrontmost();
  // Drops the packages read so far.
  void applicationMemoryPressure();
  // Idempotent: cancels downloads, checkpoints and closes the store; later storage calls
  // answer defaults.
  void applicationShutdown();
  // Under test, the application calls above made on any session since the test began, by
  // name and in order ("applicationStartup", ...); the application records nothing.
  static const std::vector<std::string>& recordedApplicationCalls();

  // For the framework's own services.
  const LexivaneEnvironment& environment() const { return environment_; }
  // None after shutdown.
  std::shared_ptr<LexivaneDatabase> database() const { return database_; }
  const std::shared_ptr<JQAppConfig>& appConfig() const { return config_; }
  const std::shared_ptr<AccountSession>& accounts() const { return accounts_; }
  const std::shared_ptr<HighlighterStore>& highlighters() const { return highlighters_; }
  const std::shared_ptr<LibraryStore>& library() const { return library_; }
  const std::shared_ptr<AnnotationStore>& annotations() const { return annotations_; }
  const std::shared_ptr<LinkProcessor>& linkProcessor() const { return linkProcessor_; }

private:
  Session(LexivaneEnvironment environment, std::shared_ptr<JQAppConfig> config);
  void openStore(bool performUpgrade);
  void allowPrintFolder();
  void openRemoteService();
  std::string deviceGuid();
  void checkpoint();

  LexivaneEnvironment environment_;
  std::shared_ptr<JQAppConfig> config_;
  std::shared_ptr<LexivaneDatabase> database_;
  std::shared_ptr<RemoteService> remote_;
  std::shared_ptr<HighlighterStore> highlighters_;
  std::shared_ptr<AccountSession> accounts_;
  std::shared_ptr<LibraryStore> library_;
  std::shared_ptr<AnnotationStore> annotations_;
  std::shared_ptr<User> user_;
  std::shared_ptr<LinkProcessor> linkProcessor_;
};
