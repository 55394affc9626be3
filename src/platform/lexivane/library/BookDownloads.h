#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/lexivane/remote/RemoteBook.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class JQAppConfig;
class LexivaneDatabase;

// Copies books from the service to Library/<id>.<epub|pdf>: 256 KiB at a time on a
// worker, paced at the book's download rate on the main scheduler, with progress on the
// main thread from 0.0 on. A copy goes to a ".part" file that is checked (size and
// SHA-256) and then renamed over the book's file, so the library folder never holds a
// half-written book under its real name. One download per book: a second request joins
// the running one. Cancelling any task that awaits a download stops it; the partial file
// goes and the awaiters return normally.
class BookDownloads : public std::enable_shared_from_this<BookDownloads> {
public:
  static constexpr std::int64_t chunkSize = 256 * 1024;

  struct Settings {
    std::weak_ptr<LexivaneDatabase> database;
    std::shared_ptr<JQAppConfig> config;
    std::function<Date()> clock;
    std::string libraryFolder;
    // The download has been installed and recorded.
    std::function<void(const std::string& bookId)> installed;
  };

  explicit BookDownloads(Settings settings);

  // Throws taskFailed(1, <code>, "Download interrupted") for a failure the service
  // simulates, taskFailed(3, 422, "Downloaded file is damaged") for a copy that does not
  // match the service's size and checksum.
  Task<> download(RemoteBook book, ProgressHandler progress);
  bool isRunning(const std::string& bookId) const { return jobs_.contains(bookId); }
  void cancel(const std::string& bookId);
  void cancelAll();

  // The file name a book has in the library folder.
  static std::string fileName(const RemoteBook& book);
  // Drops the ".part" files a run that ended during a download left behind.
  static void removePartialFiles(const std::string& libraryFolder);

  struct Job;

private:
  static Task<> run(std::shared_ptr<BookDownloads> self, std::shared_ptr<Job> job, RemoteBook book);
  void install(const RemoteBook& book, const std::string& part, double seconds);

  Settings settings_;
  std::map<std::string, std::shared_ptr<Job>> jobs_;
};
