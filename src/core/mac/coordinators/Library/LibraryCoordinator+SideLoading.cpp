#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/logging/LogDebug.h"

#include <algorithm>
#include <cctype>

namespace {

void queueImportError(const std::string& text)
{
  DispatchQueue::main().async(
      [text] { presentError(NSLocalizedString("Import Book"), NSLocalizedString(text)); });
}

bool endsInEpub(std::string name)
{
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name.ends_with("epub");
}

// One section of the summary: short lists of new files are shown whole; long ones, and
// previous imports, only by their count, with the list kept for the details.
void addSection(std::string& sheet, std::string& details, const char* header, const std::vector<std::string>& entries,
                bool listShortOnes)
{
  if (entries.empty())
    return;
  const std::string title = String::format(NSLocalizedString(header), static_cast<long>(entries.size()));
  std::string list;
  for (const auto& entry : entries)
    list += entry + "\n";
  list += "\n";
  if (listShortOnes && entries.size() < 3) {
    sheet += title + list;
    details += title + list;
    return;
  }
  sheet += title;
  details += title + list;
}

} // namespace

std::shared_ptr<Book> LibraryCoordinator::sideLoadedBook(const std::string& fileName) const
{
  const auto library = libraryViewModel.lock();
  return library ? library->libraryService().getBook(fileName) : nullptr;
}

void LibraryCoordinator::postSideLoading(const std::vector<std::string>& newFiles, bool checkExisting)
{
  assertMainThread("LibraryCoordinator.postSideLoading");
  const URL folder = URL::fileURL(sideLoadedBooksFolder, true);
  if (!folder.isFileURL()) {
    logDebug(folder.description() + " is not a fileurl");
    queueImportError("Book could not be imported");
    return;
  }
  if (!folder.hasDirectoryPath()) {
    logDebug(folder.description() + " is not a directory");
    queueImportError("Book could not be imported");
    return;
  }

  std::vector<std::string> successful, unsuccessful, existingSuccessful, existingUnsuccessful;
  auto sort = [&](const std::string& name, std::vector<std::string>& good, std::vector<std::string>& bad) {
    if (const auto book = sideLoadedBook(name)) {
      const auto metadata = book->metadata();
      good.push_back("'" + (metadata ? metadata->getTitle() : std::string()) + "' - '" + name + "'");
      return;
    }
    // A file refused for a reason says it, so that the person knows what to mend.
    const auto library = libraryViewModel.lock();
    const auto reason = library ? library->libraryService().sideLoadedRefusal(name) : std::string();
    bad.push_back("'" + name + "'" + (reason.empty() ? "" : " - " + reason));
    removeSideloadedFile(name, folder);
  };
  for (const auto& name : newFiles)
    sort(name, successful, unsuccessful);

  if (checkExisting) {
    std::vector<std::string> names;
    try {
      names = FileManager::default_().contentsOfDirectory(folder.path());
    } catch (const NSError& error) {
      logDebug("postSideLoading failed - " + error.debugDescription());
      queueImportError("unable to check import status");
      return;
    }
    for (const auto& name : names)
      if (endsInEpub(name) && std::ranges::find(newFiles, name) == newFiles.end())
        sort(name, existingSuccessful, existingUnsuccessful);
  }

  if (successful.size() == 1 && unsuccessful.empty()) {
    logDebug("postSideLoading - openImportedBook in 1.0 s");
    DispatchQueue::main().asyncAfter(openImportedBookDelay, [weakSelf = weak_from_this(), newFiles] {
      if (const auto self = weakSelf.lock())
        self->openImportedBook(newFiles);
    });
    return;
  }
  showSideLoadingSummary(successful, unsuccessful, existingSuccessful, existingUnsuccessful);
}

void LibraryCoordinator::openImportedBook(const std::vector<std::string>& newFiles)
{
  const auto book = newFiles.empty() ? nullptr : sideLoadedBook(newFiles.front());
  if (!book)
    return;
  if (const auto bookViewModel = findBookViewModel(book->id())) {
    bookViewModel->openOrDownload();
    return;
  }
  if (const auto manager = windowController.lock())
    manager->openBookById(book->id());
}

void LibraryCoordinator::removeSideloadedFile(const std::string& fileName, const URL& destFolder)
{
  // Only a plain name of the folder's own: never a path that reaches out of it.
  if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos) {
    logDebug("failed to remove side loaded book file(s) - not a file name: " + fileName);
    return;
  }
  const URL file = destFolder.appendingPathComponent(fileName);
  if (!FileManager::default_().fileExists(file.path()))
    return;
  try {
    FileManager::default_().removeItem(file);
  } catch (const NSError& error) {
    logDebug("failed to remove side loaded book file(s) - " + error.debugDescription());
  }
}

void LibraryCoordinator::showSideLoadingSummary(const std::vector<std::string>& successfulImports,
                                                const std::vector<std::string>& unsuccessfulImports,
                                                const std::vector<std::string>& existingSuccessfulImports,
                                                const std::vector<std::string>& existingUnsuccessfulImports)
{
  std::string sheet, details;
  addSection(sheet, details, "Successfully imported %d:\n", successfulImports, true);
  addSection(sheet, details, "Failed importing %d:\n", unsuccessfulImports, true);
  addSection(sheet, details, "Previous successful imports %d:\n", existingSuccessfulImports, false);
  addSection(sheet, details, "Previous failed imports %d:\n", existingUnsuccessfulImports, false);
  // Nothing copied and nothing in the folder (a copy that failed, told already): an
  // empty summary would say nothing.
  if (sheet.empty())
    return;
  logDebug(details);
  logDebug(std::string(60, '-'));
  DispatchQueue::main().async([weakSelf = weak_from_this(), sheet, details] {
    if (const auto self = weakSelf.lock())
      self->showImportSummary(sheet, details);
  });
}
