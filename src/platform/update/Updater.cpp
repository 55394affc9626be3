#include "platform/update/Updater.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/URLOpener.h"
#include "platform/foundation/URLSession.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/update/UpdaterDelegate.h"
#include "platform/update/VersionComparison.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* automaticChecksKey = "AppUpdater.automaticallyChecksForUpdates";
constexpr const char* automaticDownloadsKey = "AppUpdater.automaticallyDownloadsUpdates";
constexpr const char* lastCheckKey = "AppUpdater.lastUpdateCheckDate";
constexpr const char* intervalKey = "AppUpdater.updateCheckInterval";
constexpr const char* feedURLKey = "AppUpdater.feedURL";
constexpr double defaultInterval = 86400;

std::vector<Updater::CheckRecord>& checks()
{
  static std::vector<Updater::CheckRecord> storage;
  static auto& cleared = TestHooks::clearedBeforeEachTest(storage);
  return cleared;
}

std::vector<UpdateAlert>& alerts()
{
  static std::vector<UpdateAlert> storage;
  static auto& cleared = TestHooks::clearedBeforeEachTest(storage);
  return cleared;
}

UpdateAlertPresenter& presenter()
{
  static UpdateAlertPresenter current;
  static bool registered = [] {
    TestHooks::beforeEachTest([] { current = nullptr; });
    return true;
  }();
  (void)registered;
  return current;
}

bool present(const UpdateAlert& alert)
{
  if (runContext() == RunContext::test)
    alerts().push_back(alert);
  if (presenter())
    return presenter()(alert);
  if (runContext() != RunContext::test)
    std::fprintf(stderr, "%s: %s\n", alert.title.c_str(), alert.message.c_str());
  return false;
}

NSError updateError(long code, const std::string& text) { return NSError(NSURLErrorDomain, code, text); }

std::string currentVersion() { return Bundle::main().shortVersionString().value_or("0"); }

} // namespace

struct Updater::State : std::enable_shared_from_this<Updater::State> {
  Updater* owner = nullptr;
  std::weak_ptr<UpdaterDelegate> delegate;
  std::shared_ptr<URLSessionDataTask> task;
  Cancellable scheduled;
  bool started = false;

  void check(bool userInitiated);
  void finish(bool userInitiated, const Data& body, const std::optional<URLResponse>& response);
  void fail(bool userInitiated, const NSError& error);
  void scheduleNext(double delay);
};

void Updater::State::check(bool userInitiated)
{
  assertMainThread("Updater check");
  if (task)
    return; // one check at a time
  auto strongDelegate = delegate.lock();
  std::optional<std::string> feed = strongDelegate ? strongDelegate->feedURLString(*owner) : std::nullopt;
  if (!feed)
    feed = UserDefaults::standard().string(feedURLKey);
  checks().push_back({userInitiated, feed.value_or(""), owner->userAgentString()});
  if (!feed) {
    fail(userInitiated, updateError(NSURLErrorBadURL, NSLocalizedString("No update feed is set.")));
    return;
  }
  const auto url = URL::parse(*feed);
  if (!url) {
    fail(userInitiated, updateError(NSURLErrorBadURL, NSLocalizedString("The update feed address is not valid.")));
    return;
  }
  if (url->scheme() == "http") {
    fail(userInitiated, updateError(NSURLErrorAppTransportSecurityRequiresSecureConnection,
                                    NSLocalizedString("Update feeds are only read over https.")));
    return;
  }
  if (url->scheme() != "https" && !url->isFileURL()) {
    fail(userInitiated, updateError(NSURLErrorUnsupportedURL, NSLocalizedString("The update feed address is not valid.")));
    return;
  }
  URLRequest request(*url, URLRequest::CachePolicy::reloadIgnoringLocalCacheData);
  if (!owner->userAgentString().empty())
    request.setValue(owner->userAgentString(), "User-Agent");
  std::weak_ptr<State> weak = weak_from_this();
  task = URLSession::shared().dataTask(
      request, [weak, userInitiated](const std::optional<Data>& data, const std::optional<URLResponse>& response,
                                     const std::optional<NSError>& error) {
        auto self = weak.lock();
        if (!self)
          return;
        self->task.reset();
        UserDefaults::standard().set(Date::now().timeIntervalSince1970(), lastCheckKey);
        if (error || !data)
          self->fail(userInitiated, error.value_or(updateError(NSURLErrorBadServerResponse,
                                                               NSLocalizedString("The update server sent nothing."))));
        else
          self->finish(userInitiated, *data, response);
      });
  task->resume();
}

void Updater::State::finish(bool userInitiated, const Data& body, const std::optional<URLResponse>& response)
{
  if (response && response->statusCode && *response->statusCode >= 400) {
    fail(userInitiated, updateError(NSURLErrorBadServerResponse,
                                    String::format(NSLocalizedString("The update server answered with status %d."),
                                                   *response->statusCode)));
    return;
  }
  const auto appcast = Appcast::parse(body);
  if (!appcast) {
    fail(userInitiated, updateError(NSURLErrorBadServerResponse, NSLocalizedString("The update feed could not be read.")));
    return;
  }
  auto strongDelegate = delegate.lock();
  if (strongDelegate)
    strongDelegate->didFinishLoading(*owner, *appcast);

  std::shared_ptr<VersionComparison> comparator = strongDelegate ? strongDelegate->versionComparator(*owner) : nullptr;
  if (!comparator)
    comparator = std::make_shared<StandardVersionComparator>();
  const std::string current = currentVersion();
  const AppcastItem* best = nullptr;
  for (const auto& item : appcast->items) {
    if (comparator->compareVersion(current, item.versionString) != ComparisonResult::orderedAscending)
      continue;
    if (!best || comparator->compareVersion(best->versionString, item.versionString) == ComparisonResult::orderedAscending)
      best = &item;
  }

  if (!best) {
    if (strongDelegate)
      strongDelegate->updaterDidNotFindUpdate(*owner);
    if (userInitiated)
      present({UpdateAlert::Kind::upToDate, NSLocalizedString("You’re up to date"),
               String::format(NSLocalizedString("%@ %@ is the newest version available."), Bundle::main().bundleName(), current),
               std::nullopt});
    return;
  }
  const AppcastItem item = *best;
  if (strongDelegate)
    strongDelegate->didFindValidUpdate(*owner, item);
  UpdateAlert alert{UpdateAlert::Kind::available,
                    String::format(NSLocalizedString("Version %@ is available"), item.displayVersionString),
                    String::format(NSLocalizedString("You have version %@. Your package manager installs the update."), current),
                    item.infoURL};
  if (present(alert) && item.infoURL && item.infoURL->scheme() == "https")
    URLOpener::shared().open(*item.infoURL);
}

void Updater::State::fail(bool userInitiated, const NSError& error)
{
  if (auto strongDelegate = delegate.lock())
    strongDelegate->updaterDidNotFindUpdate(*owner, error);
  if (userInitiated)
    present({UpdateAlert::Kind::failed, NSLocalizedString("Update check failed"), error.localizedDescription(), std::nullopt});
}

void Updater::State::scheduleNext(double delay)
{
  scheduled.cancel();
  std::weak_ptr<State> weak = weak_from_this();
  scheduled = MainScheduler::main().schedule(delay, [weak] {
    auto self = weak.lock();
    if (!self || !self->owner->automaticallyChecksForUpdates())
      return;
    self->check(false);
    self->scheduleNext(self->owner->updateCheckInterval());
  });
}

Updater::Updater(std::weak_ptr<UpdaterDelegate> delegate) : state_(std::make_shared<State>())
{
  state_->owner = this;
  state_->delegate = std::move(delegate);
}

Updater::~Updater()
{
  state_->scheduled.cancel();
  if (state_->task)
    state_->task->cancel();
}

void Updater::start()
{
  assertMainThread("Updater::start");
  state_->started = true;
  if (!automaticallyChecksForUpdates())
    return;
  double delay = 0;
  if (const auto last = lastUpdateCheckDate())
    delay = std::clamp(updateCheckInterval() - Date::now().timeIntervalSince(*last), 0.0, updateCheckInterval());
  state_->scheduleNext(delay);
}

bool Updater::automaticallyChecksForUpdates() const { return UserDefaults::standard().boolForKey(automaticChecksKey); }

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
  UserDefaults::standard().set(on, automaticChecksKey);
  if (!on)
    state_->scheduled.cancel();
  else if (state_->started && !state_->scheduled.isPending())
    state_->scheduleNext(updateCheckInterval());
}

bool Updater::automaticallyDownloadsUpdates() const { return UserDefaults::standard().boolForKey(automaticDownloadsKey); }
void Updater::setAutomaticallyDownloadsUpdates(bool on) { UserDefaults::standard().set(on, automaticDownloadsKey); }

std::optional<Date> Updater::lastUpdateCheckDate() const
{
  if (!UserDefaults::standard().object(lastCheckKey))
    return std::nullopt;
  return Date(UserDefaults::standard().doubleForKey(lastCheckKey));
}

double Updater::updateCheckInterval() const
{
  const double seconds = UserDefaults::standard().doubleForKey(intervalKey);
  return seconds > 0 ? seconds : defaultInterval;
}

void Updater::setUpdateCheckInterval(double seconds) { UserDefaults::standard().set(seconds, intervalKey); }

std::optional<URL> Updater::clearFeedURLFromUserDefaults()
{
  const auto stored = UserDefaults::standard().string(feedURLKey);
  UserDefaults::standard().removeObject(feedURLKey);
  return stored ? URL::parse(*stored) : std::nullopt;
}

void Updater::checkForUpdatesInBackground() { state_->check(false); }
void Updater::checkForUpdates() { state_->check(true); }
bool Updater::sessionInProgress() const { return state_->task != nullptr; }

void Updater::setAlertPresenter(UpdateAlertPresenter alertPresenter) { presenter() = std::move(alertPresenter); }
const std::vector<Updater::CheckRecord>& Updater::recordedChecks() { return checks(); }
const std::vector<UpdateAlert>& Updater::recordedAlerts() { return alerts(); }
