// Opened files, side-loaded books and links; the notification actions' entry points.
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"

#include "core/shared/configuration/AppConfiguration.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/lexivane/books/Book.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/StringFormat.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/LogScrubber.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

namespace {

// The printed list of a log line; links lose their tokens.
std::string printed(const std::vector<URL>& urls)
{
  std::string text = "[";
  for (const auto& url : urls)
    text += (text.size() > 1 ? ", " : "") + LogScrubber::scrub(url.absoluteString());
  return text + "]";
}

void reportImportFailure()
{
  presentError(NSLocalizedString("Import book"), NSLocalizedString("Book could not be imported"));
}

void rescanSideLoadedBooks(const std::weak_ptr<LibraryViewModel_V2>& libraryViewModel)
{
  if (const auto library = libraryViewModel.lock())
    library->libraryService().scanForSideLoadedBooks();
}

// A name that would lead out of the folder, or name the folder itself.
bool isUnsafeFileName(const std::string& name) { return name.empty() || name == "." || name == ".."; }

} // namespace

void WindowController::openFiles(const std::vector<URL>& urls)
{
  assertMainThread("WindowController.openFiles");
  logDebug("openFiles(" + printed(urls) + ")");
  std::vector<URL> files;
  std::vector<URL> links;
  for (const auto& url : urls) {
    if (url.isFileURL())
      files.push_back(url);
    else if (url.hasScheme() && !url.scheme().empty())
      links.push_back(url);
  }
  if (!files.empty())
    handleFileURLs(files);
  if (links.empty())
    return;
  bringMainWindowToFront();
  if (!handleZPXLink(links.front())) {
    logDebug("handleZPXLink failed");
    reportImportFailure();
  }
}

void WindowController::handleFileURLs(const std::vector<URL>& urls)
{
  assertMainThread("WindowController.handleFileURLs");
  logDebug("handleFileURLs " + printed(urls));
  const auto manager = shared();
  if (!manager || !manager->isSignedIn) {
    pendingURLS = urls;
    return;
  }
  bringMainWindowToFront();
  // A file replacing a book the library knows: its readers close before anything is asked.
  if (const auto library = libraryViewModel.lock())
    for (const auto& url : urls)
      if (const auto book = library->libraryService().getBook(url.lastPathComponent()))
        close(book);
  if (!appConfig) {
    logDebug("handleFileURLs - getSideLoadedBooksFolder failed");
    return;
  }
  const URL folder = URL::fileURL(appConfig->getSideLoadedBooksFolder(), true);
  if (!folder.isFileURL() || !folder.hasDirectoryPath()) {
    logDebug(folder.description() + (folder.isFileURL() ? " is not a directory" : " is not a fileurl"));
    reportImportFailure();
    return;
  }
  try {
    FileManager::default_().createDirectory(folder, true);
  } catch (const NSError& error) {
    logDebug("failed to createDirectory - " + error.debugDescription());
    reportImportFailure();
    return;
  }
  logDebug("handleFileURLs - copied files");
  // A batch waits for the one before it, so that questions come in the order the files
  // arrived and two copies never race for one name.
  auto previous = sideLoading_;
  sideLoading_ = spawn(
      [](std::shared_ptr<WindowController> self, std::vector<URL> urls, URL folder,
         std::optional<TaskHandle<>> previous) -> Task<> {
        if (previous)
          co_await previous->value();
        std::vector<std::string> newFiles;
        for (const auto& url : urls) {
          std::string name = co_await self->addSideLoadedBooks(url, folder);
          if (!name.empty())
            newFiles.push_back(std::move(name));
        }
        DispatchQueue::main().async([newFiles] {
          logDebug("handleFileURLs - calling postSideLoading");
          if (const auto manager = shared(); manager && manager->libraryCoordinator)
            manager->libraryCoordinator->postSideLoading(newFiles, true);
        });
      },
      std::static_pointer_cast<WindowController>(shared_from_this()), urls, folder, previous);
}

Task<std::string> WindowController::addSideLoadedBooks(const URL& at, const URL& to)
{
  filterDumpURLS(at, to);
  const std::string name = at.lastPathComponent();
  const URL destination = to.appendingPathComponent(name);
  auto& files = FileManager::default_();
  std::string result;
  std::optional<std::string> failure;
  if (isUnsafeFileName(name)) {
    failure = "not a file name: " + name;
  } else if (files.isSameFile(at.path(), destination.path())) {
    // The book is already in the folder: asking to overwrite it would delete it.
    rescanSideLoadedBooks(libraryViewModel);
    co_return result;
  } else if (files.fileExists(destination.path())) {
    const bool overwrite = askQuestion(
        NSLocalizedString("Import book"),
        String::format(NSLocalizedString("File %@ already exists, do you want to overwrite it?"), name),
        NSLocalizedString("Yes"), NSLocalizedString("Yes, remove the book and load this one"), NSLocalizedString("No"),
        NSLocalizedString("No, cancel loading this book"));
    if (!overwrite) {
      logDebug("choose to not delete " + destination.path());
      co_return result;
    }
    logDebug("path exists, deleting " + destination.path());
    try {
      files.removeItem(destination);
      rescanSideLoadedBooks(libraryViewModel);
    } catch (const NSError& error) {
      failure = error.debugDescription();
    }
  }
  if (!failure) {
    // A link is followed: the folder keeps the book itself, never a link that a relative
    // target or a move of the book would break.
    std::error_code unresolved;
    const auto target = std::filesystem::canonical(at.path(), unresolved);
    const URL source = unresolved ? at : URL::fileURL(target.string());
    // Named, not a temporary: g++ 12 destroys a temporary's captures twice across the
    // suspension.
    auto copy = [source, destination] { FileManager::default_().copyItem(source, destination); };
    try {
      co_await runOnWorker(std::move(copy));
      result = name;
    } catch (const NSError& error) {
      failure = error.debugDescription();
    }
  }
  if (failure) {
    logDebug("failed to install side loaded book file(s) - " + *failure);
    reportImportFailure();
  }
  rescanSideLoadedBooks(libraryViewModel);
  co_return result;
}

void WindowController::filterDumpURLS(const URL& at, const URL& to)
{
  static const std::regex home("/(Users|home)/.*?/");
  const auto anonymous = [](const URL& url) { return std::regex_replace(url.absoluteString(), home, "/$1/USER/"); };
  logDebug("addSideLoadedBooks " + anonymous(at) + " to " + anonymous(to));
}

bool WindowController::handleZPXLink(const URL& url)
{
  assertMainThread("WindowController.handleZPXLink");
  logDebug("handleZPXLink(" + LogScrubber::scrub(url.absoluteString()) + ")");
  return appCoordinator()->handleZPXLink(url);
}

void WindowController::openPendingUrls()
{
  assertMainThread("WindowController.openPendingUrls");
  if (pendingURLS.empty())
    return;
  logDebug("openPendingUrls " + printed(pendingURLS));
  // Emptied first: each later sign-in would import the same files again.
  const auto urls = std::move(pendingURLS);
  pendingURLS.clear();
  openFiles(urls);
}

void WindowController::openBookById(const std::string& bookId)
{
  assertMainThread("WindowController.openBookById");
  if (!libraryCoordinator)
    return;
  if (const auto book = libraryCoordinator->findBookViewModel(bookId))
    internalOpenBook(book, nullptr, std::nullopt, std::nullopt, std::nullopt, false);
}

void WindowController::downloadBookById(const std::string& bookId)
{
  assertMainThread("WindowController.downloadBookById");
  if (!libraryCoordinator)
    return;
  const auto book = libraryCoordinator->findBookViewModel(bookId);
  if (!book)
    return;
  if (book->book() && book->book()->isDownloaded()) {
    openBookById(bookId);
    return;
  }
  spawn([](std::shared_ptr<BookViewModel> book) -> Task<> { co_await book->downloadAsset(); }, book);
}

void WindowController::showOpenPanel()
{
  assertMainThread("WindowController.showOpenPanel");
  auto panel = std::make_shared<NSOpenPanel>();
  panel->setAllowsMultipleSelection(true);
  panel->setCanChooseDirectories(false);
  panel->setCanChooseFiles(true);
  panel->setDelegate(std::static_pointer_cast<WindowController>(shared_from_this()));
  std::weak_ptr<WindowController> weakSelf = std::static_pointer_cast<WindowController>(shared_from_this());
  panel->begin([weakSelf, panel](NSModalResponse response) {
    if (response != NSModalResponseOK)
      return;
    if (auto self = weakSelf.lock()) {
      logDebug("_open");
      self->openFiles(panel->urls());
    }
  });
}

bool WindowController::panel(NSOpenPanel&, const URL& shouldEnable)
{
  std::string extension = shouldEnable.pathExtension();
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return extension == "epub";
}
