#include "platform/lexivane/accounts/Session.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/PrivateStorage.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/URLSession.h"
#include "platform/foundation/UUID.h"
#include "platform/lexivane/accounts/AccountSession.h"
#include "platform/lexivane/books/AnnotationStore.h"
#include "platform/lexivane/books/HighlighterStore.h"
#include "platform/lexivane/base/JQAppAnalytics.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/content/JQHtmlZip.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/remote/JQNetworkLocations.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/library/LibraryStore.h"
#include "platform/lexivane/library/LinkProcessor.h"
#include "platform/lexivane/remote/RemoteService.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/logging/OSLog.h"

#include <charconv>
#include <filesystem>
#include <utility>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The data folder holds the store (sign-in tokens, account addresses) and the books;
// it and the cache are the user's alone.
void prepareDataFolder(const fs::path& folder, const fs::path& cache)
{
  std::error_code error;
  PrivateStorage::makeFolder(cache, error);
  // Covers kept by an earlier version were readable by everyone.
  if (fs::is_directory(cache / "covers", error)) {
    PrivateStorage::makeFolder(cache / "covers", error);
    PrivateStorage::restrictFilesIn(cache / "covers");
  }
  PrivateStorage::makeFolder(folder, error);
  if (!error)
    PrivateStorage::makeFolder(folder / "Library", error);
  if (error || ::access(folder.c_str(), W_OK) != 0)
    throw LexivaneError::storageFailure("The data folder " + folder.string() + " cannot be written");
}

Task<std::shared_ptr<JQNetworkLocations>> locationsAfterTurn(std::shared_ptr<RemoteService> remote)
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  co_return std::make_shared<JQNetworkLocations>(remote->locations());
}

} // namespace

Session::Session(LexivaneEnvironment environment, std::shared_ptr<JQAppConfig> config)
    : environment_(std::move(environment)), config_(std::move(config))
{
}

Session::~Session() = default;

std::shared_ptr<Session> Session::open(LexivaneEnvironment environment, std::shared_ptr<JQAppConfig> config,
                                       bool performUpgrade)
{
  assertMainThread("JQSession::createSessionWithDelegate");
  std::shared_ptr<Session> session(new Session(std::move(environment), std::move(config)));
  prepareDataFolder(session->environment_.dataDirectory, session->environment_.cacheDirectory);
  session->openStore(performUpgrade);
  const auto& clock = session->environment_.clock;
  session->openRemoteService();
  session->highlighters_ =
      std::make_shared<HighlighterStore>(session->database_, session->remote_, session->config_, clock);
  session->accounts_ = std::make_shared<AccountSession>(session->database_, session->remote_, session->config_,
                                                        session->highlighters_, clock);
  session->annotations_ =
      std::make_shared<AnnotationStore>(session->database_, session->accounts_, session->highlighters_, clock);
  session->annotations_->start();
  const auto& folders = session->environment_;
  session->allowPrintFolder();
  session->library_ = std::make_shared<LibraryStore>(LibraryStore::Settings{
      session->database_, session->remote_, session->config_, session->accounts_, clock, session->libraryFolder(),
      (fs::path(folders.cacheDirectory)).string(), session->annotations_});
  session->accounts_->setWillSignOut([library = std::weak_ptr(session->library_)] {
    if (const auto running = library.lock())
      running->cancelDownloads();
  });
  session->user_ = std::make_shared<User>(session->deviceGuid(), session->accounts_, session->database_, clock);
  session->linkProcessor_ = std::make_shared<LinkProcessor>();
  return session;
}

// Print pages are handed out as file: URLs that the print job loads through the URL
// loader: their folder, and only it, may be read.
void Session::allowPrintFolder()
{
  const auto folder = fs::path(environment_.cacheDirectory) / "print";
  std::error_code error;
  PrivateStorage::makeFolder(folder, error);
  if (error)
    os_log(OSLogType::error, lexivaneLog(), "The print folder %s cannot be made: %s", folder.string(), error.message());
  URLSession::allowLocalFolder(folder.string());
}

void Session::openStore(bool performUpgrade)
{
  database_ = std::make_shared<LexivaneDatabase>((fs::path(environment_.dataDirectory) / "lexivane.sqlite").string(),
                                                 performUpgrade);
  const auto analytics = config_->getAppAnalytics();
  if (!analytics)
    return;
  if (database_->upgradedFromVersion().value_or(0) > 0)
    analytics->logLexivaneEvent("legacy_data_migration", {});
  analytics->setLexivaneCrashContextString("lexivane_version", JQSessionConfig(config_).getLexivaneVersion());
}

void Session::openRemoteService()
{
  if (!environment_.remoteService)
    throw LexivaneError::invalidArgument("The environment names no remote service");
  remote_ = environment_.remoteService({database_, environment_.clock});
  if (!remote_)
    throw LexivaneError::invalidArgument("The environment's remote service could not be opened");
}

std::string Session::deviceGuid()
{
  std::string guid;
  database_->transaction([&] {
    if (auto stored = database_->queryValue("SELECT anonymous_guid FROM device WHERE id = 1")) {
      guid = std::get<std::string>(*stored);
      return;
    }
    guid = UUID().uuidString();
    database_->execute("INSERT INTO device (id, anonymous_guid, created_at) VALUES (1, ?, ?)",
                       {guid, environment_.clock().timeIntervalSince1970()});
  });
  return guid;
}

std::shared_ptr<StorageEntity> Session::appStorage() const
{
  return database_ ? StorageEntity::root(database_) : nullptr;
}

JQBrandKeyEnum Session::brand() const
{
  const auto text = config_->getAppBrand();
  if (const auto key = remote_->brandKey(text))
    return *key;
  int number = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return JQBrandKeyEnum{error == std::errc() && stop == end ? number : 0};
}

std::string Session::libraryFolder() const
{
  return (fs::path(environment_.dataDirectory) / "Library").string();
}

std::shared_ptr<JQLink> Session::createLink(const std::string& text) const
{
  assertMainThread("Session::createLink");
  return JQLink::create(text, {config_->getBookLinkingUrlSchemes(), config_->getBookLinkingUrlHostnames(), remote_});
}

std::shared_ptr<JQHtmlZip> Session::openHtmlZip(const std::string&) const
{
  return nullptr;
}

Task<std::shared_ptr<JQNetworkLocations>> Session::getLocations() const
{
  return locationsAfterTurn(remote_);
}

namespace {

std::vector<std::string>& applicationCalls()
{
  static auto& calls = TestHooks::clearedBeforeEachTest(*new std::vector<std::string>);
  return calls;
}

void recordApplicationCall(const char* name)
{
  if (runContext() == RunContext::test)
    applicationCalls().push_back(name);
}

} // namespace

const std::vector<std::string>& Session::recordedApplicationCalls() { return applicationCalls(); }

void Session::applicationDidBecomeActive() { recordApplicationCall("applicationDidBecomeActive"); }
void Session::applicationDidBecomeFrontmost() { recordApplicationCall("applicationDidBecomeFrontmost"); }
void Session::applicationWillResignFrontmost() { recordApplicationCall("applicationWillResignFrontmost"); }

void Session::applicationStartup()
{
  assertMainThread("Session::applicationStartup");
  recordApplicationCall("applicationStartup");
  if (!database_)
    return;
  accounts_->restore();
  remote_->applicationStartup();
  library_->applicationStartup();
}

void Session::applicationMemoryPressure()
{
  recordApplicationCall("applicationMemoryPressure");
  library_->memoryPressure();
}

void Session::applicationWillResignActive()
{
  recordApplicationCall("applicationWillResignActive");
  checkpoint();
}

void Session::applicationShutdown()
{
  assertMainThread("Session::applicationShutdown");
  recordApplicationCall("applicationShutdown");
  if (!database_)
    return;
  library_->cancelDownloads();
  checkpoint();
  database_.reset();
}

void Session::checkpoint()
{
  if (!database_)
    return;
  try {
    database_->query("PRAGMA wal_checkpoint(TRUNCATE)");
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "Checkpoint failed: %s", error.message());
  }
}
