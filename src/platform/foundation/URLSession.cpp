#include "platform/foundation/URLSession.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/ScriptedURLSession.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/WorkerPool.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex foldersMutex;
std::vector<fs::path>& allowedFolders()
{
  static std::vector<fs::path> folders;
  return folders;
}

bool isBelow(const fs::path& file, const fs::path& folder)
{
  const auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return end == folder.end() && file != folder;
}

NSError urlError(long code, std::string text) { return NSError(NSURLErrorDomain, code, std::move(text)); }

// The file's real path when it may be read; the refusal otherwise.
std::variant<fs::path, NSError> checkedFile(const URL& url)
{
  const auto host = url.host();
  if (host && !host->empty() && *host != "localhost")
    return urlError(NSURLErrorUnsupportedURL, "Files on other machines cannot be loaded.");
  const std::string path = url.path();
  if (path.empty() || path.find('\0') != std::string::npos)
    return urlError(NSURLErrorBadURL, "The file address is not valid.");
  // A file that is not there is placed by the folders that are: inside an allowed folder
  // it is missing, not outside.
  std::error_code error;
  std::error_code missing;
  fs::path real = fs::canonical(path, missing);
  if (missing)
    real = fs::weakly_canonical(path, error);
  std::lock_guard lock(foldersMutex);
  const bool allowed = !error && std::any_of(allowedFolders().begin(), allowedFolders().end(),
                                             [&](const fs::path& folder) { return isBelow(real, folder); });
  if (!allowed)
    return urlError(NSURLErrorNoPermissionsToReadFile, "The file is outside the folders the application may read.");
  if (missing == std::errc::no_such_file_or_directory)
    return urlError(NSURLErrorFileDoesNotExist, "The file does not exist.");
  if (missing)
    return urlError(NSURLErrorNoPermissionsToReadFile, "The file could not be read.");
  return real;
}

struct FileOutcome {
  std::optional<Data> data;
  std::optional<NSError> error;
};

FileOutcome readFile(const fs::path& path)
{
  std::error_code error;
  if (!fs::is_regular_file(path, error))
    return {std::nullopt, urlError(NSURLErrorFileDoesNotExist, "The file does not exist.")};
  const auto size = fs::file_size(path, error);
  if (error)
    return {std::nullopt, urlError(NSURLErrorFileDoesNotExist, "The file does not exist.")};
  if (size > URLSession::maximumBodySize)
    return {std::nullopt, urlError(NSURLErrorDataLengthExceedsMaximum, "The file is too large.")};
  std::ifstream in(path, std::ios::binary);
  Data data(size);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)))
    return {std::nullopt, urlError(NSURLErrorNoPermissionsToReadFile, "The file could not be read.")};
  return {std::move(data), std::nullopt};
}

// Runs `job` off the main thread (inline as a main-queue item under test) and hands its
// outcome to `done` on the main thread.
void onWorker(std::function<FileOutcome()> job, std::function<void(FileOutcome)> done)
{
  if (runContext() == RunContext::test) {
    MainScheduler::main().post([job = std::move(job), done = std::move(done)] { done(job()); });
    return;
  }
  WorkerPool::shared().submit([job = std::move(job), done = std::move(done)]() mutable {
    auto outcome = std::make_shared<FileOutcome>(job());
    MainScheduler::postFromAnyThread([done = std::move(done), outcome] { done(std::move(*outcome)); });
  });
}

long errorCode(QNetworkReply::NetworkError error)
{
  switch (error) {
  case QNetworkReply::ConnectionRefusedError: return NSURLErrorCannotConnectToHost;
  case QNetworkReply::RemoteHostClosedError: return NSURLErrorNetworkConnectionLost;
  case QNetworkReply::HostNotFoundError: return NSURLErrorCannotFindHost;
  case QNetworkReply::TimeoutError: return NSURLErrorTimedOut;
  case QNetworkReply::OperationCanceledError: return NSURLErrorTimedOut; // the transfer time-out aborts
  case QNetworkReply::SslHandshakeFailedError: return NSURLErrorSecureConnectionFailed;
  case QNetworkReply::TooManyRedirectsError: return NSURLErrorHTTPTooManyRedirects;
  case QNetworkReply::InsecureRedirectError: return NSURLErrorHTTPTooManyRedirects;
  case QNetworkReply::NetworkSessionFailedError:
  case QNetworkReply::TemporaryNetworkFailureError:
  case QNetworkReply::UnknownNetworkError: return NSURLErrorNotConnectedToInternet;
  default: return NSURLErrorBadServerResponse;
  }
}

class LiveURLSession : public URLSession {
public:
  std::function<void()> startNetworkLoad(URLSessionDataTask& task) override
  {
    if (!manager_) {
      manager_ = std::make_unique<QNetworkAccessManager>();
      manager_->setTransferTimeout(60000);
      manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    const URLRequest& request = task.originalRequest();
    QNetworkRequest networkRequest(QUrl(QString::fromStdString(request.url.absoluteString()), QUrl::StrictMode));
    networkRequest.setTransferTimeout(static_cast<int>(std::clamp(request.timeoutInterval, 1.0, 600.0) * 1000));
    for (const auto& [field, value] : request.allHTTPHeaderFields)
      networkRequest.setRawHeader(QByteArray::fromStdString(field), QByteArray::fromStdString(value));
    QNetworkReply* reply = manager_->get(networkRequest);
    std::weak_ptr<URLSessionDataTask> weakTask = task.shared_from_this();
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64) {
      if (static_cast<std::uint64_t>(received) > URLSession::maximumBodySize) {
        *tooLarge = true;
        reply->abort();
      }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, weakTask, tooLarge] {
      reply->deleteLater();
      auto task = weakTask.lock();
      if (!task)
        return;
      const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
      const auto finalURL = URL::parse(reply->url().toString(QUrl::FullyEncoded).toStdString());
      std::optional<URLResponse> response;
      if (finalURL)
        response = URLResponse{*finalURL, status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt};
      if (*tooLarge) {
        task->finishLoad(std::nullopt, response, urlError(NSURLErrorDataLengthExceedsMaximum, "The response is too large."));
        return;
      }
      // HTTP error statuses still carry a body; the caller decides what they mean.
      const bool httpAnswered = status.isValid() && reply->error() >= QNetworkReply::ContentAccessDenied;
      if (reply->error() != QNetworkReply::NoError && !httpAnswered) {
        task->finishLoad(std::nullopt, response,
                         urlError(errorCode(reply->error()), reply->errorString().toStdString()));
        return;
      }
      const QByteArray body = reply->readAll();
      task->finishLoad(Data(body.begin(), body.end()), response, std::nullopt);
    });
    return [reply = QPointer<QNetworkReply>(reply)] {
      if (reply)
        reply->abort();
    };
  }

private:
  std::unique_ptr<QNetworkAccessManager> manager_;
};

} // namespace

URLSessionDataTask::URLSessionDataTask(URLSession& session, URLRequest request, CompletionHandler completion)
    : session_(session), request_(std::move(request)), completion_(std::move(completion))
{
}

void URLSessionDataTask::resume()
{
  assertMainThread("URLSessionDataTask::resume");
  if (state_ != State::suspended)
    return;
  state_ = State::running;
  keepAlive_ = shared_from_this();
  cancelLoad_ = session_.start(*this);
}

void URLSessionDataTask::cancel()
{
  assertMainThread("URLSessionDataTask::cancel");
  if (state_ == State::completed || state_ == State::canceling)
    return;
  const bool started = state_ == State::running;
  state_ = State::canceling;
  if (started && cancelLoad_)
    std::exchange(cancelLoad_, nullptr)();
  auto self = shared_from_this();
  MainScheduler::main().post([self] {
    self->complete(std::nullopt, std::nullopt, NSError(NSURLErrorDomain, NSURLErrorCancelled, "cancelled"));
  });
}

void URLSessionDataTask::finishLoad(std::optional<Data> data, std::optional<URLResponse> response,
                                    std::optional<NSError> error)
{
  if (state_ != State::running)
    return;
  state_ = State::canceling; // no second outcome and no cancel from here on
  auto self = shared_from_this();
  MainScheduler::main().post([self, data = std::move(data), response = std::move(response), error = std::move(error)] {
    self->complete(data, response, error);
  });
}

void URLSessionDataTask::complete(std::optional<Data> data, std::optional<URLResponse> response,
                                  std::optional<NSError> error)
{
  if (state_ == State::completed)
    return;
  state_ = State::completed;
  cancelLoad_ = nullptr;
  auto keepAlive = std::move(keepAlive_);
  if (auto completion = std::move(completion_))
    completion(data, response, error);
}

URLSession& URLSession::shared()
{
  if (runContext() == RunContext::test)
    return ScriptedURLSession::shared();
  static LiveURLSession session;
  return session;
}

URLSession::~URLSession() = default;

std::shared_ptr<URLSessionDataTask> URLSession::dataTask(const URL& url, URLSessionDataTask::CompletionHandler completion)
{
  return dataTask(URLRequest(url), std::move(completion));
}

std::shared_ptr<URLSessionDataTask> URLSession::dataTask(const URLRequest& request,
                                                         URLSessionDataTask::CompletionHandler completion)
{
  assertMainThread("URLSession::dataTask");
  return std::make_shared<URLSessionDataTask>(*this, request, std::move(completion));
}

void URLSession::allowLocalFolder(const std::string& path)
{
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  if (error)
    real = fs::weakly_canonical(fs::absolute(path));
  std::lock_guard lock(foldersMutex);
  if (std::find(allowedFolders().begin(), allowedFolders().end(), real) == allowedFolders().end())
    allowedFolders().push_back(real);
}

std::optional<NSError> URLSession::refusal(const URL& url)
{
  const std::string& scheme = url.scheme();
  if (scheme == "https" || scheme == "http")
    return url.host() && !url.host()->empty()
               ? std::nullopt
               : std::optional<NSError>(urlError(NSURLErrorBadURL, "The address has no host."));
  if (url.isFileURL()) {
    auto checked = checkedFile(url);
    if (auto* error = std::get_if<NSError>(&checked))
      return *error;
    return std::nullopt;
  }
  return urlError(NSURLErrorUnsupportedURL, "Addresses of the scheme \"" + scheme + "\" cannot be loaded.");
}

std::function<void()> URLSession::start(URLSessionDataTask& task)
{
  noteRequest(task.originalRequest());
  const URL& url = task.originalRequest().url;
  if (auto error = refusal(url)) {
    task.finishLoad(std::nullopt, std::nullopt, *error);
    return {};
  }
  if (!url.isFileURL())
    return startNetworkLoad(task);
  const fs::path path = std::get<fs::path>(checkedFile(url));
  std::weak_ptr<URLSessionDataTask> weakTask = task.shared_from_this();
  onWorker([path] { return readFile(path); },
           [weakTask, url](FileOutcome outcome) {
             if (auto task = weakTask.lock())
               task->finishLoad(std::move(outcome.data), URLResponse{url, std::nullopt}, std::move(outcome.error));
           });
  return {};
}
