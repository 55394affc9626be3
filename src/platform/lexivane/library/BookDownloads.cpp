#include "platform/lexivane/library/BookDownloads.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQAppAnalytics.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/library/JQAssetEventsMonitor.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/base/LexivaneNotifications.h"
#include "platform/lexivane/base/StorageReason.h"
#include "platform/logging/OSLog.h"

#include <QCryptographicHash>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The cause in the person's words where there is one ("The disk is full."), else the
// system's own.
LexivaneError storageError(const std::string& what, int error = errno)
{
  const auto reason = StorageReason::ofErrno(error);
  return LexivaneError::taskFailed(JQTaskErrorDomainEnum::storage, 500,
                                   what + ": " + (reason.empty() ? std::string(std::strerror(error)) : reason));
}

// The copy of one download, touched by one worker job at a time.
class Copy {
public:
  Copy(std::string source, std::string target) : source_(std::move(source)), target_(std::move(target)) {}
  ~Copy()
  {
    if (in_ >= 0)
      ::close(in_);
    if (out_ >= 0)
      ::close(out_);
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;

  // Copies up to `limit` bytes; 0 at the end of the source.
  std::int64_t next(std::int64_t limit)
  {
    open();
    std::vector<char> buffer(static_cast<std::size_t>(limit));
    std::int64_t total = 0;
    while (total < limit) {
      const auto got = ::read(in_, buffer.data() + total, static_cast<std::size_t>(limit - total));
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0)
        throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 500,
                                        std::string("The service's copy of the book cannot be read: ") +
                                            std::strerror(errno));
      if (got == 0)
        break;
      total += got;
    }
    for (std::int64_t written = 0; written < total;) {
      const auto put = ::write(out_, buffer.data() + written, static_cast<std::size_t>(total - written));
      if (put < 0 && errno == EINTR)
        continue;
      if (put < 0)
        throw storageError("The book cannot be saved");
      written += put;
    }
    hash_.addData(QByteArrayView(buffer.data(), static_cast<qsizetype>(total)));
    copied_ += total;
    return total;
  }

  // Makes the copy durable; its SHA-256 in lower-case hex.
  std::string finish()
  {
    open();
    if (::fsync(out_) != 0)
      throw storageError("The book cannot be saved");
    return hash_.result().toHex().toStdString();
  }

  std::int64_t copied() const { return copied_; }

private:
  void open()
  {
    if (in_ < 0 && (in_ = ::open(source_.c_str(), O_RDONLY | O_CLOEXEC)) < 0)
      throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 404,
                                      "The service's copy of the book cannot be found");
    if (out_ < 0 && (out_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) < 0)
      throw storageError("The book cannot be saved");
  }

  std::string source_;
  std::string target_;
  int in_ = -1;
  int out_ = -1;
  std::int64_t copied_ = 0;
  QCryptographicHash hash_{QCryptographicHash::Sha256};
};

void removeQuietly(const std::string& file)
{
  std::error_code ignored;
  fs::remove(file, ignored);
}

} // namespace

struct BookDownloads::Job {
  std::optional<TaskHandle<>> handle;
  std::vector<ProgressHandler> handlers;
  std::vector<TaskContinuation> waiters;
  std::exception_ptr error;
  bool finished = false;

  void report(const ProgressEvent& event) const
  {
    const auto listeners = handlers; // a handler may join another caller
    for (const auto& handler : listeners)
      if (handler)
        handler(event);
  }

  void finish(std::exception_ptr failure)
  {
    error = std::move(failure);
    finished = true;
    for (const auto& waiter : std::exchange(waiters, {}))
      waiter.resume();
  }
};

namespace {

// Waits for a download to end; a cancelled waiter stops the download, which then ends
// on its next step.
struct JobEnd {
  std::shared_ptr<BookDownloads::Job> job;

  bool await_ready() const { return job->finished; }
  void await_suspend(std::coroutine_handle<> coroutine) const
  {
    TaskContinuation continuation(coroutine);
    job->waiters.push_back(continuation);
    continuation.onCancel([weak = std::weak_ptr(job)] {
      if (auto running = weak.lock(); running && running->handle)
        running->handle->cancel();
    });
  }
  void await_resume() const
  {
    if (job->error)
      std::rethrow_exception(job->error);
  }
};

Task<> awaitEnd(std::shared_ptr<BookDownloads::Job> job)
{
  JobEnd end{std::move(job)};
  co_await end;
}

} // namespace

BookDownloads::BookDownloads(Settings settings) : settings_(std::move(settings)) {}

std::string BookDownloads::fileName(const RemoteBook& book)
{
  return book.id + (book.isPdf ? ".pdf" : ".epub");
}

Task<> BookDownloads::download(RemoteBook book, ProgressHandler progress)
{
  assertMainThread("Book::download");
  auto& job = jobs_[book.id];
  if (!job) {
    job = std::make_shared<Job>();
    job->handlers.push_back(std::move(progress));
    job->handle = spawn(&BookDownloads::run, shared_from_this(), job, std::move(book));
  } else {
    job->handlers.push_back(std::move(progress));
  }
  return awaitEnd(job);
}

void BookDownloads::cancel(const std::string& bookId)
{
  if (const auto found = jobs_.find(bookId); found != jobs_.end() && found->second->handle)
    found->second->handle->cancel();
}

void BookDownloads::cancelAll()
{
  for (const auto& [id, job] : jobs_)
    if (job->handle)
      job->handle->cancel();
}

Task<> BookDownloads::run(std::shared_ptr<BookDownloads> self, std::shared_ptr<Job> job, RemoteBook book)
{
  const auto part = (fs::path(self->settings_.libraryFolder) / (fileName(book) + ".part")).string();
  const double started = MainScheduler::main().now();
  const double rate = book.downloadRate > 0 ? book.downloadRate : 1'000'000;
  const double size = static_cast<double>(std::max<std::int64_t>(book.sizeBytes, 1));
  std::exception_ptr failure;
  try {
    job->report(ProgressUpdate{0.0});
    auto copy = std::make_shared<Copy>(book.filePath, part);
    bool dropped = false;
    for (;;) {
      // Named tasks: g++ 12 destroys a lambda temporary inside co_await twice.
      auto chunk = runOnWorker([copy] { return copy->next(chunkSize); });
      const auto copied = co_await std::move(chunk);
      if (copied == 0 || copy->copied() > book.sizeBytes)
        break;
      auto pace = Task<>::sleep(static_cast<double>(copied) / rate);
      co_await pace;
      if (book.simulateFailureAt && static_cast<double>(copy->copied()) >= *book.simulateFailureAt * size)
        throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::network, book.failureCode, "Download interrupted");
      if (book.simulateDropAt && static_cast<double>(copy->copied()) >= *book.simulateDropAt * size) {
        dropped = true;
        break;
      }
      job->report(ProgressUpdate{std::min(1.0, static_cast<double>(copy->copied()) / size)});
      Task<>::checkCancellation();
    }
    if (dropped) {
      // Nothing to install and nothing to report: the waiters find the book still missing.
      os_log(OSLogType::info, lexivaneLog(), "The service ended the download of %s early", book.id);
    } else {
      auto finishing = runOnWorker([copy] { return copy->finish(); });
      const auto digest = co_await std::move(finishing);
      Task<>::checkCancellation();
      if (copy->copied() != book.sizeBytes || digest != book.sha256)
        throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::content, 422, "Downloaded file is damaged");
      self->install(book, part, MainScheduler::main().now() - started);
    }
  } catch (const CancellationError&) {
    os_log(OSLogType::info, lexivaneLog(), "Download of %s cancelled", book.id);
  } catch (...) {
    failure = std::current_exception();
  }
  removeQuietly(part);
  if (const auto found = self->jobs_.find(book.id); found != self->jobs_.end() && found->second == job)
    self->jobs_.erase(found);
  job->finish(failure);
}

void BookDownloads::install(const RemoteBook& book, const std::string& part, double seconds)
{
  const auto name = fileName(book);
  const auto target = (fs::path(settings_.libraryFolder) / name).string();
  std::error_code error;
  fs::rename(part, target, error);
  if (error)
    throw storageError("The book cannot be saved", error.value());
  const auto database = settings_.database.lock();
  if (!database) {
    removeQuietly(target);
    throw LexivaneError::storageFailure("The session has been shut down.");
  }
  try {
    database->execute(
        "INSERT INTO asset (book_id, path, version, size, sha256, installed_at, is_side_loaded) "
        "VALUES (?, ?, ?, ?, ?, ?, 0) ON CONFLICT (book_id) DO UPDATE SET path = excluded.path, "
        "version = excluded.version, size = excluded.size, sha256 = excluded.sha256, "
        "installed_at = excluded.installed_at, is_side_loaded = 0",
        {book.id, name, book.version, book.sizeBytes, book.sha256, settings_.clock().timeIntervalSince1970()});
  } catch (const LexivaneError& failure) {
    // A file the store does not know would be a book on the device that nothing shows.
    removeQuietly(target);
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::storage, 500,
                                    "The book cannot be saved: " + failure.localizedDescription());
  }
  if (settings_.installed)
    settings_.installed(book.id);
  LexivaneNotifications::postLater(JQAssetEventsMonitor::AssetWasInstalledNotification, book.id);
  if (const auto analytics = settings_.config->getAppAnalytics()) {
    const auto speed = seconds > 0 ? static_cast<double>(book.sizeBytes) / seconds : 0.0;
    analytics->logLexivaneEvent("book_download_avg_speed",
                                {{"zpid", book.id}, {"speed", std::to_string(std::llround(speed))}});
  }
}

void BookDownloads::removePartialFiles(const std::string& libraryFolder)
{
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(libraryFolder, error))
    if (entry.path().extension() == ".part" && entry.is_regular_file(error))
      removeQuietly(entry.path().string());
}
